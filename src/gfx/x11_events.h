// The X11 form's event handlers, on the refresh thread: X events turned
// into the layer's key queue and mouse reading.
#pragma once

#include <X11/Xlib.h>

// Passes the event to the selection or to the handler of its type; events
// of other types are dropped.
void handleX11Event(XEvent& event);

// Reads the pointer when the game thread asked for it in readMouse.
void answerPointerQuery();
