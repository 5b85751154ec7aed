// The board as a player sees it: the canvas of the real main window drawn
// by the view with Mesa and read back pixel by pixel. Places are found by
// projecting board positions with the view's numbers; colours are compared
// with a tolerance, since rasterisation and rounding differ by a few levels.
#include "tests/harness/GamePosition.h"
#include "tests/view/ViewFixture.h"

#include "app/CanvasOpenGL.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <X11/extensions/Xcomposite.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Material {
    Colour ambient;
    Colour diffuse;
};

// Indexed by colour index; 0 is an empty position and never shown as a block.
const Material blockMaterial[6] = {
    {{0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.0f}}, {{0.3f, 1.0f, 0.0f}, {0.5f, 1.5f, 0.0f}},
    {{0.7f, 0.0f, 0.2f}, {0.7f, 0.5f, 0.3f}}, {{0.2f, 1.0f, 0.4f}, {0.5f, 0.5f, 0.2f}},
    {{0.5f, 0.2f, 0.3f}, {0.5f, 0.1f, 0.5f}}, {{0.3f, 0.5f, 0.3f}, {0.1f, 0.5f, 0.5f}},
};

Colour blockColour(int index)
{
    return lit(blockMaterial[index].ambient, blockMaterial[index].diffuse);
}

const Colour greyOutline = lit({0.2f, 0.2f, 0.2f}, {0.3f, 0.3f, 0.3f});
const Colour panelGrey = lit({0.15f, 0.15f, 0.15f}, {0.15f, 0.15f, 0.15f});
const Colour black = {0.0f, 0.0f, 0.0f};

// Mesa's lighting and the rounding to 8 bits put colours within half a
// level of the exact value; the tolerance leaves room for a few levels more
// and is still well below the smallest difference between two materials.
constexpr float FACE_TOLERANCE = 0.03f;
constexpr float LINE_TOLERANCE = 0.03f;
// Colours the player must tell apart.
constexpr float DISTINCT = 0.15f;

// The depth of the cubes' front faces and of the panel, toward the viewer.
constexpr double FRONT = 0.4;
constexpr double PANEL = -0.6;
constexpr double HALF = 0.4;

