#pragma once

#include "bench/SampleSummary.h"

#include <nlohmann/json.hpp>

#include <string>

// The figures a benchmark writes, as one JSON document; keys keep the order
// they were added in.
using Figures = nlohmann::ordered_json;

// A summary as one object, in milliseconds.
void to_json(Figures& json, const SampleSummary& summary);

// Writes the document to the file, or says on stderr that it could not.
bool writeFigures(const Figures& figures, const std::string& path, const char* program);

// The document in the file; an empty one when there is none to read.
Figures readFigures(const std::string& path);
