// Real and virtual clock behind clockSeconds and sleepMs.
#include "clock/clock.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

std::atomic<bool> virtualClock{false};
// Whole microseconds, so that adding up many short pauses gathers no rounding error.
std::atomic<long long> virtualMicros{0};

} // namespace

double clockSeconds()
{
    if (virtualClock)
        return static_cast<double>(virtualMicros.load()) / 1e6;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) / 1e6;
}

void sleepMs(int ms)
{
    if (ms <= 0)
        return;
    if (virtualClock) {
        // Widened before multiplying: as an int the product would overflow from 2147484 ms on.
        virtualMicros += static_cast<long long>(ms) * 1000;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void sleepUntil(double seconds)
{
    if (virtualClock) {
        // Rounding can land just below the goal: 1.0000004 s gives 1000000, which reads back as
        // 1.0, so one more microsecond is added.
        long long micros = std::llround(seconds * 1e6);
        if (static_cast<double>(micros) / 1e6 < seconds)
            ++micros;
        if (micros > virtualMicros)
            virtualMicros = micros;
        return;
    }
    // Reads the clock again after each sleep, as the system time may be changed meanwhile; the
    // extra microsecond makes up for the cut-off fraction.
    for (double now = clockSeconds(); now < seconds; now = clockSeconds())
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>((seconds - now) * 1e6) + 1));
}

void useVirtualClock(double startSeconds)
{
    // Set before the flag, so a thread that sees the virtual clock on also finds its start
    // reading.
    virtualMicros = static_cast<long long>(startSeconds * 1e6);
    virtualClock = true;
}

void useWallClock()
{
    virtualClock = false;
}
