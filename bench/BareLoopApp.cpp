#include "bench/BareLoopApp.h"

#include "bench/BareLoopFrame.h"

#include <cstdio>

IMPLEMENT_APP(BareLoopApp)

bool BareLoopApp::OnInit()
{
    wxSize client;
    if (argc != 2 || std::sscanf(argv[1].c_str(), "%dx%d", &client.x, &client.y) != 2 ||
        client.x <= 0 || client.y <= 0) {
        std::fprintf(stderr, "usage: bare_loop WIDTHxHEIGHT (the client area)\n");
        return false;
    }
    auto* const frame = new BareLoopFrame(client);
    SetTopWindow(frame);
    frame->Show(true);
    return true;
}
