// The OpenGL report as a player meets it on the screen the tests run on
// (ctest runs them on small screens of their own): wholly within the work
// area with its OK button, the whole report in it, and dismissed the ways a
// message box is.
#include "tests/harness/FrameFixture.h"

#include "app/InfoBox.h"

#include <wx/display.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The box's client area on the screen.
wxRect clientRect(const wxDialog& box)
{
    return wxRect(box.ClientToScreen(wxPoint(0, 0)), box.GetClientSize());
}

// The box's outer rectangle on the screen, the window manager's frame
// included; empty until the window manager has framed it.
wxRect outerRect(wxDialog& box)
{
    GdkWindow* window = gtk_widget_get_window(box.GetHandle());
    if (!window || !box.IsShownOnScreen())
        return wxRect();
    GdkRectangle frame{};
    gdk_window_get_frame_extents(window, &frame);
    const wxRect outer(frame.x, frame.y, frame.width, frame.height);
    // Until the window manager has put its frame around the box, GDK
    // answers the box's own window.
    const wxRect client = clientRect(box);
    return outer.Contains(client) && outer != client ? outer : wxRect();
}

// The window manager may still move a box it has just framed, later on a
// busy machine: its place counts once two looks a fifth of a second apart
// find it in the same place.
wxRect settledOuterRect(wxDialog& box)
{
    wxRect previous = outerRect(box);
    for (int look = 0; look < 25; ++look) {
        runEventLoopFor(200ms);
        const wxRect now = outerRect(box);
        if (now == previous)
            break;
        previous = now;
    }
    return previous;
}

}  // namespace

// The frame built as the program builds it; its report, shown on the screen
// (not modal, so that the test goes on) while InitGL waits for its answer.
class InfoBoxOnScreenFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        log.whileShown([this](const ShownBox& shown) {
            if (shown.caption != "OpenGl Info")
                return;
            auto* box = dynamic_cast<InfoBox*>(shown.dialog);
            ASSERT_NE(box, nullptr) << "the report is not a box of its own";
            box->Show();
            framed = runEventLoopUntil([box] { return !outerRect(*box).IsEmpty(); }, 5s);
            outer = settledOuterRect(*box);
            workArea = wxDisplay(box).GetClientArea();
            client = clientRect(*box);
            wxWindow* ok = box->FindWindow(wxID_OK);
            ASSERT_NE(ok, nullptr);
            okButton = ok->GetScreenRect();
            isDefault = box->GetDefaultItem() == ok;
            readScrolling(*box);
            box->Hide();
        });
        FrameFixture::SetUp();
        log.whileShown(nullptr);
    }

    bool framed = false;
    wxRect outer;
    wxRect workArea;
    wxRect client;
    wxRect okButton;
    bool isDefault = false;
    double textHeight = 0;
    double shownHeight = 0;
    bool scrollBarShown = false;
    // How far down the text the area is scrolled, in pixels.
    double scrolledDown = -1;
    // The text of the display line at the top of the area.
    std::string topLine;
    double textWidth = 0;
    double shownWidth = 0;
    // The display lines that begin within a word rather than after a blank
    // or a line feed, and the widest display line's extent in pixels.
    std::vector<std::string> brokenWords;
    int widestLine = 0;

private:
    // GTK puts a multi-line text control in a scrolled window of its own.
    void readScrolling(wxDialog& box)
    {
        for (wxWindow* child : box.GetChildren()) {
            if (!dynamic_cast<wxTextCtrl*>(child))
                continue;
            auto* scrolled = GTK_SCROLLED_WINDOW(child->GetHandle());
            GtkAdjustment* vertical = gtk_scrolled_window_get_vadjustment(scrolled);
            textHeight = gtk_adjustment_get_upper(vertical) - gtk_adjustment_get_lower(vertical);
            shownHeight = gtk_adjustment_get_page_size(vertical);
            GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(scrolled);
            GtkAllocation barPlace{};
            gtk_widget_get_allocation(bar, &barPlace);
            GtkAllocation textPlace{};
            gtk_widget_get_allocation(gtk_bin_get_child(GTK_BIN(scrolled)), &textPlace);
            // An overlay scroll bar, which GTK shows only while the pointer
            // moves over the text, lies on the text.
            scrollBarShown =
                gtk_widget_get_mapped(bar) && barPlace.x >= textPlace.x + textPlace.width;
            scrolledDown = gtk_adjustment_get_value(vertical) - gtk_adjustment_get_lower(vertical);
            GtkAdjustment* sideways = gtk_scrolled_window_get_hadjustment(scrolled);
            textWidth = gtk_adjustment_get_upper(sideways) - gtk_adjustment_get_lower(sideways);
            shownWidth = gtk_adjustment_get_page_size(sideways);
            readLines(GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(scrolled))));
        }
    }

    // Walks the text as the area shows it, one display line at a time.
    void readLines(GtkTextView* view)
    {
        GdkRectangle shown{};
        gtk_text_view_get_visible_rect(view, &shown);
        GtkTextIter line;
        gtk_text_view_get_iter_at_location(view, &line, shown.x, shown.y);
        gtk_text_view_backward_display_line_start(view, &line);
        GtkTextIter lineEnd = line;
        gtk_text_view_forward_display_line_end(view, &lineEnd);
        topLine = textBetween(line, lineEnd);

        gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(view), &line);
        do {
            GdkRectangle place{};
            GtkTextIter end = line;
            gtk_text_view_forward_display_line_end(view, &end);
            gtk_text_view_get_iter_location(view, &end, &place);
            widestLine = std::max(widestLine, place.x);
            GtkTextIter before = line;
            if (gtk_text_iter_backward_char(&before) && !gtk_text_iter_starts_line(&line)) {
                const gunichar previous = gtk_text_iter_get_char(&before);
                if (previous != ' ' && previous != '\n')
                    brokenWords.push_back(textBetween(line, end));
            }
        } while (gtk_text_view_forward_display_line(view, &line));
        widestLine -= shown.x;
    }

    static std::string textBetween(const GtkTextIter& from, const GtkTextIter& to)
    {
        gchar* text = gtk_text_iter_get_text(&from, &to);
        std::string copy(text);
        g_free(text);
        return copy;
    }
};

