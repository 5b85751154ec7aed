#include "tests/harness/EventLog.h"

#include <wx/timer.h>

int EventLog::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_TIMER || type == wxEVT_SIZE)
        entries.push_back({type, event.GetId(), std::string()});
    return Event_Skip;
}

int EventLog::count(wxEventType type, int id) const
{
    int found = 0;
    for (const Entry& entry : entries)
        found += entry.type == type && entry.id == id;
    return found;
}

std::string EventLog::sequence() const
{
    return line([](const Entry&, int) { return true; }, wxID_ANY);
}

std::string EventLog::timerSequence(int timerId) const
{
    return line(
        [](const Entry& entry, int id) {
            return entry.type == wxEVT_NULL || (entry.type == wxEVT_TIMER && entry.id == id);
        },
        timerId);
}

std::string EventLog::line(bool (*shown)(const Entry&, int), int id) const
{
    std::string text;
    for (const Entry& entry : entries) {
        if (!shown(entry, id))
            continue;
        if (!text.empty())
            text += ' ';
        if (entry.type == wxEVT_NULL)
            text += entry.mark;
        else
            text += (entry.type == wxEVT_SIZE ? "size(" : "tick(") + std::to_string(entry.id) + ")";
    }
    return text;
}
