#include "tests/harness/MessageBoxLog.h"

#include <wx/msgdlg.h>

MessageBoxLog::MessageBoxLog()
{
    // Room for the boxes of a long run up front, so that a benchmark counting
    // the program's allocations does not count the log's.
    shown.reserve(1000);
    Register();
}

MessageBoxLog::~MessageBoxLog()
{
    Unregister();
}

int MessageBoxLog::Enter(wxDialog* dialog)
{
    const auto now = std::chrono::steady_clock::now();
    const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    shown.push_back(box ? ShownBox{box->GetMessage(), box->GetCaption(), now}
                        : ShownBox{wxString(), dialog->GetTitle(), now});
    // Copies, so that the action may replace itself while it runs, and may
    // open boxes that grow the log.
    const auto action = open;
    if (action) {
        const ShownBox entry = shown.back();
        action(entry);
    }
    return wxID_OK;
}
