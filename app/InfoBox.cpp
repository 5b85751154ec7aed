#include "app/InfoBox.h"

#include <wx/arrstr.h>
#include <wx/artprov.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <gtk/gtk.h>

namespace {

// About the width the toolkit's own message box wraps its text at.
constexpr int WRAP_CHARACTERS = 60;

// The share of the work area the box may take, leaving room for window
// decorations the toolkit does not know yet when the box is the first
// window of the program.
constexpr int AREA_SHARE_PERCENT = 90;

// The number of lines a text makes in a text area of a given width, which
// breaks it at its line feeds and wraps it at blanks. Each word is measured
// once: measuring the growing line after every character, as the toolkit's
// own wrapper does, takes a fifth of a second for a long extension list.
int wrappedLineCount(const wxWindow& window, const wxString& text, int width)
{
    const int blank = window.GetTextExtent(" ").GetWidth();
    int lines = 0;
    for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
        ++lines;
        int used = -blank;
        for (const wxString& word : wxSplit(paragraph, ' ', '\0')) {
            const int wordWidth = window.GetTextExtent(word).GetWidth();
            if (used > 0 && used + blank + wordWidth > width) {
                ++lines;
                used = wordWidth;
            } else {
                used += blank + wordWidth;
            }
        }
    }
    return lines;
}

}  // namespace

InfoBox::InfoBox(const wxString& message, const wxString& caption)
    : wxDialog(nullptr, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxDIALOG_NO_PARENT),
      Text(nullptr)
{
    const int gap = FromDIP(12);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(new wxStaticBitmap(this, wxID_ANY,
                                 wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)),
              wxSizerFlags().Border(wxALL, gap));
    Text = new wxTextCtrl(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    // The box opens at the start of the text, wherever putting it in left
    // the cursor: the area scrolls to keep the cursor in sight.
    Text->SetInsertionPoint(0);
    Text->ShowPosition(0);
    body->Add(Text, wxSizerFlags(1).Expand().Border(wxTOP | wxRIGHT, gap));
    // GTK shows the scroll bar of a text area only while the pointer moves
    // over it; a player must see at once that there is more to read.
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(Text->GetHandle()), FALSE);

    auto* whole = new wxBoxSizer(wxVERTICAL);
    whole->Add(body, wxSizerFlags(1).Expand());
    whole->Add(CreateStdDialogButtonSizer(wxOK), wxSizerFlags().Expand().Border(wxALL, gap));
    SetSizer(whole);

    const wxRect area = wxDisplay(this).GetClientArea();
    // Everything around the text area, decorations included when known,
    // measured with a text area taller than the icon beside it.
    Text->SetInitialSize(wxSize(GetCharWidth(), 4 * GetCharHeight()));
    Fit();
    const wxSize around = GetSize() - Text->GetSize();
    const wxSize available = area.GetSize() * AREA_SHARE_PERCENT / 100 - around;
    Text->SetInitialSize(TextAreaSize(message, available));
    Fit();
    // The window manager keeps the box within the work area however it is
    // resized, and the OK button stays in it.
    SetMaxSize(area.GetSize());

    // The toolkit holds back the first showing of a window that is not on
    // the display yet until the window manager has said how large its
    // decorations are, and a window shown that way opens at the corner of
    // the screen wherever it was asked to stand.
    gtk_widget_realize(GetHandle());
    CentreOnScreen();
}

// As wide as the toolkit's message box wraps its text and as high as the
// wrapped text, within the room available.
wxSize InfoBox::TextAreaSize(const wxString& message, const wxSize& available) const
{
    const int width = std::min(WRAP_CHARACTERS * Text->GetCharWidth(), available.x);
    // What the text area takes for one line: the line, its borders and
    // margins, and the scroll bar beside it.
    const wxSize oneLine = Text->GetSizeFromTextSize(0, 1);
    const int lines = wrappedLineCount(*Text, message, width - oneLine.x);
    const int height = std::min((lines - 1) * Text->GetCharHeight() + oneLine.y, available.y);
    return wxSize(width, std::max(height, oneLine.y));
}

wxString InfoBox::GetMessage() const
{
    return Text->GetValue();
}
