/*
 * Runs body between the toolkit's start and its clean-up, holding back body's answer until OnExit
 * and wxEntryCleanup have run.
 */
#include "tests/harness/Toolkit.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

int runWithToolkit(int& argc, char** argv, const char* program, const std::function<int()>& body)
{
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "%s: needs an X display\n", program);
        return 1;
    }
    wxTheApp->CallOnInit();
    const int result = body();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
