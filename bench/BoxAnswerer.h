#pragma once

#include <wx/modalhook.h>
#include <wx/string.h>

#include <chrono>
#include <vector>

// Answers every modal box with OK at once, as a quick player would, and
// keeps when each came and what it said.
class BoxAnswerer : public wxModalDialogHook {
public:
    struct Box {
        std::chrono::steady_clock::time_point shown;
        wxString caption;
        wxString message;
    };

    BoxAnswerer();
    ~BoxAnswerer() override;

    const std::vector<Box>& boxes() const { return answered; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::vector<Box> answered;
};
