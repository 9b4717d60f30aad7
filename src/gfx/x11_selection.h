// The CLIPBOARD selection of the X11 form, served by the refresh thread:
// owning it with the text the game offered, answering other clients'
// requests, and reading another owner's text for the game thread.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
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
    // After an INCR answer the owner's pieces are taken and deleted until
    // its empty one or this time.
    bool draining = false;
    std::chrono::steady_clock::time_point drainUntil{};
};

void initSelection(Display* display, X11Selection& selection);

// Takes up what the game thread asked for since: owning the selection,
// reading it.
void serveClipboardWishes(Display* display, Window window, X11Selection& selection);

// SelectionRequest, SelectionNotify, SelectionClear and the pieces of a
// refused INCR answer (PropertyNotify); false for any other event.
bool handleSelectionEvent(Display* display, Window window, X11Selection& selection, XEvent& event);
