// The recipes of the shipped levels, easiest first. Each new idea comes in
// on a small board before a larger one asks for it; a few easier levels give
// a breather between the hard ones.
#include "levels/generator.h"

// Holds the table of recipes that the shipped levels are made from, handed out as one shared
// constant list. Each row gives a note, a board mode, a layout text and four numbers. A Standard
// column reads goal:pieces/height, so 1:11/3 has goal 1, two pieces of colour 1 and room for
// three, and a 0 goal asks for no colour. An Extended column reads targets:pieces with one target
// digit per slot, so 0011:3311 leaves its first two slots free of a target. The list's order is
// the order of difficulty, so a row's place carries meaning.
const std::vector<LevelRecipe>& shippedRecipes()
{
    // Every layout is written in its solved state: a Standard column with a goal holds only that
    // colour, and each nonzero Extended target equals the piece at the same place, as in
    // 1020:1323, where 1 and 2 match and the 3s stand over zeros. A new row must keep this and
    // must not list more pieces than the column has slots. The last two numbers stand in rising
    // order in each row and drop back at the breathers, from 14, 16 to 9, 11 for instance. Values
    // are matched to fields by position, so a reordered LevelRecipe changes every row's meaning.
    static const std::vector<LevelRecipe> recipes{
        // Standard: a goal colour under each column; move the top pieces home.
        {"the rule: top piece onto the next free slot", Standard, "1:11/3 2:22/3 0:/1", 3, 0, 2, 3},
        {"a spare column to park in", Standard, "1:111/3 2:222/3 0:/2", 8, 0, 4, 5},
        {"three colours", Standard, "1:111/3 2:222/3 3:333/3 0:/3", 20, 0, 6, 7},
        {"two columns share a goal colour", Standard, "1:111/3 1:11/3 2:222/3 0:/2", 20, 0, 6, 8},
        {"a colour with no goal column", Standard, "1:111/3 2:222/3 0:44/3 0:/1", 20, 0, 6, 7},
        {"a short breather", Standard, "1:11/2 2:22/2 3:33/2 0:/2", 20, 0, 5, 6},
        {"columns of different heights", Standard, "1:1/2 2:2222/5 3:333/4 0:/2", 30, 0, 8, 9},
        {"holes are never filled", Standard, "1:111/4 2:222/4 0:/3", 20, 2, 9, 10},
        // Extended: each slot may name the colour it must end with.
        {"targets per slot", Extended, "12:12 21:21 00:", 10, 0, 4, 5},
        {"stripes of targets", Extended, "111:111 222:222 000:", 30, 0, 7, 8},
        {"four colours, one spare", Standard, "1:111/3 2:222/3 3:333/3 4:444/3 0:/3", 60, 0, 11, 12},
        {"a checkered pattern", Extended, "1212:1212 2121:2121 0000:", 40, 0, 10, 11},
        {"targets high up need pieces below", Extended, "0011:3311 0022:3322 000:", 40, 0, 11, 12},
        {"shared goals and a stray colour", Standard, "1:111/3 1:111/3 2:222/3 0:55/3 0:/1", 60, 0, 9, 10},
        {"a breather with holes", Standard, "1:11/3 2:22/3 3:33/3 0:/2", 30, 3, 7, 9},
        {"a diagonal of targets", Extended, "1230:1234 2301:2341 3012:3412 0000:", 60, 0, 13, 14},
        {"narrow spares", Standard, "1:1111/4 2:2222/4 3:3333/4 0:/1 0:/2", 80, 0, 13, 14},
        {"three colours in stripes", Extended, "111:111 222:222 333:333 000: 00:", 60, 0, 12, 13},
        {"holes and shared goals", Standard, "1:111/4 1:11/3 2:222/4 0:4/3 0:/2", 60, 3, 11, 13},
        {"mixed heights, four colours", Standard, "1:11/2 2:222/3 3:3333/4 4:44444/5 0:/3 0:/1", 80, 0, 14, 16},
        {"a breather", Extended, "1122:1122 2211:2211 0000:", 40, 0, 9, 11},
        {"targets with gaps", Extended, "1020:1323 0201:3231 0000:3 00:", 60, 1, 11, 12},
        {"five colours", Standard, "1:1111/4 2:2222/4 3:3333/4 4:4444/4 5:5555/4 0:/4", 120, 0, 17, 19},
        {"stairs of targets", Extended, "1000:1444 2200:2244 3330:3334 0000: 00:", 80, 0, 13, 14},
        {"strays in every spare", Standard, "1:1111/4 2:2222/4 3:3333/4 0:66/3 0:7/3", 100, 2, 16, 18},
        {"one spare for four colours", Extended, "1234:1234 2341:2341 3412:3412 0000:", 80, 0, 15, 16},
        {"a breather with two spares", Standard, "1:111/3 2:222/3 3:333/3 4:444/3 0:/2 0:/2", 80, 0, 12, 14},
        {"shared goals, tight room", Standard, "1:1111/4 1:111/4 2:2222/4 3:3333/4 0:/2", 120, 0, 15, 16},
        {"four-colour stripes", Extended, "1111:1111 2222:2222 3333:3333 4444:4444 0000: 000:", 150, 0, 19, 21},
        {"holes in a full board", Standard, "1:1111/5 2:2222/5 3:3333/5 4:4444/5 0:/3", 150, 4, 20, 21},
        {"a rotating pattern", Extended, "1234:1234 2341:2341 3412:3412 4123:4123 0000: 0000:", 200, 0, 19, 20},
        {"a breather: two big spares", Standard, "1:11111/5 2:22222/5 3:33333/5 0:/5 0:/5", 120, 0, 15, 17},
        {"five colours, two small spares", Standard,
         "1:11111/5 2:22222/5 3:33333/5 4:44444/5 5:55555/5 0:/2 0:/3", 300, 0, 24, 26},
        {"targets and strays", Extended, "1212:1212 2121:2121 3434:3434 4343:4343 000:5 000:", 200, 0, 20, 23},
        {"every idea at once", Standard, "1:1111/5 1:111/4 2:2222/5 3:3333/5 0:66/3 0:/2", 200, 3, 22, 24},
        {"six colours", Standard,
         "1:1111/4 2:2222/4 3:3333/4 4:4444/4 5:5555/4 6:6666/4 0:/4 0:/2", 300, 0, 26, 28},
        {"a tall rotating pattern", Extended,
         "12345:12345 23451:23451 34512:34512 45123:45123 51234:51234 00000: 0000:", 300, 0, 26, 28},
        {"six colours, narrow spares", Standard,
         "1:11111/5 2:22222/5 3:33333/5 4:44444/5 5:55555/5 6:66666/5 0:/3 0:/3", 400, 0, 29, 31},
        {"a long checkered climb", Extended,
         "123456:123456 234561:234561 345612:345612 456123:456123 561234:561234 612345:612345 000: 000:",
         400, 0, 27, 29},
        {"the last stack", Standard,
         "1:111111/6 2:222222/6 3:333333/6 4:444444/6 5:555555/6 6:666666/6 0:/3 0:/3", 500, 0, 33, 35},
    };
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the reference, and every call returns the same object.
    return recipes;
}
