// The headless form of the layer: no window, input that tests inject now or
// schedule for a clock reading, and waits that move the virtual clock on to
// the next scheduled input instead of resting.
#include "gfx/layer_form.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "clock/clock.h"
#include "gfx/headless.h"
#include "gfx/layer_state.h"

namespace {

LayerState& state = layerState();
// The inputs yet to come, by clock reading; game thread only.
std::multimap<double, std::function<void()>> scheduled;

// What the clipboard holds; game thread only.
struct HeadlessClipboard {
    bool owned = false;
    bool silent = false; // the owner never answers
    std::string text;
};
HeadlessClipboard clipboard;

using Lock = std::lock_guard<std::mutex>;

// Runs the scheduled inputs whose time has come, in order; one may schedule
// another.
void deliverDue()
{
    while (!scheduled.empty() && scheduled.begin()->first <= clockSeconds()) {
        const std::function<void()> inject = std::move(scheduled.begin()->second);
        scheduled.erase(scheduled.begin());
        inject();
    }
}

void waitHeadless(double deadline)
{
    deliverDue();
    {
        Lock lock(state.mutex);
        if (inputWaiting(state))
            return;
    }
    const double next = scheduled.empty() ? NoDeadline : scheduled.begin()->first;
    if (next <= deadline) {
        if (next == NoDeadline)
            return; // nothing will ever come
        sleepUntil(next);
        deliverDue();
    } else {
        sleepUntil(std::nextafter(deadline, NoDeadline));
    }
}

void offerHeadless(std::string text)
{
    clipboard = {true, false, std::move(text)};
}

bool gaveWay()
{
    deliverDue();
    Lock lock(state.mutex);
    return pressQueued(state);
}

// As the X11 form: input first, then the owner's answer, which a silent
// owner gives never; its wait lets the scheduled input come meanwhile.
ClipboardReading readHeadless(double deadline)
{
    // The owner as the read found it: input scheduled meanwhile comes too
    // late for this read.
    const HeadlessClipboard asked = clipboard;
    return awaitReading(
        gaveWay,
        [&]() -> std::optional<ClipboardReading> {
            if (!asked.owned)
                return ClipboardReading{ClipboardAnswer::NoOwner, {}};
            if (!asked.silent)
                return clipboardText(asked.text);
            return std::nullopt;
        },
        [&] {
            if (!scheduled.empty() && scheduled.begin()->first <= deadline) {
                sleepUntil(scheduled.begin()->first);
                return true;
            }
            if (deadline != NoDeadline)
                sleepUntil(std::nextafter(deadline, NoDeadline));
            return false;
        });
}

} // namespace

const LayerForm headlessForm = {.wake = noAction,
                                .beforeKey = deliverDue,
                                .beforeMouse = deliverDue,
                                .wait = waitHeadless,
                                .close = noAction,
                                .offer = offerHeadless,
                                .readClipboard = readHeadless};

void clearScheduledInput()
{
    scheduled.clear();
    clipboard = {};
}

void injectClipboard(const std::optional<std::string>& text)
{
    clipboard = {text.has_value(), false, text.value_or("")};
}

void injectSilentClipboard()
{
    clipboard = {true, true, {}};
}

std::optional<std::string> clipboardContent()
{
    if (!clipboard.owned || clipboard.silent)
        return std::nullopt;
    return clipboard.text;
}

void injectKey(std::string_view key)
{
    Lock lock(state.mutex);
    if (state.open)
        queueKey(state, std::string(key));
}

void injectMouse(int x, int y, int wheel, int buttons)
{
    Lock lock(state.mutex);
    // As in the X11 form, a press shows in the next reading even if a later
    // injection releases it first.
    const int latched = state.mouse.latched | (buttons & ~state.mouse.held);
    state.mouse = MouseState{true, x, y, wheel, buttons, latched, false};
    signalInput(state);
}

void injectMouseAbsent()
{
    Lock lock(state.mutex);
    state.mouse.present = false;
    signalInput(state);
}

void injectAt(double seconds, std::function<void()> inject)
{
    scheduled.emplace(seconds, std::move(inject));
}
