// The X11 form's event handlers. Each X event type the window asks for has
// a small handler of its own, found through a table indexed by the type;
// the clipboard's events go to x11_selection.cpp first. Handlers that touch
// the key queue or the mouse reading take the layer's mutex for that; the
// window's own fields belong to the refresh thread alone.
#include "gfx/x11_events.h"

#include <array>
#include <mutex>
#include <string>
#include <utility>

#include "gfx/key_names.h"
#include "gfx/layer_state.h"
#include "gfx/x11_keys.h"
#include "gfx/x11_window_state.h"

namespace {

WindowState& win = x11Window();

using Lock = std::lock_guard<std::mutex>;

// x and y in window pixels; the reading keeps surface pixels. Called with
// the layer's mutex held.
void setPointer(MouseState& mouse, int x, int y)
{
    win.pointer.x = x;
    win.pointer.y = y;
    mouse.present = win.pointer.inside && win.pointer.focused && x >= 0 && y >= 0 && x < win.windowWidth() &&
        y < win.windowHeight();
    mouse.x = mouse.present ? x / win.scale : x;
    mouse.y = mouse.present ? y / win.scale : y;
}

// A fresh position from the server; it also lets the next motion hint come.
void queryPointer(::Window& root, int& x, int& y, bool& sameScreen)
{
    ::Window child = 0;
    int rootX = 0, rootY = 0;
    unsigned mask = 0;
    x = y = -1;
    sameScreen = XQueryPointer(win.display, win.window, &root, &child, &rootX, &rootY, &x, &y, &mask);
}

// The pointer and the focus as they are when the window first shows; the
// crossing and focus events keep them from then on.
void readPointerAndFocus(LayerState& layer)
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(win.display, &focus, &revert);
    ::Window root = 0;
    int x = -1, y = -1;
    bool sameScreen = false;
    queryPointer(root, x, y, sameScreen);
    win.pointer.inside = sameScreen && x >= 0 && y >= 0 && x < win.windowWidth() && y < win.windowHeight();
    win.pointer.focused = focus == win.window || focus == PointerRoot || focus == root;
    Lock lock(layer.mutex);
    setPointer(layer.mouse, x, y);
    layer.mouse.stale = false;
    signalInput(layer);
}

// --- The window -------------------------------------------------------------

void onExpose(XEvent& event)
{
    if (event.xexpose.count == 0)
        win.shown.exposed = true;
}

void onMap(XEvent&)
{
    win.shown.exposed = true;
    readPointerAndFocus(layerState());
}

void onDestroy(XEvent& event)
{
    if (event.xdestroywindow.window == win.window)
        win.lost = true;
}

void onMapping(XEvent& event)
{
    if (event.xmapping.request != MappingPointer)
        XRefreshKeyboardMapping(&event.xmapping);
}

// --- Keys -------------------------------------------------------------------

void onKeyPress(XEvent& event)
{
    win.selection.lastUserTime = event.xkey.time;
    std::string key = keyText(event.xkey);
    if (key.empty())
        return;
    LayerState& layer = layerState();
    Lock lock(layer.mutex);
    queueKey(layer, std::move(key));
}

// The window manager's close request comes as a key.
void onClientMessage(XEvent& event)
{
    if (event.xclient.message_type != win.wmProtocols || event.xclient.format != 32 ||
        static_cast<Atom>(event.xclient.data.l[0]) != win.wmDeleteWindow)
        return;
    LayerState& layer = layerState();
    Lock lock(layer.mutex);
    queueKey(layer, {NamedKeyPrefix, CloseKey});
}

// --- The mouse --------------------------------------------------------------

// A wheel notch comes as a press of button 4 or 5.
void onButton(XEvent& event)
{
    const bool press = event.type == ButtonPress;
    if (press)
        win.selection.lastUserTime = event.xbutton.time;
    LayerState& layer = layerState();
    Lock lock(layer.mutex);
    MouseState& mouse = layer.mouse;
    const int bit = buttonBit(event.xbutton.button);
    if (press) {
        if (event.xbutton.button == Button4)
            ++mouse.wheel;
        else if (event.xbutton.button == Button5)
            --mouse.wheel;
        mouse.held |= bit;
        mouse.latched |= bit;
    } else {
        mouse.held &= ~bit;
    }
    // A button event carries the position and lets the next hint come.
    setPointer(mouse, event.xbutton.x, event.xbutton.y);
    mouse.stale = false;
    signalInput(layer);
}

// Where the motion began; readMouse asks where it went.
void onMotion(XEvent& event)
{
    LayerState& layer = layerState();
    Lock lock(layer.mutex);
    setPointer(layer.mouse, event.xmotion.x, event.xmotion.y);
    layer.mouse.stale = true;
}

void onCrossing(XEvent& event)
{
    LayerState& layer = layerState();
    Lock lock(layer.mutex);
    if (event.xcrossing.detail != NotifyInferior)
        win.pointer.inside = event.type == EnterNotify;
    // True when the window is the focus or lies inside it: the server's
    // word, which also covers a focus on the pointer root.
    win.pointer.focused = event.xcrossing.focus;
    setPointer(layer.mouse, event.xcrossing.x, event.xcrossing.y);
    layer.mouse.stale = true;
    signalInput(layer);
}

void onFocus(XEvent& event)
{
    LayerState& layer = layerState();
    Lock lock(layer.mutex);
    // To an ancestor, keys still come here while the pointer is inside;
    // not so while another client grabs the keyboard.
    win.pointer.focused = event.type == FocusIn ||
        (event.xfocus.mode != NotifyGrab &&
         (event.xfocus.detail == NotifyAncestor || event.xfocus.detail == NotifyInferior));
    setPointer(layer.mouse, win.pointer.x, win.pointer.y);
    signalInput(layer);
}

using Handler = void (*)(XEvent&);

// The handler of each event type the window asks for, by type.
constexpr std::array<Handler, LASTEvent> Handlers = [] {
    const std::pair<int, Handler> handled[] = {
        {Expose, onExpose},         {MapNotify, onMap},        {DestroyNotify, onDestroy},
        {MappingNotify, onMapping}, {KeyPress, onKeyPress},    {ClientMessage, onClientMessage},
        {ButtonPress, onButton},    {ButtonRelease, onButton}, {MotionNotify, onMotion},
        {EnterNotify, onCrossing},  {LeaveNotify, onCrossing}, {FocusIn, onFocus},
        {FocusOut, onFocus},
    };
    std::array<Handler, LASTEvent> table{};
    for (const auto& [type, handler] : handled)
        table[type] = handler;
    return table;
}();

} // namespace

void handleX11Event(XEvent& event)
{
    if (handleSelectionEvent(win.display, win.window, win.selection, event))
        return;
    if (event.type >= 0 && event.type < LASTEvent && Handlers[event.type])
        Handlers[event.type](event);
}

void answerPointerQuery()
{
    LayerState& layer = layerState();
    {
        Lock lock(layer.mutex);
        if (!layer.pointerWanted)
            return;
    }
    ::Window root = 0;
    int x = -1, y = -1;
    bool sameScreen = false;
    queryPointer(root, x, y, sameScreen);
    Lock lock(layer.mutex);
    if (sameScreen)
        setPointer(layer.mouse, x, y);
    layer.mouse.stale = false;
    layer.pointerWanted = false;
    layer.pointerRead.notify_all();
}
