// The X11 form's table: what the game thread does for the layer's calls
// while a window is open. It hands its wishes to the refresh thread
// (x11_window.cpp) through the layer state and wakes it, and waits on the
// state's signals for what the thread answers.
#include <chrono>
#include <mutex>
#include <string>
#include <utility>

#include "gfx/layer_form.h"
#include "gfx/layer_state.h"
#include "gfx/x11_window.h"

namespace {

// How long readMouse waits for the thread to read the pointer: a server
// that does not answer leaves the last position.
constexpr std::chrono::milliseconds PointerReadLimit{100};

LayerState& state = layerState();

using Lock = std::lock_guard<std::mutex>;

// Brings the mouse reading up to date when pointer motion has left it
// stale: the refresh thread asks the server.
void readPointerX11()
{
    std::unique_lock<std::mutex> lock(state.mutex);
    if (!state.mouse.stale || state.lost)
        return;
    state.pointerWanted = true;
    lock.unlock();
    wakeX11Window();
    lock.lock();
    state.pointerRead.wait_for(lock, PointerReadLimit, [&] { return !state.pointerWanted || state.lost; });
}

void waitX11(double deadline)
{
    std::unique_lock<std::mutex> lock(state.mutex);
    while (!inputWaiting(state) && restUntil(state, lock, deadline)) {}
}

void offerX11(std::string text)
{
    {
        Lock lock(state.mutex);
        state.clipboard.offered = std::move(text);
        state.clipboard.offerWanted = true;
    }
    wakeX11Window();
}

ClipboardReading readClipboardX11(double deadline)
{
    std::unique_lock<std::mutex> lock(state.mutex);
    ClipboardExchange& clipboard = state.clipboard;
    const std::uint64_t read = ++clipboard.asked;
    clipboard.readWanted = true;
    lock.unlock();
    wakeX11Window();
    lock.lock();
    const auto gone = [] { return !state.open || state.lost; };
    return awaitReading([&] { return !gone() && pressQueued(state); },
                        [&]() -> std::optional<ClipboardReading> {
                            if (gone())
                                return ClipboardReading{};
                            if (clipboard.answered == read)
                                return std::move(clipboard.answer);
                            return std::nullopt;
                        },
                        [&] { return restUntil(state, lock, deadline); });
}

} // namespace

const LayerForm x11Form = {.wake = wakeX11Window,
                           .beforeKey = noAction,
                           .beforeMouse = readPointerX11,
                           .wait = waitX11,
                           .close = closeX11Window,
                           .offer = offerX11,
                           .readClipboard = readClipboardX11};
