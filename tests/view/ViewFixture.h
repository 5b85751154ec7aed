#pragma once

#include "tests/harness/FrameFixture.h"
#include "tests/view/BoardProjection.h"
#include "tests/view/Picture.h"

#include <wx/gdicmn.h>

// The main window built and shown as the program does, with its game clock
// stopped so that the board changes only when a test says so, and its view
// laid out at the size the toolkit gave it.
class ViewFixture : public FrameFixture {
protected:
    void SetUp() override;

    // Resizes the frame until its client area has the given size.
    void setClientSize(const wxSize& size);

    // Runs the event loop until the client area has the size last asked
    // for and the canvas has a window and the size that gives it, so that
    // the last resize reached OpenGL.
    void waitForLayout();

    // The board emptied and the falling piece's grid emptied too, so that no
    // column takes a piece's colour.
    void showOnlyBoard();

    void makeCurrent();

    // One frame drawn the way a render tick draws it, read back before the
    // buffers are swapped.
    Picture renderBoard(int frameCount = 0);

    // The canvas's drawable in pixels.
    wxSize drawableSize() const;

    // The viewport the frame's present client size asks for.
    wxSize expectedViewport() const;

    BoardProjection projection() const;

    Game& game() { return frame->Game; }

private:
    wxSize requestedClientSize;
};
