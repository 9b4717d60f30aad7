// FNV-1a over the date's ten characters, then splitmix64's mixing, so that
// neighbouring dates get unrelated seeds.
#include "generate/daily_seed.h"

#include "generate/scramble.h"

namespace {

// The caller must make sure that from + count lies within the text. On failure value holds only
// the digits read so far.
bool digitsAt(std::string_view text, std::size_t from, std::size_t count, int& value)
{
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

int daysInMonth(int year, int month)
{
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 has a 29 February, 1900 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

std::optional<std::uint64_t> dailySeed(std::string_view date)
{
    int year = 0, month = 0, day = 0;
    // The order of tests matters: the length is checked before any indexing, and the month's range
    // before daysInMonth uses it as an index.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !digitsAt(date, 0, 4, year) ||
        !digitsAt(date, 5, 2, month) || !digitsAt(date, 8, 2, day) || year < 1 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month))
        return std::nullopt;
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char ch : date) {
        // The cast keeps a char from being sign-extended into the upper bits of the hash.
        hash ^= static_cast<unsigned char>(ch);
        hash *= 0x100000001B3ull;
    }
    return LevelRandom(hash).next();
}
