#include "tests/app/MessageBoxLog.h"

#include "app/InfoBox.h"

#include <wx/msgdlg.h>

namespace {

ShownBox describe(wxDialog* dialog)
{
    if (const auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        return {box->GetMessage(), box->GetCaption()};
    // The text the box holds, which is the text the player reads.
    if (const auto* box = dynamic_cast<InfoBox*>(dialog))
        return {box->GetMessage(), box->GetTitle()};
    return {wxString(), dialog->GetTitle()};
}

}  // namespace

int MessageBoxLog::Enter(wxDialog* dialog)
{
    ShownBox entry = describe(dialog);
    shown.push_back(entry);
    // A copy, so that the action may replace itself while it runs.
    const auto action = open;
    entry.dialog = dialog;
    if (action)
        action(entry);
    return wxID_OK;
}
