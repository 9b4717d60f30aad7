// The CLIPBOARD selection on the refresh thread. As owner the window
// answers TARGETS, UTF8_STRING and STRING with the text the game offered,
// written whole into the requestor's property (a level string is far below
// any request size limit). As reader it asks for UTF8_STRING, and for
// STRING when the owner refuses that, and takes at most ClipboardLimit
// bytes: a longer text, or one sent in pieces (INCR), is refused unread;
// the pieces of one are taken and deleted as they come, so that none is
// left on the window.
// Only the last read asked for is awaited: the game thread has given up
// the ones before, and an answer that comes late for one of them is the
// clipboard's text all the same.
#include "gfx/x11_selection.h"

#include <X11/Xatom.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "gfx/layer_state.h"

namespace {

using Lock = std::lock_guard<std::mutex>;

// Longer than an owner that still sends takes between two pieces.
constexpr auto DrainWait = std::chrono::seconds(2);

void answer(std::uint64_t read, ClipboardReading reading)
{
    LayerState& layer = layerState();
    Lock lock(layer.mutex);
    layer.clipboard.answered = read;
    layer.clipboard.answer = std::move(reading);
    layer.inputSignal.notify_all();
}

void sendRead(Display* display, Window window, X11Selection& selection, std::uint64_t read, Atom target)
{
    // A piece of a transfer given up must not pass for this answer.
    if (std::exchange(selection.draining, false))
        XDeleteProperty(display, window, selection.property);
    selection.awaited = read;
    XConvertSelection(display, selection.clipboard, target, selection.property, window, selection.lastUserTime);
}

// The text the owner put into our property, deleted as it is read.
ClipboardReading takeProperty(Display* display, Window window, X11Selection& selection)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // One byte more than the limit, so that a longer text shows.
    const long words = static_cast<long>(ClipboardLimit / 4 + 1);
    const int status = XGetWindowProperty(display, window, selection.property, 0, words, True, AnyPropertyType, &type,
                                          &format, &items, &after, &data);
    ClipboardReading reading{ClipboardAnswer::NotText, {}};
    if (status == Success && type == selection.incr) {
        reading.answer = ClipboardAnswer::TooLong;
        selection.draining = true;
        selection.drainUntil = std::chrono::steady_clock::now() + DrainWait;
    } else if (status == Success && (type == selection.utf8String || type == XA_STRING) && format == 8)
        reading = after > 0 ? ClipboardReading{ClipboardAnswer::TooLong, {}}
                            : clipboardText(std::string(reinterpret_cast<const char*>(data), items));
    if (data)
        XFree(data);
    // Deleting the INCR answer asks for its first piece; one that sent more
    // than was read gets no more.
    XDeleteProperty(display, window, selection.property);
    return reading;
}

// A piece of a refused INCR answer, deleted unread; the empty one ends the
// transfer, and so does the wait's end.
void drainPiece(Display* display, Window window, X11Selection& selection, const XPropertyEvent& event)
{
    if (!selection.draining || event.atom != selection.property || event.state != PropertyNewValue)
        return;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, selection.property, 0, 0, False, AnyPropertyType, &type,
                                          &format, &items, &after, &data);
    if (data)
        XFree(data);
    XDeleteProperty(display, window, selection.property);
    if (status != Success || after == 0 || std::chrono::steady_clock::now() >= selection.drainUntil)
        selection.draining = false;
}

void readAnswered(Display* display, Window window, X11Selection& selection, const XSelectionEvent& event)
{
    if (selection.awaited == 0 || event.selection != selection.clipboard)
        return;
    const std::uint64_t read = selection.awaited;
    selection.awaited = 0;
    if (event.property != None) {
        answer(read, takeProperty(display, window, selection));
        return;
    }
    if (event.target == selection.utf8String) {
        sendRead(display, window, selection, read, XA_STRING);
        return;
    }
    answer(read, {ClipboardAnswer::NotText, {}});
}

// Writes what the request asks for into the requestor's property; the
// property written, None for a request refused.
Atom fillRequest(Display* display, const X11Selection& selection, const XSelectionRequestEvent& request)
{
    if (request.selection != selection.clipboard)
        return None;
    // Clients from before the conventions name no property: the target's.
    const Atom property = request.property != None ? request.property : request.target;
    if (request.target == selection.targets) {
        const Atom offered[] = {selection.targets, selection.utf8String, XA_STRING};
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 3);
        return property;
    }
    if (request.target != selection.utf8String && request.target != XA_STRING)
        return None;
    std::string text;
    {
        LayerState& layer = layerState();
        Lock lock(layer.mutex);
        text = layer.clipboard.offered;
    }
    // The game offers level strings, plain ASCII, which both types hold.
    XChangeProperty(display, request.requestor, property, request.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    return property;
}

void answerRequest(Display* display, const X11Selection& selection, const XSelectionRequestEvent& request)
{
    XEvent event{};
    XSelectionEvent& reply = event.xselection;
    reply.type = SelectionNotify;
    reply.display = display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = fillRequest(display, selection, request);
    XSendEvent(display, request.requestor, False, NoEventMask, &event);
}

} // namespace

void initSelection(Display* display, X11Selection& selection)
{
    selection = {};
    selection.clipboard = XInternAtom(display, "CLIPBOARD", False);
    selection.utf8String = XInternAtom(display, "UTF8_STRING", False);
    selection.targets = XInternAtom(display, "TARGETS", False);
    selection.incr = XInternAtom(display, "INCR", False);
    selection.property = XInternAtom(display, "FARBSTAPEL_CLIPBOARD", False);
}

void serveClipboardWishes(Display* display, Window window, X11Selection& selection)
{
    bool offer = false;
    std::uint64_t read = 0;
    {
        LayerState& layer = layerState();
        Lock lock(layer.mutex);
        offer = std::exchange(layer.clipboard.offerWanted, false);
        if (std::exchange(layer.clipboard.readWanted, false))
            read = layer.clipboard.asked;
    }
    if (offer)
        XSetSelectionOwner(display, selection.clipboard, window, selection.lastUserTime);
    if (read == 0)
        return;
    if (XGetSelectionOwner(display, selection.clipboard) == None)
        answer(read, {ClipboardAnswer::NoOwner, {}});
    else
        sendRead(display, window, selection, read, selection.utf8String);
}

bool handleSelectionEvent(Display* display, Window window, X11Selection& selection, XEvent& event)
{
    switch (event.type) {
    case SelectionRequest:
        answerRequest(display, selection, event.xselectionrequest);
        return true;
    case SelectionNotify:
        readAnswered(display, window, selection, event.xselection);
        return true;
    case SelectionClear:
        // Another client owns it now; the offered text is no longer asked for.
        return true;
    case PropertyNotify:
        drainPiece(display, window, selection, event.xproperty);
        return event.xproperty.atom == selection.property;
    default:
        return false;
    }
}
