// What the layer's interface and both its forms share: the surface and the
// input state, all guarded by one mutex, and the helpers that keep its
// queues. The game thread draws and reads input through it; the X11
// refresh thread feeds input into it and copies the surface out of it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "gfx/clipboard_reading.h"
#include "gfx/image.h"

constexpr std::size_t KeyQueueLength = 15;

struct MouseState {
    bool present = false; // inside the window and it has the input focus
    int x = 0;
    int y = 0;
    int wheel = 0;
    int held = 0;    // button bits held now
    int latched = 0; // button bits pressed since the last reading
    // Motion was hinted but x and y are older: the X11 form reads the
    // pointer when the game asks for it.
    bool stale = false;
};

// The clipboard as the game thread and the X11 refresh thread pass it on.
struct ClipboardExchange {
    std::string offered;        // the text the window owns the selection with
    bool offerWanted = false;   // the refresh thread is to take the selection
    std::uint64_t asked = 0;    // reads asked for; the last is the one awaited
    bool readWanted = false;    // the refresh thread is to send read number asked
    std::uint64_t answered = 0; // the read that answer belongs to
    ClipboardReading answer;
};

struct LayerState {
    std::mutex mutex;
    bool open = false;
    bool lost = false; // the X11 window is gone behind the layer's back
    Image surface;
    bool locked = false;     // a frame is being drawn; do not show the surface
    bool changed = false;    // drawn into since the window last showed it
    bool frameEnded = false; // unlockScreen since then: show it at once
    std::deque<std::string> keys;
    MouseState mouse;
    int wheelRead = 0;           // the wheel of the last valid reading
    std::uint32_t forgotten = 0; // forgetPresses calls, over every window
    // A button, the wheel, the focus or the pointer crossing the window's
    // edge changed since the last readMouse; pointer motion alone does not
    // count. With a key queued or the window lost it wakes waitForInput.
    bool inputCame = false;
    std::condition_variable inputSignal;
    // The X11 form's answer to a pointer query the game thread waits for.
    bool pointerWanted = false;
    std::condition_variable pointerRead;
    // An answer wakes the game thread through inputSignal.
    ClipboardExchange clipboard;
};

LayerState& layerState();

// Appends a key, never empty, dropping the oldest when the queue is full,
// and wakes a waiting game thread. The caller holds the mutex. Debug
// builds check the key and the queue's bound.
void queueKey(LayerState& layer, std::string key);

// Marks input as come and wakes a waiting game thread. The caller holds the
// mutex.
void signalInput(LayerState& layer);

// True when waitForInput has nothing to wait for. The caller holds the
// mutex.
bool inputWaiting(const LayerState& layer);

// True when a key waits or a button was pressed since the last reading:
// what long work gives way to. The caller holds the mutex.
bool pressQueued(const LayerState& layer);

// The reading for a text the owner gave: TooLong above ClipboardLimit.
ClipboardReading clipboardText(std::string text);

// Rests on inputSignal until it is signalled or clockSeconds() passes
// deadline; false once it has passed. lock holds the layer's mutex.
bool restUntil(LayerState& layer, std::unique_lock<std::mutex>& lock, double deadline);

// The wait of a clipboard read, as both forms make it: input first, so the
// game gives way to the player, then the owner's answer, and while neither
// came a rest that ends false at the deadline.
template <typename InputFirst, typename OwnerAnswer, typename RestOn>
ClipboardReading awaitReading(InputFirst inputFirst, OwnerAnswer ownerAnswer, RestOn restOn)
{
    while (true) {
        if (inputFirst())
            return {ClipboardAnswer::GaveWay, {}};
        if (std::optional<ClipboardReading> given = ownerAnswer())
            return std::move(*given);
        if (!restOn())
            return {};
    }
}
