#pragma once

#include <wx/modalhook.h>
#include <wx/string.h>

#include <chrono>
#include <functional>
#include <vector>

class wxDialog;

struct ShownBox {
    wxString message;
    wxString caption;
    std::chrono::steady_clock::time_point shown;
    // The box itself, for an action run while it stands open; null in the log.
    wxDialog* dialog = nullptr;
};

// Answers every modal box with OK at once without showing it, as a quick
// player would, and keeps what each said and when it came, for as long as
// it lives. Boxes opened from inside a box (the clock keeps running behind
// one) are answered too.
class MessageBoxLog : public wxModalDialogHook {
public:
    MessageBoxLog();
    ~MessageBoxLog() override;

    const std::vector<ShownBox>& boxes() const { return shown; }
    void clear() { shown.clear(); }

    // Runs while each box stands open, before it is answered: a test can
    // look at the program behind the box, or run the event loop there as the
    // box's own modal loop would.
    void whileShown(std::function<void(const ShownBox&)> action) { open = std::move(action); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::vector<ShownBox> shown;
    std::function<void(const ShownBox&)> open;
};
