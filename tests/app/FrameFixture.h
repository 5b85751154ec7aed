#pragma once

#include "app/OpenglFrm.h"
#include "tests/app/MessageBoxLog.h"

#include <gtest/gtest.h>

#include <chrono>

// Runs the toolkit's event loop, timers and all, for the given time.
void runEventLoopFor(std::chrono::milliseconds duration);

// Deletes windows that were destroyed, as the toolkit does when idle.
void processIdle();

// Builds the main window as the program does, every box answered and
// logged, and takes it down again after the test.
class FrameFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Asks the frame to close (as a window manager does) and lets the toolkit
    // delete it; frame is null afterwards.
    void closeFrame();

    MessageBoxLog log;
    OpenglFrm* frame = nullptr;
};
