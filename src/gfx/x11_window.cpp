// X11 form of the layer. One refresh thread owns the display connection and
// makes every Xlib call: it opens the window, turns X events into our key
// queue and mouse reading (x11_events.cpp), and shows the shared surface. It sleeps in poll()
// on the X connection and an eventfd, so input is taken in at once and a
// frame that unlockScreen ends is shown right away. Drawing outside a
// lockScreen bracket, and exposure, are shown at most every 30 ms; with
// nothing to show the thread wakes only for events, so an idle window costs
// next to nothing.
//
// A window gone behind our back ends the refresh thread, not the process:
// the layer is marked lost and the game thread goes on. By default Xlib
// ends the process from inside the failing call, on this thread. When the
// connection breaks (the server ends, another client kills ours), our I/O
// error handler and the display's exit handler (libX11 1.7 and later)
// return instead, after which Xlib drops every further request on that
// display; when another client destroys the window, the errors that name
// it are ignored.
//
// The surface goes to the server through MIT-SHM when the display is local
// and the extension attaches, else through plain XPutImage (x11_image.cpp).
// A shared segment is never written while the server may still read it:
// each push waits for the completion event of the last one. Only the rows that
// changed since the last push are copied and sent. On a HiDPI screen the
// window is the surface's size times a whole scale factor; each push
// enlarges the surface into the image, and pointer positions are divided
// back to surface pixels.
//
// Pointer motion is taken as hints: the server sends one motion event and
// no more until the position is asked for, which happens only when the
// game reads the mouse. So a pointer sweeping over a resting game costs
// the thread one event, and the game thread none.
//
// The clipboard's events and the game thread's wishes for it go to
// x11_selection.cpp, on this thread too.
#include "gfx/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gfx/graphics_layer_testing.h"
#include "gfx/layer_state.h"
#include "gfx/pixel_scaling.h"
#include "gfx/scale_factor.h"
#include "gfx/x11_events.h"
#include "gfx/x11_image.h"
#include "gfx/x11_selection.h"
#include "gfx/x11_window_state.h"

