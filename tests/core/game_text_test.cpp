// The shared text rules: the counted steps in both cases, and the two clock
// texts at their digit and hour boundaries.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/game_text.h"

namespace {

// Checks the wording of step counts and the two ways of writing a duration, each with a table of
// inputs and exact texts. The tests share no state and need no board. Values sit on both sides of
// each change in form, and the largest ones show that nothing is cut off. Each failure prints its
// input, which tells the table rows apart.
TEST(StepCount, SingularForExactlyOneAndTheDativeAfterAPreposition)
{
    const struct {
        std::uint64_t count;
        StepsCase grammaticalCase;
        const char* text;
    } cases[] = {
        {0, StepsCase::Nominative, "0 Schritte"},
        {1, StepsCase::Nominative, "1 Schritt"},
        {2, StepsCase::Nominative, "2 Schritte"},
        {0, StepsCase::Dative, "0 Schritten"},
        {1, StepsCase::Dative, "1 Schritt"},
        {21, StepsCase::Dative, "21 Schritten"},
        {4294967296u, StepsCase::Nominative, "4294967296 Schritte"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stepCount(c.count, c.grammaticalCase), c.text) << c.count;
}

// Hours are not folded into days and grow past two digits: 90061 is 25 * 3600 + 61, hence
// 25:01:01.
TEST(FormatElapsed, HoursMinutesSecondsOfAtLeastTwoDigits)
{
    const struct {
        std::uint32_t seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},     {60, "00:01:00"},      {3725, "01:02:05"},
        {90061, "25:01:01"}, {359999, "99:59:59"}, {360000, "100:00:00"}, {4294967295u, "1193046:28:15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatElapsed(c.seconds), c.text) << c.seconds;
}

// The leading field is not padded, the ones after it are: 65 gives 1:05, and 3600 adds the hour
// field.
TEST(FormatSolveTime, MinutesAndSecondsThenHoursFromAnHourOn)
{
    const struct {
        std::uint32_t seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},
        {9, "0:09"},
        {65, "1:05"},
        {3599, "59:59"},
        {3600, "1:00:00"},
        {3725, "1:02:05"},
        {4294967295u, "1193046:28:15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatSolveTime(c.seconds), c.text) << c.seconds;
}

} // namespace
