#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <ostream>

// Readable failures for the toolkit's geometry and strings.
inline void PrintTo(const wxSize& size, std::ostream* out)
{
    *out << size.x << " x " << size.y;
}

inline void PrintTo(const wxPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(const wxRect& rect, std::ostream* out)
{
    *out << "(" << rect.x << ", " << rect.y << ") " << rect.width << " x " << rect.height;
}

inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}