testing::AssertionResult near(const Colour& actual, const Colour& expected, float tolerance)
{
    const float distance = channelDistance(actual, expected);
    if (distance <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "shows " << actual << ", expected " << expected << " (off by " << distance << ")";
}

class BoardPicture : public ViewFixture {
protected:
    void render(int frameCount = 0) { picture = renderBoard(frameCount); }

    // The middle of a block's front face.
    Colour blockAt(double x, double y) const { return sampleAt(x, y, FRONT, 2); }

    // The left side of the outline of an empty position. The line is looked
    // for one pixel to either side; the next line, the right side of the
    // position to the left, is four pixels away.
    Colour outlineAt(int x, int y) const
    {
        const BoardProjection view = projection();
        return picture.brightestAround(view.pixelX(x - HALF, y, FRONT),
                                       view.pixelY(x - HALF, y, FRONT), 1);
    }

    // The outline of an empty position where one of its sides crosses the
    // middle of that side, the line looked for one pixel to either side
    // across it. The side is given by the signs of its offset from the
    // centre: (-1, 0) the left side, (0, 1) the top.
    Colour outlineSideAt(int x, int y, int sideX, int sideY) const
    {
        const BoardProjection view = projection();
        const double lineX = x + sideX * HALF;
        const double lineY = y + sideY * HALF;
        const int pixelX = view.pixelX(lineX, lineY, FRONT);
        const int pixelY = view.pixelY(lineX, lineY, FRONT);
        return sideX != 0 ? picture.brightestAround(pixelX, pixelY, 1)
                          : picture.brightestInColumnAround(pixelX, pixelY, 1);
    }

    // What shows at a point of the panel's plane.
    Colour panelAt(double x, double y) const { return sampleAt(x, y, PANEL, 1); }

    Colour sampleAt(double x, double y, double z, int r) const
    {
        const BoardProjection view = projection();
        return picture.meanAround(view.pixelX(x, y, z), view.pixelY(x, y, z), r);
    }

    // The last picture of a failing test is kept to be looked at.
    void TearDown() override
    {
        if (HasFailure() && picture.width() > 0) {
            const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
            const std::string path = testing::TempDir() + "view_tests-" + test->name() + ".ppm";
            picture.writePpm(path);
            std::cerr << "picture kept in " << path << "\n";
        }
        ViewFixture::TearDown();
    }

    Picture picture;
};

TEST_F(BoardPicture, EachColourIndexShowsItsLitMaterial)
{
    showOnlyBoard();
    for (int16_t index = 1; index <= 5; ++index)
        game().setCell(2 * index, 17, index);
    render();

    std::vector<Colour> shown;
    for (int index = 1; index <= 5; ++index) {
        SCOPED_TRACE(testing::Message() << "colour index " << index);
        const Colour colour = blockAt(2 * index, 17);
        EXPECT_TRUE(near(colour, blockColour(index), FACE_TOLERANCE));
        EXPECT_GT(channelDistance(colour, greyOutline), DISTINCT);
        EXPECT_GT(channelDistance(colour, panelGrey), DISTINCT);
        shown.push_back(colour);
    }
    for (size_t a = 0; a < shown.size(); ++a) {
        for (size_t b = a + 1; b < shown.size(); ++b)
            EXPECT_GT(channelDistance(shown[a], shown[b]), DISTINCT)
                << "colour indices " << a + 1 << " and " << b + 1 << " look alike";
    }
}

TEST_F(BoardPicture, ABlockFillsItsPositionAndNoMore)
{
    showOnlyBoard();
    game().setCell(7, 17, 5);
    render();

    for (const double dx : {-0.3, 0.0, 0.3}) {
        for (const double dy : {-0.3, 0.0, 0.3}) {
            EXPECT_TRUE(near(sampleAt(7 + dx, 17 + dy, FRONT, 0), blockColour(5), FACE_TOLERANCE))
                << "inside the block at offset (" << dx << ", " << dy << ")";
        }
    }
    for (const auto& [dx, dy] : {std::pair{-0.5, 0.0}, {0.5, 0.0}, {0.0, -0.5}, {0.0, 0.5}}) {
        EXPECT_TRUE(near(panelAt(7 + dx, 17 + dy), panelGrey, FACE_TOLERANCE))
            << "in the gap beside the block at offset (" << dx << ", " << dy << ")";
    }
}

// A pixel is drawn when its centre lies inside the face. So the pixel whose
// centre lies less than a pixel inside an edge of the front face shows the
// block, and the one less than a pixel outside shows the panel. A cube a
// little smaller or larger moves the edge by about a pixel (0.05 of a
// position is one pixel here) and turns one of the two. Blocks near the
// middle of the view show no side faces beyond their front faces.
TEST_F(BoardPicture, BlockEdgesLieFourTenthsOfAPositionFromItsCentre)
{
    const struct {
        int x;
        int y;
    } blocks[] = {{7, 17}, {8, 18}, {6, 15}};
    const struct {
        const char* name;
        int sideX;
        int sideY;
    } edges[] = {{"left", -1, 0}, {"right", 1, 0}, {"bottom", 0, -1}, {"top", 0, 1}};
    showOnlyBoard();
    for (const auto& block : blocks)
        game().setCell(block.x, block.y, 5);
    render();

    const BoardProjection view = projection();
    for (const auto& block : blocks) {
        const WindowPoint centre = view.at(block.x, block.y, FRONT);
        for (const auto& edge : edges) {
            SCOPED_TRACE(testing::Message() << edge.name << " edge of the block at (" << block.x
                                            << ", " << block.y << ")");
            const WindowPoint at =
                view.at(block.x + edge.sideX * HALF, block.y + edge.sideY * HALF, FRONT);
            // Along the axis across the edge, with pixel centres at n + 0.5.
            const bool across = edge.sideX != 0;
            const double line = across ? at.x : at.y;
            const int outward = across ? edge.sideX : edge.sideY;
            const int inside = outward > 0 ? static_cast<int>(std::ceil(line - 0.5)) - 1
                                           : static_cast<int>(std::floor(line - 0.5)) + 1;
            const int outside = inside + outward;
            const int along = static_cast<int>(std::floor(across ? centre.y : centre.x));
            auto pixel = [&](int n) {
                return across ? picture.at(n, along) : picture.at(along, n);
            };
            EXPECT_TRUE(near(pixel(inside), blockColour(5), FACE_TOLERANCE))
                << "pixel " << inside << " inside the edge at " << line;
            EXPECT_TRUE(near(pixel(outside), panelGrey, FACE_TOLERANCE))
                << "pixel " << outside << " outside the edge at " << line;
        }
    }
}

// Seen from the middle of the board, a block in the bottom row shows a thin
// strip of its top face and one in the top row a strip of its bottom face.
TEST_F(BoardPicture, LightFallsFromAboveOntoTheBlocks)
{
    showOnlyBoard();
    game().setCell(7, 0, 5);
    game().setCell(7, 34, 5);
    render();

    const Material& material = blockMaterial[5];
    const Colour top = sampleAt(7, HALF, 0, 0);
    const Colour bottom = sampleAt(7, 34 - HALF, 0, 0);
    EXPECT_TRUE(near(top, lit(material.ambient, material.diffuse, {0, 1, 0}), FACE_TOLERANCE))
        << "top face";
    EXPECT_TRUE(near(bottom, lit(material.ambient, material.diffuse, {0, -1, 0}), FACE_TOLERANCE))
        << "bottom face, in shadow";
    EXPECT_GT(channelDistance(top, bottom), DISTINCT);
}

TEST_F(BoardPicture, RowsGrowUpwardAndColumnsToTheRight)
{
    showOnlyBoard();
    game().setCell(0, 0, 5);
    game().setCell(14, 34, 2);
    render();

    const BoardProjection view = projection();
    const wxSize viewport = expectedViewport();
    EXPECT_LT(view.at(0, 0, FRONT).x, viewport.GetWidth() / 2.0);
    EXPECT_LT(view.at(0, 0, FRONT).y, viewport.GetHeight() * 0.05);
    EXPECT_GT(view.at(14, 34, FRONT).x, viewport.GetWidth() / 2.0);
    EXPECT_GT(view.at(14, 34, FRONT).y, viewport.GetHeight() * 0.95);

    EXPECT_TRUE(near(blockAt(0, 0), blockColour(5), FACE_TOLERANCE)) << "lower left";
    EXPECT_TRUE(near(blockAt(14, 34), blockColour(2), FACE_TOLERANCE)) << "upper right";
    EXPECT_TRUE(near(panelAt(14, 0), panelGrey, FACE_TOLERANCE)) << "lower right is empty";
    EXPECT_TRUE(near(panelAt(0, 34), panelGrey, FACE_TOLERANCE)) << "upper left is empty";
}

TEST_F(BoardPicture, ProgramMatricesAgreeWithTheViewNumbers)
{
    showOnlyBoard();
    render();

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const wxSize expected = expectedViewport();
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], expected.GetWidth());
    EXPECT_EQ(viewport[3], expected.GetHeight());

    // The modelview matrix still holds the board's placement after drawing.
    GLdouble modelview[16];
    GLdouble projectionMatrix[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projectionMatrix);
    const BoardProjection view = projection();
    struct Point {
        double x, y, z;
    };
    for (const Point& p : {Point{0, 0, 0}, Point{14, 34, 0}, Point{7, 17, 0},
                           Point{-0.6, 34.6, PANEL}, Point{14.6, -0.6, PANEL}}) {
        GLdouble wx, wy, wz;
        ASSERT_EQ(gluProject(p.x, p.y, p.z, modelview, projectionMatrix, viewport, &wx, &wy, &wz),
                  GL_TRUE);
        EXPECT_NEAR(wx, view.at(p.x, p.y, p.z).x, 0.5) << "(" << p.x << ", " << p.y << ")";
        EXPECT_NEAR(wy, view.at(p.x, p.y, p.z).y, 0.5) << "(" << p.x << ", " << p.y << ")";
    }
}

