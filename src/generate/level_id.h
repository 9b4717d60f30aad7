// Level IDs: a short name that gives a made level back on any machine, as
// makeLevel is the same everywhere. Four forms, kind names in any letter
// case, numbers in decimal without leading zeros:
//
//   Mittel-48213                  a tabled kind and its seed
//   Tag-2027-01-03                the daily level of that date
//   Eigene-S4x5+2z12-18-48213     a kind of one's own: mode S (Standard) or
//                                 E (Extended), colours x height + spare
//                                 columns, z the band of fewest moves, seed
//
// An ID names the level its form makes with today's generator; a change
// that would make another level from the same ID needs a new form.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "generate/level_kinds.h"

// A kind of one's own, within the game's limits: one column of each colour,
// filled when solved, spare columns empty, at most MaxColumns in all.
struct CustomKind {
    BoardMode mode = Standard;
    int colours = 4;
    int height = 4;
    int spares = 2;
    int minMoves = 11;
    int maxMoves = 16;
    bool operator==(const CustomKind&) const = default;
};

constexpr int MinCustomColours = 2;
constexpr int MinCustomHeight = 2;
constexpr int MinCustomSpares = 1; // without one no piece can move
constexpr int MaxCustomMoves = 60;
// Positions each try may take to be proven, and the tries of a seed: a
// combination that cannot be made is known after at most their product,
// 360,000 positions; the levels of the largest boards came within 9 tries.
constexpr std::uint64_t CustomProofStates = 30'000;
constexpr int CustomAttempts = 12;

// Every field within its limits and minMoves <= maxMoves.
bool customKindValid(const CustomKind& custom);

// "Eigene-S4x5+2z12-18": the ID without its seed, as the chosen kind keeps it.
std::string customKindName(const CustomKind& custom);

// The generator's kind, named "Eigene": the rest of its recipe (scramble,
// holes, spare heights, budget) follows from the fields.
LevelKind customLevelKind(const CustomKind& custom);

struct LevelId {
    enum Form { Tabled, Daily, Custom } form = Tabled;
    const LevelKind* kind = nullptr; // Tabled: the table's; Daily: the daily level's
    CustomKind custom;               // Custom
    std::string date;                // Daily: YYYY-MM-DD
    std::uint64_t seed = 0;          // the daily seed of the date for Daily
};

// The ID a text holds exactly, or none.
std::optional<LevelId> parseLevelId(std::string_view text);

// The ID's normal form, with the kind names as the table writes them.
std::string formatLevelId(const LevelId& id);

// The IDs of the three forms.
LevelId tabledLevelId(const LevelKind& kind, std::uint64_t seed);
std::optional<LevelId> dailyLevelId(std::string_view date);
LevelId customLevelId(const CustomKind& custom, std::uint64_t seed);

// A chosen kind as the kind file keeps it: a tabled kind's name or a custom
// kind's customKindName, in any letter case; none for anything else.
struct KindName {
    const LevelKind* tabled = nullptr; // none for a custom kind
    CustomKind custom;
};
std::optional<KindName> parseKindName(std::string_view text);
std::string formatKindName(const KindName& kind);

// The ID of the kind's level from seed.
LevelId levelIdOfKind(const KindName& kind, std::uint64_t seed);

// The level the ID names, as makeLevel makes it.
MadeLevel makeLevelOfId(const LevelId& id, unsigned threads, const std::function<bool()>& stop = {});
