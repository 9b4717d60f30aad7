// The X11 form's image and its way to the server. A shared segment is made
// private (IPC_PRIVATE, mode 0600) and removed as soon as both sides have
// attached it, so it goes away with the process whatever happens; a push
// through it asks for a completion event, and the next push waits for it.
#include "gfx/x11_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <atomic>
#include <bit>
#include <cstring>
#include <string_view>

#include "gfx/graphics_layer_testing.h"

namespace {

std::atomic<bool> plainPutImageForced{false};
std::atomic<bool> sharedMemoryActive{false};

bool attaching = false;     // an XShmAttach is being tried
bool attachRefused = false; // and the server refused it

// True when the server attached the segment.
bool attachSegment(Display* display, XShmSegmentInfo& shm)
{
    attaching = true;
    attachRefused = false;
    const bool sent = XShmAttach(display, &shm);
    XSync(display, False);
    attaching = false;
    return sent && !attachRefused;
}

// A display reached through a local socket: only there does the server see
// our shared-memory segments. "localhost:10" is typically an ssh tunnel.
bool isLocalDisplay(const std::string& name)
{
    std::string_view rest = name;
    if (rest.starts_with("unix:"))
        rest.remove_prefix(4);
    return rest.starts_with(":") || rest.starts_with("/");
}

void setNativeByteOrder(XImage* image)
{
    // Xlib swaps the bytes when the server wants another order.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

bool createSharedImage(X11Image& image, Display* display, Visual* visual, int width, int height)
{
    image.ximage = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &image.shm, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height));
    if (!image.ximage)
        return false;
    const std::size_t bytes = static_cast<std::size_t>(image.ximage->bytes_per_line) * static_cast<std::size_t>(height);
    image.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (image.shm.shmid < 0) {
        XDestroyImage(image.ximage);
        image.ximage = nullptr;
        return false;
    }
    void* address = shmat(image.shm.shmid, nullptr, 0);
    bool attached = address != reinterpret_cast<void*>(-1);
    if (attached) {
        image.shm.shmaddr = image.ximage->data = static_cast<char*>(address);
        image.shm.readOnly = False;
        attached = attachSegment(display, image.shm);
    }
    // Removed now, the segment goes away with the last detach, even if we crash.
    shmctl(image.shm.shmid, IPC_RMID, nullptr);
    if (!attached) {
        if (address != reinterpret_cast<void*>(-1))
            shmdt(address);
        image.ximage->data = nullptr;
        XDestroyImage(image.ximage);
        image.ximage = nullptr;
        return false;
    }
    std::memset(image.ximage->data, 0, bytes);
    image.shmCompletion = XShmGetEventBase(display) + ShmCompletion;
    return true;
}

bool createPlainImage(X11Image& image, Display* display, Visual* visual, int width, int height)
{
    image.ximage = XCreateImage(display, visual, 24, ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 32, 0);
    if (!image.ximage)
        return false;
    image.plainPixels.assign(static_cast<std::size_t>(image.ximage->bytes_per_line) * static_cast<std::size_t>(height),
                             0);
    image.ximage->data = image.plainPixels.data();
    setNativeByteOrder(image.ximage);
    return true;
}

} // namespace

bool createX11Image(X11Image& image, Display* display, Visual* visual, const std::string& displayName, int width,
                    int height)
{
    image.useShm = !plainPutImageForced && XShmQueryExtension(display) && isLocalDisplay(displayName) &&
        createSharedImage(image, display, visual, width, height);
    sharedMemoryActive = image.useShm;
    if (!image.useShm && !createPlainImage(image, display, visual, width, height))
        image.ximage = nullptr;
    return image.ximage != nullptr;
}

void destroyX11Image(X11Image& image, Display* display)
{
    if (!image.ximage)
        return;
    if (image.useShm) {
        // The server has finished every request once XSync returns.
        XSync(display, False);
        XShmDetach(display, &image.shm);
        XSync(display, False);
        shmdt(image.shm.shmaddr);
    }
    image.ximage->data = nullptr;
    XDestroyImage(image.ximage);
    image.ximage = nullptr;
    image.plainPixels = {};
    image.useShm = false;
    sharedMemoryActive = false;
}

void pushBands(X11Image& image, Display* display, Window window, GC gc, const std::vector<RowBand>& bands, int scale,
               unsigned width)
{
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const int top = bands[i].first * scale;
        const unsigned rows = static_cast<unsigned>((bands[i].last - bands[i].first) * scale);
        if (image.useShm) {
            // The server reads the segment in request order, so the last
            // send's completion covers them all.
            const bool last = i + 1 == bands.size();
            XShmPutImage(display, window, gc, image.ximage, 0, top, 0, top, width, rows, last);
            image.putPending = last;
        } else {
            XPutImage(display, window, gc, image.ximage, 0, top, 0, top, width, rows);
        }
    }
}

bool takeCompletion(X11Image& image, const XEvent& event)
{
    if (!image.useShm || event.type != image.shmCompletion)
        return false;
    image.putPending = false;
    return true;
}

bool takeAttachError()
{
    if (!attaching)
        return false;
    attachRefused = true;
    return true;
}

void forcePlainPutImage(bool plain)
{
    plainPutImageForced = plain;
}

bool sharedMemoryInUse()
{
    return sharedMemoryActive;
}
