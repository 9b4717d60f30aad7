// Levels made in play: z makes a new level of the kind chosen last, t the
// level of the day, the level chooser's row picks a kind and makes one, the
// new-level panel makes one of any kind and seed, and a pasted level ID
// makes its level. A level made is added to the level file as import adds
// it, with the same lock and duplicate test, and entered, its ID kept
// beside it; one stored already enters the stored copy. Making gives way to
// input as the hint does: a key or a button press ends it, shows nothing and
// is taken next. From about 200 ms on a frame says that a level is being
// made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "generate/level_id.h"
#include "generate/level_kinds.h"
#include "store/level_file.h"

// The kind kept in its file, or "Mittel" when none or an unknown one is: a
// tabled kind or a custom one.
KindName chosenKindName();

// The generator's kind of chosenKindName (the custom kind's is "Eigene").
const LevelKind& chosenKind();

// z in play: a level of the chosen kind from a seed that differs each time;
// each z pressed while it is made queues one more, up to a few, and the
// answer names the levels made.
void makeLevelOfChosenKind();

// The kind becomes the chosen one, kept for later runs, and a level of it is made.
void makeLevelOfKind(const LevelKind& kind);

// What came of making a level.
struct LevelMaking {
    enum Outcome { Entered, GaveWay, NotMade } outcome = NotMade;
    std::string reason; // NotMade: why, in the player's words
    std::string id;     // the ID of the level asked for
    AddedLevel added;   // Entered: where the file holds it
};

// What came of the last level asked for this run, by any of the ways
// above; the answer names it.
const LevelMaking& lastLevelMade();

// The new-level panel: the kind becomes the chosen one, and its level from
// seed (a fresh one when none) is made and entered.
LevelMaking makeLevelOfChoice(const KindName& kind, std::optional<std::uint64_t> seed);

// The level of a pasted ID, made and entered; z pressed meanwhile queues
// more of the chosen kind, as for makeLevelOfChosenKind.
LevelMaking makeAndEnterLevelOfId(const LevelId& id);

// t in play: "Mittel" from the seed of the local date, the same for every
// player. On that level already it only says so, and the attempt goes on.
void makeDailyLevel();

// The daily level of a date (YYYY-MM-DD), made once a run, giving way to
// input as making does, without its frame. None when input cut it short
// (cut is then true) or no level came.
std::optional<std::string> dailyLevelOf(const std::string& date, bool& cut);

// The local date of clockSeconds() as YYYY-MM-DD, so the virtual clock sets it.
std::string localDate();

// The date days before a date written YYYY-MM-DD, in the same form.
std::string dateBefore(const std::string& date, int days);
