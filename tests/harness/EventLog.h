#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>

#include <string>
#include <vector>

// Keeps, in the order the toolkit delivers them, the timer and size events
// that reach any handler while it lives, and the marks a test adds between
// them: the order of what happened, free of the time it took.
class EventLog : public wxEventFilter {
public:
    EventLog() { wxEvtHandler::AddFilter(this); }
    ~EventLog() override { wxEvtHandler::RemoveFilter(this); }

    struct Entry {
        wxEventType type;
        int id;
        std::string mark;
    };

    int FilterEvent(wxEvent& event) override;

    void mark(const std::string& name) { entries.push_back({wxEVT_NULL, wxID_NONE, name}); }
    void clear() { entries.clear(); }

    const std::vector<Entry>& all() const { return entries; }
    int count(wxEventType type, int id) const;

    // The entries as one line, e.g. "tick(1004) A size(1) B", timer events
    // given by their id, for readable failures.
    std::string sequence() const;

    // The marks and the expiries of the one timer, e.g. "A tick(1004) B".
    std::string timerSequence(int timerId) const;

private:
    std::string line(bool (*shown)(const Entry&, int), int id) const;

    std::vector<Entry> entries;
};
