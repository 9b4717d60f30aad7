// The two forms of the layer, told apart in this one place. The X11 form
// shows the surface in a window and takes its input from the server; the
// headless form has none and takes the input that tests inject. The game
// thread calls these, without the layer's lock.
#pragma once

#include <string>

struct ClipboardReading;

struct LayerForm {
    void (*wake)();                // the surface changed or a frame ended
    void (*beforeKey)();           // a key is about to be taken
    void (*beforeMouse)();         // the mouse is about to be read
    void (*wait)(double deadline); // waitForInput's rest
    void (*close)();
    void (*offer)(std::string text); // offerClipboard
    ClipboardReading (*readClipboard)(double deadline);
};

inline void noAction() {}

// The form in use while no X11 window is open (headless.cpp).
extern const LayerForm headlessForm;
// The form of an open X11 window (x11_form.cpp).
extern const LayerForm x11Form;

// Drops the headless form's inputs yet to come and empties its clipboard.
void clearScheduledInput();
