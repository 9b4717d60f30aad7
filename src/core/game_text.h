// The game's text rules that several screens share: counted steps, the two
// clock texts and the keys that notices name.
#pragma once

#include <cstdint>
#include <string>

// The German case the counted steps stand in: "2 Schritte" as subject or
// object, "in 2 Schritten" after a preposition.
enum class StepsCase { Nominative, Dative };

// The count and the word, singular for exactly one: "1 Schritt", "2 Schritte".
std::string stepCount(std::uint64_t count, StepsCase grammaticalCase = StepsCase::Nominative);

// Hours, minutes and seconds, each of at least two digits, joined by colons:
// 3725 seconds give 01:02:05. The status bar's clock and the solved notice.
std::string formatElapsed(std::uint32_t seconds);

// Whole seconds as m:ss, or h:mm:ss from an hour on.
std::string formatSolveTime(std::uint32_t seconds);

// The keys that notices name; play's key table binds them to their actions.
constexpr char UndoKey = 'u';
constexpr char EditorKey = 'e';

// A notice's line on the key that helps: "Taste u: Zug zurueck".
std::string keyHintLine(char key, const std::string& does);
