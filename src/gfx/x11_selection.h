// The CLIPBOARD selection of the X11 form, served by the refresh thread:
// owning it with the text the game offered, answering other clients'
// requests, and reading another owner's text for the game thread.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

struct X11Selection {
    Atom clipboard = 0;
    Atom utf8String = 0;
    Atom targets = 0;
    Atom incr = 0;
    Atom property = 0; // where owners put the text for us
    // The last server time an event of the user's carried: the time to
    // take the selection with, as the conventions ask.
    Time lastUserTime = CurrentTime;
    // The read sent and not answered yet, 0 for none.
    std::uint64_t awaited = 0;
};

void initSelection(Display* display, X11Selection& selection);

// Takes up what the game thread asked for since: owning the selection,
// reading it.
void serveClipboardWishes(Display* display, Window window, X11Selection& selection);

// SelectionRequest, SelectionNotify and SelectionClear; false for any other
// event.
bool handleSelectionEvent(Display* display, Window window, X11Selection& selection, XEvent& event);
