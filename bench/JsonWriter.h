#pragma once

#include "bench/SampleSummary.h"

#include <string>

// Builds one JSON document of nested objects holding numbers and strings,
// enough for the figures the benchmarks write.
class JsonWriter {
public:
    JsonWriter();

    void beginObject(const std::string& key);
    void endObject();
    void add(const std::string& key, double value);
    void add(const std::string& key, const std::string& value);
    // The summary's fields as one object, in milliseconds.
    void add(const std::string& key, const SampleSummary& summary);

    // The finished document; closes the outermost object.
    std::string text() const;
    bool writeTo(const std::string& path) const;

private:
    void key(const std::string& name);

    std::string out;
    bool first;
    int depth;
};
