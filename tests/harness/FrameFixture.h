#pragma once

#include "app/OpenglFrm.h"
#include "tests/harness/EventLoop.h"
#include "tests/harness/MessageBoxLog.h"
#include "tests/harness/WxPrinters.h"

#include <gtest/gtest.h>

// Builds the main window as the program does, every box answered and
// logged, and takes it down again after the test.
class FrameFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Asks the frame to close (as a window manager does) and lets the toolkit
    // delete it; frame is null afterwards.
    void closeFrame();

    // Shows the frame as the program's start-up does and runs the event loop
    // until it is on the screen, active, and laid out beside its controls.
    // Answers whether all that came about in time, and if not, which of
    // them did not.
    testing::AssertionResult showFrame();

    MessageBoxLog log;
    OpenglFrm* frame = nullptr;
};
