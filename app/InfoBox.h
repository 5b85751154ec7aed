#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

// A message box for a text that may be longer than any screen is high: the
// toolkit's own box grows with its text and puts its OK button out of
// reach. This one shows the text in a scrolled area sized to the work area
// of the screen it opens on, with the information icon and one OK button,
// which Return and Escape press too.
class InfoBox : public wxDialog {
public:
    InfoBox(const wxString& message, const wxString& caption);

    // The text as the box shows it.
    wxString GetMessage() const;

private:
    wxSize TextAreaSize(const wxString& message, const wxSize& available) const;

    wxTextCtrl* Text;
};
