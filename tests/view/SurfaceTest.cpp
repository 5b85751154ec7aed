// The canvas's surface offers what the view relies on: colour as RGBA, a
// back buffer to draw in and swap, and a depth buffer for the cubes.
#include "tests/view/ViewFixture.h"

#include "app/CanvasOpenGL.h"

#include <GL/gl.h>
#include <GL/glx.h>

namespace {

TEST_F(ViewFixture, CanvasSurfaceIsRgbaDoubleBufferedWithDepth)
{
    const GLXFBConfig* config = frame->Canvas->GetGLXFBConfig();
    ASSERT_NE(config, nullptr);
    Display* display = wxGetX11Display();
    auto attribute = [&](int name) {
        int value = -1;
        EXPECT_EQ(glXGetFBConfigAttrib(display, *config, name, &value), Success);
        return value;
    };
    EXPECT_TRUE(attribute(GLX_RENDER_TYPE) & GLX_RGBA_BIT);
    EXPECT_EQ(attribute(GLX_DOUBLEBUFFER), True);
    EXPECT_GT(attribute(GLX_DEPTH_SIZE), 0);
    for (int channel : {GLX_RED_SIZE, GLX_GREEN_SIZE, GLX_BLUE_SIZE})
        EXPECT_GT(attribute(channel), 0);

    // The context made on that surface answers the same.
    makeCurrent();
    GLboolean rgba = GL_FALSE;
    GLboolean doubleBuffer = GL_FALSE;
    GLint depthBits = 0;
    glGetBooleanv(GL_RGBA_MODE, &rgba);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_EQ(rgba, GL_TRUE);
    EXPECT_EQ(doubleBuffer, GL_TRUE);
    EXPECT_GT(depthBits, 0);
}

}  // namespace
