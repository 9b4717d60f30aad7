// The seed of the daily level: a fixed hash of the local date, the same on
// every machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The seed for a date written YYYY-MM-DD (years 0001 to 9999, a real day of
// the Gregorian calendar); empty for any other text.
std::optional<std::uint64_t> dailySeed(std::string_view date);
