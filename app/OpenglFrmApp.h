#pragma once

#include <wx/app.h>

// Opens the one main window and runs until it is gone.
class OpenglFrmApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};
