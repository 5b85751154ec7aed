#include "app/OpenglFrmApp.h"

#include "app/OpenglFrm.h"

IMPLEMENT_APP(OpenglFrmApp)

bool OpenglFrmApp::OnInit()
{
    OpenglFrm* frame = new OpenglFrm(nullptr, 1, "Opengl", wxDefaultPosition, wxDefaultSize,
                                     wxDEFAULT_FRAME_STYLE);
    SetTopWindow(frame);
    frame->Show(true);
    return true;
}

int OpenglFrmApp::OnExit()
{
    return 0;
}
