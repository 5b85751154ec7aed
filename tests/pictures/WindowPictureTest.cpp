// The whole client area of the main window, the view and the column of
// controls, as the screen shows it, compared with pictures known to be
// right: a change a player would see side by side, in the drawing or in
// the controls' look, fails here even where no test of a single behaviour
// looks.
#include "tests/harness/FrameEvents.h"
#include "tests/harness/GamePosition.h"
#include "tests/pictures/PictureDifference.h"
#include "tests/pictures/ScreenCapture.h"
#include "tests/view/ViewFixture.h"

#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace gameposition;

namespace {

// Run to run the captures here are the references to the bit: 20 runs on
// the shared machine, 20 more with a busy loop on every core, and runs with
// the renderer on one thread and on 128-bit vectors all differ from them
// in no pixel at all. The tolerance leaves room for a rounding step or two
// of the renderer's shading on another processor, and for a few pixels of
// an edge falling the other way; a change a player sees side by side moves
// far more pixels by far more (the least of those planted while writing
// this: one letter more in the label, 61 pixels by up to 200; a second
// light 5 % dimmer, 2,038 pixels by 5).
constexpr int CHANNEL_TOLERANCE = 4;
constexpr int DIFFERING_PIXELS_ALLOWED = 10;

// The client area of the main window as the program opens it, and a
// smaller one that moves every control and narrows the view.
const wxSize DEFAULT_CLIENT_SIZE(1246, 676);
const wxSize SMALLER_CLIENT_SIZE(1000, 600);

// A game state, set before the game clock's tick that shows it: the tick
// moves the piece one row down and writes the label.
struct GameState {
    const char* name;
    void (*set)(Game& game);
};

void firstPiece(Game& game)
{
    game.clearBoard();
    game.level = 1;
    game.lines = 0;
    placePiece(game, T, SPAWN_X, SPAWN_Y + 1);
    game.rotate();
}

// Columns of uneven height in all five colours, and an L falling above.
void midGame(Game& game)
{
    game.clearBoard();
    const int heights[BOARD_WIDTH] = {3, 5, 6, 4, 2, 0, 1, 3, 4, 6, 5, 2, 1, 3, 4};
    for (int x = 0; x < BOARD_WIDTH; ++x) {
        for (int y = 0; y < heights[x]; ++y)
            game.setCell(x, y, static_cast<int16_t>(1 + (x + 2 * y) % 5));
    }
    game.level = 3;
    game.lines = 24;
    placePiece(game, L, 5, 15);
}

// Four rows full but for one column, which the upright bar above will fill.
void rowsToClear(Game& game)
{
    game.clearBoard();
    constexpr int GAP = 12;
    for (int y = 0; y < 4; ++y)
        fillRows(game, y, y, static_cast<int16_t>(2 + y));
    for (int y = 0; y < 4; ++y)
        game.setCell(GAP, y, 0);
    for (int x = 0; x < BOARD_WIDTH; x += 3)
        game.setCell(x, 4, 5);
    game.level = 2;
    game.lines = 17;
    placePiece(game, BAR, GAP, 12);
}

const GameState STATES[] = {
    {"first-piece", firstPiece},
    {"mid-game", midGame},
    {"rows-to-clear", rowsToClear},
};

struct PictureCase {
    GameState state;
    wxSize clientSize;
};

std::string pictureName(const PictureCase& c)
{
    return std::string(c.state.name) + "-" + std::to_string(c.clientSize.x) + "x" +
           std::to_string(c.clientSize.y);
}

// Names the case in test listings.
void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << pictureName(c);
}

std::vector<PictureCase> allCases()
{
    std::vector<PictureCase> cases;
    for (const wxSize& size : {DEFAULT_CLIENT_SIZE, SMALLER_CLIENT_SIZE}) {
        for (const GameState& state : STATES)
            cases.push_back({state, size});
    }
    return cases;
}

std::string referencePath(const std::string& name)
{
    return std::string(BLOKKA_REFERENCE_PICTURES) + "/" + name + ".png";
}

std::string outputPath(const std::string& name, const char* kind)
{
    return std::string(BLOKKA_PICTURE_OUTPUT) + "/" + name + "." + kind + ".png";
}

std::string differingPlace(const PictureDifference& difference)
{
    const wxRect& area = difference.differingArea();
    return ", all within x " + std::to_string(area.GetLeft()) + " to " +
           std::to_string(area.GetRight()) + ", y " + std::to_string(area.GetTop()) + " to " +
           std::to_string(area.GetBottom());
}

bool samePixels(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

}  // namespace

