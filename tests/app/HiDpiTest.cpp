// Run with GDK_SCALE=2: the toolkit counts in logical pixels, OpenGL in
// physical ones.
#include "tests/harness/FrameEvents.h"
#include "tests/harness/FrameFixture.h"

#include "app/CanvasOpenGL.h"

#include <GL/gl.h>

namespace {

wxSize viewportSize()
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return wxSize(viewport[2], viewport[3]);
}

}  // namespace

TEST_F(FrameFixture, ViewportCountsPhysicalPixels)
{
    ASSERT_EQ(frame->Canvas->GetContentScaleFactor(), 2.0) << "meant to run with GDK_SCALE=2";
    ASSERT_TRUE(showFrame());

    const wxSize client(600, 400);
    frame->SetClientSize(client);
    sendSizeEvent(*frame);
    ASSERT_EQ(frame->GetClientSize(), client);
    EXPECT_EQ(frame->Canvas->GetSize(), wxSize(540, 400));
    ASSERT_TRUE(frame->Canvas->MakeCurrent());
    EXPECT_EQ(viewportSize(), wxSize(1080, 800));
}

// InitGL's viewport, read while its box stands open and its context is current.
class HiDpiInfoBoxFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        log.whileShown([this](const ShownBox&) { viewportInBox = viewportSize(); });
        FrameFixture::SetUp();
        log.whileShown(nullptr);
    }

    wxSize viewportInBox;
};

TEST_F(HiDpiInfoBoxFixture, FirstViewportCountsPhysicalPixels)
{
    const wxSize canvas = frame->Canvas->GetClientSize();
    EXPECT_EQ(viewportInBox, wxSize(2 * canvas.x, 2 * canvas.y));
}
