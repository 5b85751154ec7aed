/*
 * Makes a parentless frame the toolkit's top window before showing it, and returns it without
 * handing over ownership.
 */
#include "app/MainWindow.h"

#include "app/OpenglFrm.h"

#include <wx/app.h>

OpenglFrm* createMainWindow()
{
    return new OpenglFrm(nullptr, 1, "Opengl", wxDefaultPosition, wxDefaultSize,
                         wxDEFAULT_FRAME_STYLE);
}

OpenglFrm* openMainWindow()
{
    OpenglFrm* const frame = createMainWindow();
    wxTheApp->SetTopWindow(frame);
    frame->Show(true);
    return frame;
}