// The main window with its clock stopped, active, the pointer away from it
// and its client area at a given size; the screen read where it shows that
// client area.
class WindowPictureFixture : public ViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_STREQ(std::getenv("FONTCONFIG_FILE"), BLOKKA_PICTURE_FONTS)
            << "the pictures need the fonts ctest sets up (run them through ctest)";
        wxInitAllImageHandlers();
        useOneLook();
        ViewFixture::SetUp();
    }

    // The toolkit's own theme and text rendering, as GTK has them on a
    // machine that configures neither. The icons come from the pictures'
    // own theme alone: the installed icon theme draws the spin button's
    // signs from SVG where gdk-pixbuf has a loader for it and from PNG
    // where not, a few pixels apart, and differs between releases.
    static void useOneLook()
    {
        const gchar* iconDirs[] = {BLOKKA_PICTURE_ICONS};
        gtk_icon_theme_set_search_path(gtk_icon_theme_get_default(), iconDirs, 1);
        g_object_set(gtk_settings_get_default(), "gtk-theme-name", "Adwaita", "gtk-icon-theme-name",
                     "blokka-pictures", "gtk-application-prefer-dark-theme", FALSE,
                     "gtk-xft-antialias", 1, "gtk-xft-hinting", 1, "gtk-xft-hintstyle",
                     "hintslight", "gtk-xft-rgba", "none", "gtk-xft-dpi", 96 * 1024, nullptr);
    }

    void showAtClientSize(const wxSize& size)
    {
        if (frame->GetClientSize() != size) {
            setClientSize(size);
            waitForLayout();
        }
        ASSERT_TRUE(runEventLoopUntil([this] { return frame->IsActive(); }, 5s))
            << "the main window never became active";
        // A control under the pointer is drawn lit.
        const wxRect screen = wxDisplay(frame).GetGeometry();
        wxUIActionSimulator().MouseMove(screen.GetRight(), screen.GetBottom());
    }

    wxRect clientOnScreen() const
    {
        return wxRect(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
    }

    // The client area once the toolkit has painted it and its controls have
    // finished any animation: two captures 100 ms apart that agree.
    wxImage settledPicture()
    {
        wxImage last;
        for (int tries = 0; tries < 30; ++tries) {
            runEventLoopFor(100ms);
            wxImage now = captureScreen(wxGetX11Display(), clientOnScreen());
            if (samePixels(now, last))
                return now;
            last = now;
        }
        ADD_FAILURE() << "the window's picture never stood still";
        return last;
    }
};

// The capture is what the screen shows where the client area is: its view
// part is exactly what OpenGL drew, at the client area's top-left corner.
TEST_F(WindowPictureFixture, CaptureOfTheClientAreaHoldsWhatTheViewDrew)
{
    showAtClientSize(DEFAULT_CLIENT_SIZE);
    midGame(game());
    const Picture drawn = renderBoard();
    const wxImage captured = settledPicture();
    ASSERT_TRUE(captured.IsOk());
    ASSERT_GE(captured.GetWidth(), drawn.width());
    ASSERT_EQ(captured.GetHeight(), drawn.height());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // OpenGL counts rows from the bottom, the screen from the top.
            const int row = drawn.height() - 1 - y;
            const Colour shown{captured.GetRed(x, row) / 255.0f, captured.GetGreen(x, row) / 255.0f,
                               captured.GetBlue(x, row) / 255.0f};
            differing += channelDistance(shown, drawn.at(x, y)) > 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << drawn.width() * drawn.height() << " pixels";
}

class WindowPictureTest : public WindowPictureFixture,
                          public testing::WithParamInterface<PictureCase> {};

TEST_P(WindowPictureTest, ClientAreaLooksAsTheReferencePicture)
{
    const PictureCase& c = GetParam();
    showAtClientSize(c.clientSize);
    ASSERT_EQ(frame->GetClientSize(), c.clientSize);
    c.state.set(game());
    sendGameTick(*frame);
    const wxImage actual = settledPicture();
    ASSERT_TRUE(actual.IsOk()) << "nothing read from the screen";

    const std::string name = pictureName(c);
    const std::string reference = referencePath(name);
    if (std::getenv("BLOKKA_WRITE_REFERENCE_PICTURES")) {
        ASSERT_TRUE(actual.SaveFile(reference, wxBITMAP_TYPE_PNG)) << reference;
        std::cout << "wrote " << reference << "\n";
        return;
    }
    wxImage expected;
    ASSERT_TRUE(wxFileExists(reference) && expected.LoadFile(reference, wxBITMAP_TYPE_PNG))
        << "no reference picture " << reference << " (tools/make-reference-pictures makes it)";
    const PictureDifference difference(actual, expected, CHANNEL_TOLERANCE);
    // Printed every run: the figures the tolerance is judged by.
    std::cout << name << ": " << difference.changed() << " pixels differ, by at most "
              << difference.largest() << "\n";
    if (difference.sameSize() && difference.differing() <= DIFFERING_PIXELS_ALLOWED)
        return;
    const std::string actualPath = outputPath(name, "actual");
    const std::string differencePath = outputPath(name, "difference");
    actual.SaveFile(actualPath, wxBITMAP_TYPE_PNG);
    if (difference.sameSize())
        difference.picture().SaveFile(differencePath, wxBITMAP_TYPE_PNG);
    ADD_FAILURE() << name << ": " << difference.differing() << " pixels differ by more than "
                  << CHANNEL_TOLERANCE << " (at most " << DIFFERING_PIXELS_ALLOWED
                  << " may), the largest difference " << difference.largest()
                  << (difference.sameSize() ? differingPlace(difference) : "; the sizes differ")
                  << "\n  reference " << reference << "\n  actual    " << actualPath
                  << (difference.sameSize() ? "\n  difference " + differencePath : "");
}

INSTANTIATE_TEST_SUITE_P(StatesAndSizes, WindowPictureTest, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<PictureCase>& test) {
                             std::string name = pictureName(test.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
