#pragma once

#include <functional>

// Starts the toolkit the way its own tests do, with no main window of the
// program's, runs body and takes the toolkit down again. Answers what body
// answers, or 1 with a message naming the program when there is no display
// to start on. The program's application object (wxIMPLEMENT_APP_NO_MAIN)
// is the one started.
int runWithToolkit(int& argc, char** argv, const char* program, const std::function<int()>& body);
