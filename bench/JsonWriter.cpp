/*
 * Builds JSON text by appending to one string as members arrive, so they stand in call order.
 * `first` tells whether the next key needs a comma before it, and `depth` sets its indent. Each
 * beginObject needs its endObject before the text is taken.
 */
#include "bench/JsonWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

std::string quoted(const std::string& text)
{
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            q += '\\';
        if (c == '\n')
            q += "\\n";
        else
            q += c;
    }
    return q + "\"";
}

std::string number(double value)
{
    // JSON has no NaN or infinity, so those become null.
    if (!std::isfinite(value))
        return "null";
    char text[32];
    // Six significant digits: 1234567 comes out as 1.23457e+06.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

JsonWriter::JsonWriter()
    : out("{"),
      first(true),
      depth(1)
{
}

void JsonWriter::key(const std::string& name)
{
    out += first ? "\n" : ",\n";
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + quoted(name) + ": ";
    first = false;
}

void JsonWriter::beginObject(const std::string& name)
{
    key(name);
    out += "{";
    // The new object has no members yet, so its first key takes no comma.
    first = true;
    ++depth;
}

void JsonWriter::endObject()
{
    --depth;
    out += "\n" + std::string(static_cast<size_t>(depth) * 2, ' ') + "}";
    // The object just closed is itself a member of its parent, so the next key there needs a
    // comma.
    first = false;
}

void JsonWriter::add(const std::string& name, double value)
{
    key(name);
    out += number(value);
}

void JsonWriter::add(const std::string& name, const std::string& value)
{
    key(name);
    out += quoted(value);
}

void JsonWriter::add(const std::string& name, const SampleSummary& summary)
{
    beginObject(name);
    add("count", static_cast<double>(summary.count));
    add("min_ms", summary.min);
    add("median_ms", summary.median);
    add("p99_ms", summary.p99);
    add("max_ms", summary.max);
    add("mean_ms", summary.mean);
    endObject();
}

std::string JsonWriter::text() const
{
    // Works on a copy, so members can still be added afterwards.
    return out + "\n}\n";
}

bool JsonWriter::writeTo(const std::string& path) const
{
    std::ofstream file(path);
    file << text();
    return static_cast<bool>(file);
}
