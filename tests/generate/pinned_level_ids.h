// The level IDs whose levels the tests pin, for the generator's, the level
// tool's and the game's tests alike: a change to the generator that gives
// one of them another level fails them all.
#pragma once

struct PinnedLevelId {
    const char* id;
    const char* level; // made by today's generator; another level means a new ID form
};

// One ID of each kind and form; the custom ones from the smallest board to
// the largest of each mode.
constexpr PinnedLevelId PinnedLevelIds[] = {
    {"Leicht-0", "5737830037783333000838000038730"},
    {"Mittel-48213", "442307027437270332440"},
    {"Schwer-18446744073709551615", "683350003553002800333450434884538340"},
    {"Erweitert-2", "015303040300333224664344663226366332440322426030"},
    {"Tag-2024-05-01", "50388006368010186836600131101"},
    {"Tag-2027-01-03", "682000016812185620600251152586"},
    {"Eigene-S2x2+1z1-60-0", "351556160006"},
    {"Eigene-S4x5+2z12-18-7", "684878430100343388444440307477874037300"},
    {"Eigene-E3x4+2z8-12-5", "0153333130303131110101030138888888810103"},
    {"Eigene-S7x10+1z20-30-1",
     "8595555555546494444488420797777772270393333333370696666666647898888888384067635000292222"
     "224250"},
    {"Eigene-E6x8+2z15-25-3",
     "018711405080706010407558877661448578477766114455887865744558877661140507661144558870601"
     "57887766114455887060107010401060440707060506"},
};
