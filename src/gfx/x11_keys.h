// Keys and buttons of the X11 form: a key press as the layer's key text, a
// button as the layer's button bit.
#pragma once

#include <X11/Xlib.h>

#include <string>

// One character, the prefix and a second character for a key without one,
// or empty for a key the layer does not pass on.
std::string keyText(XKeyEvent& event);

// 1 left, 2 right, 4 middle; 0 for the wheel and any other button.
int buttonBit(unsigned button);