struct PieceCase {
    const char* name;
    int shape;
    int pieceX;
    int pieceY;
    std::vector<int> tintedColumns;
    int colour;
};

TEST_F(BoardPicture, FallingPieceTintsTheOutlinesOfItsColumnsOverTheFullHeight)
{
    const PieceCase cases[] = {
        {"upright bar in column 7", 0, 7, 20, {7}, 1},
        {"T with its stem to the right", 3, 3, 10, {2, 3}, 3},
        {"square against the right wall", 6, 13, 5, {12, 13}, 5},
    };
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.name);
        showOnlyBoard();
        gameposition::placePiece(game(), c.shape, c.pieceX, c.pieceY);
        render();
        for (int x = 0; x < BOARD_WIDTH; ++x) {
            const bool tinted = std::find(c.tintedColumns.begin(), c.tintedColumns.end(), x) !=
                                c.tintedColumns.end();
            const Colour expected = tinted ? blockColour(c.colour) : greyOutline;
            for (int y : {0, 3, 15, 30, 34}) {
                if (game().viewCellAt(x, y) != 0)
                    continue;
                EXPECT_TRUE(near(outlineAt(x, y), expected, LINE_TOLERANCE))
                    << "outline of (" << x << ", " << y << ")";
            }
        }
        for (int x = c.pieceX - 2; x <= c.pieceX + 2; ++x) {
            for (int y = c.pieceY - 2; y <= c.pieceY + 2; ++y) {
                if (game().pieceCellAt(x, y) <= 0)
                    continue;
                EXPECT_TRUE(near(blockAt(x, y), blockColour(c.colour), FACE_TOLERANCE))
                    << "piece block at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(BoardPicture, OutlinesOfEmptyPositionsAreClosedSquares)
{
    const struct {
        int x;
        int y;
    } positions[] = {{0, 0}, {14, 0}, {7, 17}, {3, 26}, {0, 34}, {14, 34}};
    const struct {
        const char* name;
        int sideX;
        int sideY;
    } sides[] = {{"left", -1, 0}, {"right", 1, 0}, {"bottom", 0, -1}, {"top", 0, 1}};
    showOnlyBoard();
    render();

    for (const auto& position : positions) {
        for (const auto& side : sides) {
            EXPECT_TRUE(near(outlineSideAt(position.x, position.y, side.sideX, side.sideY),
                             greyOutline, LINE_TOLERANCE))
                << side.name << " side of the outline of (" << position.x << ", " << position.y
                << ")";
        }
    }
}

TEST_F(BoardPicture, UprightBarOutlinesAreGreenishOnlyInItsColumn)
{
    showOnlyBoard();
    gameposition::placePiece(game(), 0, 7, 20);
    render();

    for (int y : {1, 8, 26, 33}) {
        EXPECT_TRUE(dominatedBy(outlineAt(7, y), &Colour::green))
            << "column 7, row " << y << " shows " << outlineAt(7, y);
        for (int x : {0, 6, 8, 14}) {
            const Colour grey = outlineAt(x, y);
            EXPECT_LT(channelDistance({grey.red, grey.red, grey.red}, grey), 0.05f)
                << "column " << x << ", row " << y << " shows " << grey;
        }
    }
}

TEST_F(BoardPicture, SettledBlocksInThePieceColumnKeepTheirColourAndThePieceHidesWhatIsUnder)
{
    showOnlyBoard();
    gameposition::placePiece(game(), 0, 7, 20);
    game().setCell(7, 2, 4);
    game().setCell(7, 19, 2);
    render();

    EXPECT_TRUE(near(blockAt(7, 2), blockColour(4), FACE_TOLERANCE)) << "settled block";
    EXPECT_TRUE(near(blockAt(7, 19), blockColour(1), FACE_TOLERANCE)) << "piece over a cell";
    EXPECT_TRUE(near(outlineAt(7, 0), blockColour(1), LINE_TOLERANCE)) << "outline below both";
}

TEST_F(BoardPicture, PanelLiesBehindTheBoardAndBlackAroundIt)
{
    showOnlyBoard();
    render();

    struct Spot {
        const char* where;
        double x, y;
        Colour expected;
    };
    const Spot spots[] = {
        {"inside the lower left outline", 0, 0, panelGrey},
        {"inside the middle outline", 7, 17, panelGrey},
        {"inside the upper right outline", 14, 34, panelGrey},
        {"between four outlines", 7.5, 17.5, panelGrey},
        {"just inside the left edge", -0.5, 17.5, panelGrey},
        {"just inside the right edge", 14.5, 17.5, panelGrey},
        {"left of the panel", -0.75, 17.5, black},
        {"right of the panel", 14.75, 17.5, black},
        {"far left", -4, 10, black},
        {"far right", 18, 25, black},
    };
    for (const Spot& spot : spots) {
        const Colour shown = sampleAt(spot.x, spot.y, PANEL, 0);
        EXPECT_TRUE(near(shown, spot.expected, FACE_TOLERANCE)) << spot.where;
    }
    EXPECT_GT(panelAt(7, 17).red, 0.1f) << "the panel is dark grey, not black";
    EXPECT_GT(channelDistance(panelGrey, greyOutline), DISTINCT);
}

TEST_F(BoardPicture, DepthKeepsTheBoardInFrontOfThePanelDrawnAfterIt)
{
    makeCurrent();
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GT(depthBits, 0);

    showOnlyBoard();
    game().setCell(6, 17, 5);
    render();
    EXPECT_TRUE(near(blockAt(6, 17), blockColour(5), FACE_TOLERANCE));
    EXPECT_TRUE(near(outlineAt(8, 17), greyOutline, LINE_TOLERANCE));

    const BoardProjection view = projection();
    auto depthAt = [&view](double x, double y, double z) {
        GLfloat depth = -1;
        glReadPixels(view.pixelX(x, y, z), view.pixelY(x, y, z), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                     &depth);
        return depth;
    };
    EXPECT_LT(depthAt(6, 17, FRONT), depthAt(8, 17, PANEL));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BoardPicture, FrameCountLeavesThePictureAsItIs)
{
    showOnlyBoard();
    gameposition::placePiece(game(), 3, 7, 27);
    game().setCell(0, 0, 2);
    game().setCell(5, 1, 4);
    const Picture first = renderBoard(0);
    for (int frameCount : {1, 2, 999, INT_MAX, -1, INT_MIN})
        EXPECT_EQ(renderBoard(frameCount).differingPixels(first), 0) << "frameCount " << frameCount;
}

// GTK refuses a frame without client height (gtk_window_resize wants a
// height above 0), so the sizes such a frame would report are handed to
// ResizeGL as the size handler would.
TEST_F(BoardPicture, NoClientHeightShowsNothingAndTheNextSizeRestoresThePicture)
{
    showOnlyBoard();
    gameposition::placePiece(game(), 0, 7, 20);
    game().setCell(3, 3, 5);
    const Picture before = renderBoard();
    const wxSize client = frame->GetClientSize();
    while (glGetError() != GL_NO_ERROR) {
    }

    const wxSize flat[] = {{client.GetWidth(), 0}, {0, 0}};
    for (const wxSize& size : flat) {
        SCOPED_TRACE(testing::Message() << "client " << size.GetWidth() << " x 0");
        frame->ResizeGL(size.GetWidth(), size.GetHeight());
        EXPECT_LT(renderBoard().brightest(), 0.02f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        frame->ResizeGL(client.GetWidth(), client.GetHeight());
        EXPECT_EQ(renderBoard().differingPixels(before), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// What the render ticks swapped into the window is read from the X server,
// as a screenshot would be: reading OpenGL's front buffer answers black
// here, with Mesa's software renderer, even while the window shows the
// board. The X server is asked to keep the canvas's content apart, as a
// compositing desktop does, so that other windows on the display cannot
// cover what is read.
TEST_F(BoardPicture, RenderTicksPutThatPictureInTheWindow)
{
    showOnlyBoard();
    gameposition::placePiece(game(), 0, 7, 20);
    game().setCell(3, 3, 5);
    const Picture drawn = renderBoard();

    Display* display = wxGetX11Display();
    const Window window = frame->Canvas->GetXWindow();
    XCompositeRedirectWindow(display, window, CompositeRedirectAutomatic);
    const int32_t ticksBefore = frame->FrameCount;
    runEventLoopFor(std::chrono::milliseconds(300));
    EXPECT_GT(frame->FrameCount, ticksBefore);
    const wxSize size = drawableSize();
    picture = Picture::fromWindow(display, window, size.GetWidth(), size.GetHeight());
    XCompositeUnredirectWindow(display, window, CompositeRedirectAutomatic);

    EXPECT_EQ(picture.differingPixels(drawn), 0);
    EXPECT_TRUE(near(blockAt(7, 20), blockColour(1), FACE_TOLERANCE));
}

}  // namespace
