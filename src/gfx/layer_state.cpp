// The one layer state and the helpers that keep its queues, below the
// layer's interface and both its forms.
#include "gfx/layer_state.h"

#include <cassert>
#include <chrono>
#include <cmath>

#include "clock/clock.h"

namespace {

LayerState state;

} // namespace

LayerState& layerState()
{
    return state;
}

void queueKey(LayerState& layer, std::string key)
{
    // pollKey's empty text means no key, and the queue's bound is what
    // makes the oldest go.
    assert(!key.empty());
    if (layer.keys.size() >= KeyQueueLength)
        layer.keys.pop_front();
    layer.keys.push_back(std::move(key));
    assert(layer.keys.size() <= KeyQueueLength);
    layer.inputSignal.notify_all();
}

void signalInput(LayerState& layer)
{
    layer.inputCame = true;
    layer.inputSignal.notify_all();
}

bool inputWaiting(const LayerState& layer)
{
    return !layer.open || layer.lost || layer.inputCame || !layer.keys.empty();
}

bool pressQueued(const LayerState& layer)
{
    const MouseState& mouse = layer.mouse;
    // A release that leaves one button held makes a press of it too.
    return !layer.keys.empty() || mouse.latched != 0 || (layer.inputCame && mouse.held != 0);
}

ClipboardReading clipboardText(std::string text)
{
    if (text.size() > ClipboardLimit)
        return {ClipboardAnswer::TooLong, {}};
    return {ClipboardAnswer::Text, std::move(text)};
}

bool restUntil(LayerState& layer, std::unique_lock<std::mutex>& lock, double deadline)
{
    if (deadline == NoDeadline) {
        layer.inputSignal.wait(lock);
        return true;
    }
    const double left = deadline - clockSeconds();
    if (left < 0)
        return false;
    layer.inputSignal.wait_for(lock, std::chrono::microseconds(std::llround(left * 1e6) + 1));
    return true;
}