TEST_F(InfoBoxOnScreenFixture, ReportLiesWithinTheWorkAreaWithItsOkButton)
{
    ASSERT_EQ(log.boxes().size(), 1u);
    ASSERT_TRUE(framed) << "the window manager never framed the box";
    const wxSize screen = wxDisplay(0u).GetGeometry().GetSize();
    SCOPED_TRACE(testing::Message() << "screen " << screen.x << " x " << screen.y);
    EXPECT_TRUE(workArea.Contains(outer))
        << testing::PrintToString(outer) << " is not within " << testing::PrintToString(workArea);
    EXPECT_TRUE(client.Contains(okButton)) << testing::PrintToString(okButton);
    EXPECT_TRUE(workArea.Contains(okButton)) << testing::PrintToString(okButton);
    EXPECT_TRUE(isDefault) << "Return would not press OK";
    // Mesa's report is longer than any of these screens is high: the rest
    // of it is there to be scrolled to, and the player sees that it is.
    EXPECT_GT(textHeight, shownHeight);
    EXPECT_TRUE(scrollBarShown);
}

// The player meets the start of the report, the vendor and renderer, and
// reads it from top to bottom without scrolling sideways.
TEST_F(InfoBoxOnScreenFixture, ReportOpensAtItsStartWrappedAtWordsWithinTheArea)
{
    ASSERT_EQ(log.boxes().size(), 1u);
    ASSERT_TRUE(framed) << "the window manager never framed the box";
    EXPECT_EQ(scrolledDown, 0) << "scrolled " << scrolledDown << " of " << textHeight << " px";
    EXPECT_TRUE(topLine.rfind("GL_VENDOR", 0) == 0) << "the top line is: " << topLine;
    EXPECT_LE(textWidth, shownWidth) << "the text scrolls sideways";
    EXPECT_LE(widestLine, shownWidth) << "a line reaches past the area's right edge";
    EXPECT_TRUE(brokenWords.empty())
        << brokenWords.size() << " lines begin inside a word, the first: " << brokenWords.front();
}

namespace {

// A way a player dismisses a box, given the box standing open.
struct Dismissal {
    const char* name;
    void (*act)(wxDialog& box);
};

void pressReturn(wxDialog&)
{
    wxUIActionSimulator().Char(WXK_RETURN);
}

// A player may have clicked into the text to select part of it.
void pressReturnInTheText(wxDialog& box)
{
    for (wxWindow* child : box.GetChildren()) {
        if (auto* text = dynamic_cast<wxTextCtrl*>(child)) {
            text->SetFocus();
            EXPECT_EQ(wxWindow::FindFocus(), text);
        }
    }
    wxUIActionSimulator().Char(WXK_RETURN);
}

void pressEscape(wxDialog&)
{
    wxUIActionSimulator().Char(WXK_ESCAPE);
}

void clickOk(wxDialog& box)
{
    const wxRect ok = box.FindWindow(wxID_OK)->GetScreenRect();
    wxUIActionSimulator input;
    input.MouseMove(ok.x + ok.width / 2, ok.y + ok.height / 2);
    input.MouseClick();
}

}  // namespace

// The same report, shown modally for real (the log answers no box meanwhile).
TEST_F(InfoBoxOnScreenFixture, ReturnEscapeAndAClickOnOkEachDismissTheReport)
{
    ASSERT_EQ(log.boxes().size(), 1u);
    const wxString report = log.boxes()[0].message;
    const Dismissal dismissals[] = {
        {"Return", pressReturn},
        {"Return in the text", pressReturnInTheText},
        {"Escape", pressEscape},
        {"click on OK", clickOk},
    };
    log.Unregister();
    for (const Dismissal& d : dismissals) {
        SCOPED_TRACE(d.name);
        InfoBox box(report, "OpenGl Info");
        EXPECT_EQ(box.GetMessage(), report);
        bool acted = false;
        bool timedOut = false;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!acted && box.IsActive() && !outerRect(box).IsEmpty()) {
                acted = true;
                d.act(box);
            }
        });
        watch.Start(50, wxTIMER_CONTINUOUS);
        wxTimer limit;
        limit.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            timedOut = true;
            box.EndModal(wxID_CANCEL);
        });
        limit.StartOnce(10000);
        const int answer = box.ShowModal();
        EXPECT_TRUE(acted) << "the box never became the active window";
        EXPECT_FALSE(timedOut) << "the box was still open 10 s after it was shown";
        EXPECT_EQ(answer, wxID_OK);
    }
    log.Register();
}
