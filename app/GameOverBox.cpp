// The program's game-over report: the message box (game/GameOverReport.h
// names every definition; the top CMakeLists.txt wires this one into every
// target that links blokka_app).
#include "game/GameOverReport.h"

#include <wx/msgdlg.h>

void reportGameOver(int lines)
{
    wxMessageBox(wxString::Format("Game Over! Nb de Lignes : %i ", lines), wxMessageBoxCaptionStr,
                 wxOK | wxCENTRE);
}
