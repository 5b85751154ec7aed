#include "tests/app/FrameFixture.h"

#include "app/CanvasOpenGL.h"

TEST_F(FrameFixture, InfoBoxComesFirstAndTheGameIsLinked)
{
    ASSERT_EQ(log.boxes().size(), 1u);
    EXPECT_EQ(log.boxes()[0].caption, "OpenGl Info");
    EXPECT_TRUE(log.boxes()[0].message.StartsWith("GL_VENDOR       :  "));
    ASSERT_NE(frame->Canvas, nullptr);
    EXPECT_EQ(frame->Canvas->GamePtr, &frame->Game);
    EXPECT_EQ(frame->FrameCount, 0);
    EXPECT_EQ(frame->GetTitle(), "Blokka");
}
