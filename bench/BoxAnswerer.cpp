/*
 * Answers wxWidgets modal dialogs through a hook registered for this object's lifetime, logging
 * each before it would open.
 */
#include "bench/BoxAnswerer.h"

#include <wx/msgdlg.h>

BoxAnswerer::BoxAnswerer()
{
    answered.reserve(1000);
    Register();
}

BoxAnswerer::~BoxAnswerer()
{
    Unregister();
}

int BoxAnswerer::Enter(wxDialog* dialog)
{
    const auto now = std::chrono::steady_clock::now();
    const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    answered.push_back(
        {now, box ? box->GetCaption() : dialog->GetTitle(), box ? box->GetMessage() : wxString()});
    // Any value but wxID_NONE becomes ShowModal's result without the dialog being shown.
    return wxID_OK;
}
