/*
 * Opens the main window, then lets the toolkit's event loop run.
 */
#include "app/OpenglFrmApp.h"

#include "app/MainWindow.h"

IMPLEMENT_APP(OpenglFrmApp)

bool OpenglFrmApp::OnInit()
{
    openMainWindow();
    return true;
}

int OpenglFrmApp::OnExit()
{
    return 0;
}
