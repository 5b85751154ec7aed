#pragma once

class OpenglFrm;

// The main window as the program builds it, still hidden. The toolkit owns
// it: it is gone once closed.
OpenglFrm* createMainWindow();

// The program's start: the main window built, made the top window and shown.
OpenglFrm* openMainWindow();
