// Starts the toolkit for the window tests, the way the toolkit's own tests
// do: no main window of the program's, and every failed wx assertion is a
// test failure rather than a dialog that blocks the run.
#include "tests/harness/Toolkit.h"

#include <gtest/gtest.h>

#include <wx/app.h>

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as ctest does to find them, at build time) needs no
    // display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    wxSetAssertHandler(failOnAssert);
    return runWithToolkit(argc, argv, "the window tests", [] { return RUN_ALL_TESTS(); });
}
