#include "tests/app/MessageBoxLog.h"

#include <wx/msgdlg.h>

int MessageBoxLog::Enter(wxDialog* dialog)
{
    const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    shown.push_back(box ? ShownBox{box->GetMessage(), box->GetCaption()}
                        : ShownBox{wxString(), dialog->GetTitle()});
    return wxID_OK;
}
