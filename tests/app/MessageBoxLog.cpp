#include "tests/app/MessageBoxLog.h"

#include <wx/msgdlg.h>

int MessageBoxLog::Enter(wxDialog* dialog)
{
    const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    const ShownBox entry = box ? ShownBox{box->GetMessage(), box->GetCaption()}
                               : ShownBox{wxString(), dialog->GetTitle()};
    shown.push_back(entry);
    // A copy, so that the action may replace itself while it runs.
    const auto action = open;
    if (action)
        action(entry);
    return wxID_OK;
}
