// Counted steps, the clock texts and the key hints, written once for every
// screen.
#include "core/game_text.h"

namespace {

// Pads only values below 10 and never cuts longer ones, so 100 hours show as 100:00:00.
std::string twoDigits(std::uint32_t value)
{
    std::string digits = std::to_string(value);
    if (value < 10)
        digits.insert(digits.begin(), '0');
    return digits;
}

} // namespace

std::string stepCount(std::uint64_t count, StepsCase grammaticalCase)
{
    // The count of one is tested first, so both cases share the singular; 0 takes the plural.
    const char* word = count == 1 ? " Schritt" : grammaticalCase == StepsCase::Dative ? " Schritten" : " Schritte";
    return std::to_string(count) + word;
}

std::string formatElapsed(std::uint32_t seconds)
{
    const std::uint32_t rest = seconds % 3600;
    return twoDigits(seconds / 3600) + ":" + twoDigits(rest / 60) + ":" + twoDigits(rest % 60);
}

std::string formatSolveTime(std::uint32_t seconds)
{
    const std::string secondsPart = ":" + twoDigits(seconds % 60);
    if (seconds < 3600)
        return std::to_string(seconds / 60) + secondsPart;
    // For 3725 seconds, 3725 / 60 is 62 whole minutes and 62 % 60 leaves 2, which gives 1:02:05;
    // hours are not padded.
    return std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + secondsPart;
}

std::string keyHintLine(char key, const std::string& does)
{
    return "Taste " + std::string(1, key) + ": " + does;
}
