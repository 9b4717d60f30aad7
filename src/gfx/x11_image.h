// The X11 form's image of the window: the XImage the scaled surface is
// written into, and how it reaches the server. Through MIT-SHM the image
// lives in a private segment the server reads; a push then stays pending
// until its completion event comes, and the segment is not written before.
// Without MIT-SHM (a remote display, the extension missing or refusing the
// segment) plain XPutImage sends it. Refresh thread only.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <string>
#include <vector>

#include "gfx/pixel_scaling.h"

struct X11Image {
    XImage* ximage = nullptr;
    std::vector<char> plainPixels;
    XShmSegmentInfo shm{};
    bool useShm = false;
    int shmCompletion = -1;
    bool putPending = false; // a shared push the server may still read
};

// Makes the image of width x height pixels, black, through MIT-SHM where it
// works on the display of that name; false when no image could be made.
bool createX11Image(X11Image& image, Display* display, Visual* visual, const std::string& displayName, int width,
                    int height);

// Frees the image and detaches the segment once the server is done with it.
void destroyX11Image(X11Image& image, Display* display);

// Sends the bands of surface rows, each scale rows of the image a surface
// row, width pixels wide.
void pushBands(X11Image& image, Display* display, Window window, GC gc, const std::vector<RowBand>& bands, int scale,
               unsigned width);

// True when event is the completion of the pending push, which it ends.
bool takeCompletion(X11Image& image, const XEvent& event);

// Called by the error handler: true when the error is the server refusing
// the segment an attach is trying, which is then noted and not reported.
bool takeAttachError();