namespace {

constexpr std::chrono::milliseconds RefreshInterval{30};
std::atomic<int> windowScaleInUse{0};
// Set by the game thread before the refresh thread starts, read by that thread.
std::vector<Image> windowIcons;

WindowState win;

// --- Errors ---------------------------------------------------------------

// Xlib's error handlers are process-wide. Ours act on our display only and
// run on the refresh thread there (errors are read by the calls that meet
// them); any other display keeps the handlers it had.
std::atomic<Display*> ownDisplay{nullptr};
XErrorHandler previousErrorHandler = nullptr;
XIOErrorHandler previousIOHandler = nullptr;
int errorHandler(Display* display, XErrorEvent* event)
{
    if (display == ownDisplay.load()) {
        if (takeAttachError())
            return 0;
        // Another client destroyed the window.
        if ((event->error_code == BadWindow || event->error_code == BadDrawable) && event->resourceid == win.window) {
            win.lost = true;
            return 0;
        }
    }
    return previousErrorHandler ? previousErrorHandler(display, event) : 0;
}

// Quiet for our display; the exit handler below then returns too.
int ioErrorHandler(Display* display)
{
    if (display == ownDisplay.load())
        return 0;
    return previousIOHandler ? previousIOHandler(display) : 0;
}

void connectionBroken(Display*, void*)
{
    win.lost = true;
}

void setErrorHandlers()
{
    static std::once_flag set;
    std::call_once(set, [] {
        previousErrorHandler = XSetErrorHandler(errorHandler);
        previousIOHandler = XSetIOErrorHandler(ioErrorHandler);
    });
}

// --- The window -------------------------------------------------------------

// 32-bit pixels 0x00RRGGBB: a 24-bit true-colour visual with those masks,
// stored in 32 bits per pixel.
bool findVisual(XVisualInfo& info)
{
    const int screen = DefaultScreen(win.display);
    if (!XMatchVisualInfo(win.display, screen, 24, TrueColor, &info) || info.red_mask != 0xFF0000 ||
        info.green_mask != 0xFF00 || info.blue_mask != 0xFF)
        return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(win.display, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == 24)
            found = formats[i].bits_per_pixel == 32;
    if (formats)
        XFree(formats);
    return found;
}

void setProperties()
{
    char title[] = "Farbstapel";
    char* titles[] = {title};
    XTextProperty name{};
    XStringListToTextProperty(titles, 1, &name);

    XSizeHints* size = XAllocSizeHints();
    size->flags = PSize | PMinSize | PMaxSize;
    size->width = size->min_width = size->max_width = win.windowWidth();
    size->height = size->min_height = size->max_height = win.windowHeight();

    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint | StateHint;
    hints->input = True;
    hints->initial_state = NormalState;

    char resName[] = "farbstapel";
    char resClass[] = "Farbstapel";
    XClassHint* classHint = XAllocClassHint();
    classHint->res_name = resName;
    classHint->res_class = resClass;

    XSetWMProperties(win.display, win.window, &name, &name, nullptr, 0, size, hints, classHint);
    XFree(name.value);
    XFree(size);
    XFree(hints);
    XFree(classHint);

    const long pid = getpid();
    XChangeProperty(win.display, win.window, XInternAtom(win.display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    win.wmProtocols = XInternAtom(win.display, "WM_PROTOCOLS", False);
    win.wmDeleteWindow = XInternAtom(win.display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(win.display, win.window, &win.wmDeleteWindow, 1);
}

// _NET_WM_ICON: each picture as its width, its height and its pixels, one
// CARDINAL each; Xlib takes format-32 data as longs.
void setIconProperty()
{
    if (windowIcons.empty())
        return;
    std::vector<long> words;
    for (const Image& icon : windowIcons) {
        words.push_back(icon.width);
        words.push_back(icon.height);
        words.insert(words.end(), icon.pixels.begin(), icon.pixels.end());
    }
    XChangeProperty(win.display, win.window, XInternAtom(win.display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(words.data()),
                    static_cast<int>(words.size()));
}

bool createWindow()
{
    XVisualInfo info{};
    if (!findVisual(info))
        return false;
    win.visual = info.visual;
    const ::Window root = RootWindow(win.display, info.screen);
    win.ownColormap = info.visual != DefaultVisual(win.display, info.screen);
    win.colormap = win.ownColormap ? XCreateColormap(win.display, root, win.visual, AllocNone)
                                   : DefaultColormap(win.display, info.screen);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0;
    attributes.border_pixel = 0;
    attributes.colormap = win.colormap;
    attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
        PointerMotionHintMask | EnterWindowMask | LeaveWindowMask | FocusChangeMask | StructureNotifyMask |
        PropertyChangeMask;
    win.window = XCreateWindow(win.display, root, 0, 0, static_cast<unsigned>(win.windowWidth()),
                               static_cast<unsigned>(win.windowHeight()), 0, 24, InputOutput, win.visual,
                               CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    setProperties();
    setIconProperty();
    win.gc = XCreateGC(win.display, win.window, 0, nullptr);
    initSelection(win.display, win.selection);
    if (!createX11Image(win.image, win.display, win.visual, win.displayName, win.windowWidth(), win.windowHeight()))
        return false;
    XMapWindow(win.display, win.window);
    XFlush(win.display);
    return true;
}

void destroyWindow()
{
    destroyX11Image(win.image, win.display);
    if (win.gc)
        XFreeGC(win.display, win.gc);
    if (win.window)
        XDestroyWindow(win.display, win.window);
    if (win.ownColormap)
        XFreeColormap(win.display, win.colormap);
    XCloseDisplay(win.display);
    ownDisplay = nullptr;
    win.display = nullptr;
    win.window = 0;
    win.gc = nullptr;
    win.ownColormap = false;
}

// --- Showing the surface ------------------------------------------------------

// Shows the surface when it is due: at once for a frame that unlockScreen
// ended, else at most every RefreshInterval. Only the rows that differ from
// the last frame shown are copied and sent, the whole window after an
// exposure. Gives the poll timeout in ms until then, or -1 when nothing
// waits to be shown (an event, a completion or a wakeup from the game
// thread ends the wait).
int refreshSurface()
{
    if (win.image.putPending)
        return -1;
    LayerState& layer = layerState();
    const auto now = std::chrono::steady_clock::now();
    std::vector<RowBand> bands;
    {
        std::lock_guard<std::mutex> lock(layer.mutex);
        if (layer.locked || !(layer.changed || win.shown.exposed))
            return -1;
        const auto due = win.shown.lastPush + RefreshInterval;
        if (!layer.frameEnded && now < due)
            return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
        bands = scaleSurface(layer.surface, win.scale, win.image.ximage->data,
                             static_cast<std::size_t>(win.image.ximage->bytes_per_line));
        layer.changed = false;
        layer.frameEnded = false;
    }
    if (win.shown.exposed)
        bands = {{0, win.height}};
    win.shown.exposed = false;
    win.shown.lastPush = now;
    pushBands(win.image, win.display, win.window, win.gc, bands, win.scale, static_cast<unsigned>(win.windowWidth()));
    return -1;
}

void drainWakeups()
{
    std::uint64_t count = 0;
    while (read(win.wakeFd, &count, sizeof count) > 0) {}
}

void refreshLoop()
{
    pollfd fds[2] = {{ConnectionNumber(win.display), POLLIN, 0}, {win.wakeFd, POLLIN, 0}};
    while (!win.stopping && !win.lost) {
        while (!win.lost && XPending(win.display) > 0) {
            XEvent event;
            XNextEvent(win.display, &event);
            if (!takeCompletion(win.image, event))
                handleX11Event(event);
        }
        if (!win.lost) {
            answerPointerQuery();
            serveClipboardWishes(win.display, win.window, win.selection);
        }
        const int timeout = refreshSurface();
        XFlush(win.display);
        // Events read during the flush wait in Xlib's queue, not on the socket.
        if (win.lost || XEventsQueued(win.display, QueuedAlready) > 0)
            continue;
        poll(fds, 2, timeout);
        if (fds[1].revents & POLLIN)
            drainWakeups();
    }
}

// The Xft.dpi resource of the display, when it has one.
std::optional<std::string> xftDpi()
{
    const char* resources = XResourceManagerString(win.display);
    if (!resources)
        return std::nullopt;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    std::optional<std::string> dpi;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = std::string(value.addr);
    XrmDestroyDatabase(database);
    return dpi;
}

void chooseWindowScale()
{
    win.scaleSources.xftDpi = xftDpi();
    const ScaleChoice choice = chooseScale(win.scaleSources);
    for (const std::string& line : choice.warnings)
        std::fprintf(stderr, "%s\n", line.c_str());
    const int screen = DefaultScreen(win.display);
    win.scale = std::min(fitScale(choice.scale, win.width, win.height, DisplayWidth(win.display, screen),
                                  DisplayHeight(win.display, screen)),
                         MaxWindowSide / std::max(win.width, win.height));
    win.scale = std::max(win.scale, 1);
    windowScaleInUse = win.scale;
}

void runWindow(std::promise<bool> opened)
{
    setErrorHandlers();
    win.displayName = XDisplayName(nullptr);
    win.display = XOpenDisplay(nullptr);
    if (!win.display) {
        opened.set_value(false);
        return;
    }
    ownDisplay = win.display;
    XSetIOErrorExitHandler(win.display, connectionBroken, nullptr);
    chooseWindowScale();
    if (!createWindow()) {
        destroyWindow();
        opened.set_value(false);
        return;
    }
    opened.set_value(true);
    refreshLoop();
    if (win.lost) {
        LayerState& layer = layerState();
        std::lock_guard<std::mutex> lock(layer.mutex);
        layer.lost = true;
        layer.mouse.present = false;
        layer.inputSignal.notify_all();
        layer.pointerRead.notify_all();
    }
    destroyWindow();
}

} // namespace

WindowState& x11Window()
{
    return win;
}

bool openX11Window(int width, int height)
{
    win.width = width;
    win.height = height;
    win.scale = 1;
    win.scaleSources = scaleVariables();
    win.stopping = false;
    win.image = {};
    win.lost = false;
    win.shown = {};
    win.pointer = {};
    win.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (win.wakeFd < 0)
        return false;
    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    win.thread = std::thread(runWindow, std::move(opened));
    if (result.get())
        return true;
    win.thread.join();
    close(win.wakeFd);
    win.wakeFd = -1;
    return false;
}

void closeX11Window()
{
    win.stopping = true;
    wakeX11Window();
    win.thread.join();
    close(win.wakeFd);
    win.wakeFd = -1;
    windowScaleInUse = 0;
}

void wakeX11Window()
{
    const std::uint64_t one = 1;
    // Fails only when the counter is full, and then a wakeup is pending anyway.
    [[maybe_unused]] const ssize_t written = write(win.wakeFd, &one, sizeof one);
}

std::string x11DisplayName()
{
    return win.displayName;
}

void setX11WindowIcons(std::vector<Image> icons)
{
    windowIcons = std::move(icons);
}

int windowScale()
{
    return windowScaleInUse;
}
