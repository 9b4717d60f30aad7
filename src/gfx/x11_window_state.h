// The X11 form's window as the refresh thread keeps it: the connection,
// the window and what is known of the pointer. The window (x11_window.cpp)
// and its event handlers (x11_events.cpp) share it, on that thread only.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "gfx/scale_factor.h"
#include "gfx/x11_image.h"
#include "gfx/x11_selection.h"

// When the surface was last shown, and whether the window needs all of it.
struct Showing {
    std::chrono::steady_clock::time_point lastPush{};
    bool exposed = false;
};

struct PointerPlace {
    bool inside = false;
    int x = -1; // the last known position, in window pixels
    int y = -1;
    // Typed keys reach the window while the pointer is inside it: the focus
    // is on it, or on an ancestor (the root, a frame) or the pointer root,
    // which hand keys to the window under the pointer.
    bool focused = false;
};

// The X connection and everything of the window.
struct WindowState {
    int width = 0; // of the surface
    int height = 0;
    int scale = 1; // the window is width * scale by height * scale
    ScaleSources scaleSources;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::thread thread;
    std::string displayName;

    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    Colormap colormap = 0;
    bool ownColormap = false;
    GC gc = nullptr;
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;
    X11Image image;
    bool lost = false; // the connection broke or the window was destroyed
    Showing shown;
    PointerPlace pointer;
    X11Selection selection;

    int windowWidth() const { return width * scale; }
    int windowHeight() const { return height * scale; }
};

// The one window; used by the refresh thread only, apart from the fields
// the game thread sets before starting it and reads after joining it.
WindowState& x11Window();
