#pragma once

#include "app/OpenglFrm.h"

#include <wx/event.h>

class wxWindow;

// The events of the program's routing table, made as the toolkit makes them
// and sent where the toolkit sends them, so that they reach the private
// handlers by the same road.

// A game clock or redraw clock expiry, delivered to the timer's owner.
void sendGameTick(OpenglFrm& frame);
void sendRenderTick(OpenglFrm& frame);

// A step of the spin button's up or down arrow, starting at the control and
// travelling up to the frame. Answers whether the step was allowed.
bool sendSpinUp(OpenglFrm& frame);
bool sendSpinDown(OpenglFrm& frame);

// A click on Restart, starting at the button.
void sendRestartClick(OpenglFrm& frame);

// A key-down with the given key code and modifiers (wxMOD_SHIFT, ...) to
// the given window. Answers whether a handler took it.
bool sendKeyDown(wxWindow& window, int keyCode, int modifiers = wxMOD_NONE);

// A size event to the frame, as the toolkit sends after a resize.
void sendSizeEvent(OpenglFrm& frame);
