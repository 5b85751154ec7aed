#include "tests/harness/MessageBoxLog.h"

#include "app/InfoBox.h"

#include <wx/msgdlg.h>

namespace {

ShownBox describe(wxDialog* dialog, std::chrono::steady_clock::time_point now)
{
    if (const auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        return {box->GetMessage(), box->GetCaption(), now};
    // The text the box holds, which is the text the player reads.
    if (const auto* box = dynamic_cast<InfoBox*>(dialog))
        return {box->GetMessage(), box->GetTitle(), now};
    return {wxString(), dialog->GetTitle(), now};
}

}  // namespace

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
    shown.push_back(describe(dialog, std::chrono::steady_clock::now()));
    // Copies, so that the action may replace itself while it runs, and may
    // open boxes that grow the log.
    const auto action = open;
    if (action) {
        ShownBox entry = shown.back();
        entry.dialog = dialog;
        action(entry);
    }
    return wxID_OK;
}
