/*
 * Shows the line count in a modal box that blocks the caller.
 */
#include "game/GameOverReport.h"

#include <wx/msgdlg.h>

void reportGameOver(int lines)
{
    wxMessageBox(wxString::Format("Game Over! Nb de Lignes : %i ", lines), wxMessageBoxCaptionStr,
                 wxOK | wxCENTRE);
}
