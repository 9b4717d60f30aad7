// farbstapel-levels for level authors: packs handed on and added in order,
// levels alike up to column order and colour names, parse faults in words,
// sort, table, the proof file, and check handing on each line as soon as it
// is known.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "levels/commands.h"
#include "levels/level_check.h"
#include "levels/level_pack.h"
#include "levels/level_records.h"
#include "store/level_file.h"
#include "tools/tool_run.h"

namespace {

std::string levelFile(const std::vector<std::string>& levels)
{
    std::string bytes;
    for (const std::string& level : levels)
        bytes += record(level);
    return bytes;
}

std::vector<std::string> records(const std::string& path)
{
    LevelFileContents contents;
    std::string error;
    EXPECT_TRUE(readLevelFile(path, contents, error)) << error;
    std::vector<std::string> texts;
    for (const LevelRecord& r : contents.records)
        texts.push_back(r.text);
    return texts;
}

// A Standard column: its goal and its pieces from the foot up.
std::string column(int goal, const std::string& pieces)
{
    return std::to_string(goal) + std::to_string(pieces.size() - 1) + pieces;
}

const std::string StandardExample = "31212022210000"; // 3 moves
const std::string ExtendedExample = "0121300010300";  // 1 move
const std::string TwoMoves = "31212022200001";        // the first shipped level
const std::string Unsolvable = "21120201";

using Packs = InTempDir;

// pack, then add: into an empty file the same strings in the same order;
// into a file that holds some of them, the new ones in pack order after
// the old records, and the ones there already named.
TEST_F(Packs, RoundTripKeepsTheOrder)
{
    const std::vector<std::string> levels = {StandardExample, ExtendedExample, TwoMoves, Unsolvable};
    writeBytes("mine.dat", levelFile(levels));
    const ToolRun packed = runTool({"pack", "mine.dat", "--output", "four.pack", "--title", "Vier", "--author", "Ann"});
    ASSERT_EQ(packed.status, ExitProven) << packed.err;
    EXPECT_EQ(readBytes("four.pack"),
              "farbstapel pack 1\ntitle: Vier\nauthor: Ann\nlevel: " + StandardExample + "\nlevel: " + ExtendedExample +
                  "\nlevel: " + TwoMoves + "\nlevel: " + Unsolvable + "\n");
    const struct {
        const char* name;
        std::vector<std::string> before;
        std::vector<std::string> after;
        std::string report;
    } cases[] = {
        {"empty file",
         {},
         levels,
         "level 1: added as level 1\nlevel 2: added as level 2\nlevel 3: added as level 3\nlevel 4: added as level "
         "4\n"},
        {"two there already",
         {TwoMoves, "2110021100", StandardExample},
         {TwoMoves, "2110021100", StandardExample, ExtendedExample, Unsolvable},
         "level 1: there already as level 3\nlevel 2: added as level 4\nlevel 3: there already as level 1\nlevel 4: "
         "added as level 5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("theirs.dat", levelFile(c.before));
        const ToolRun added = runTool({"add", "four.pack", "theirs.dat"});
        EXPECT_EQ(added.status, ExitProven) << added.err;
        EXPECT_EQ(added.out, c.report);
        EXPECT_EQ(records("theirs.dat"), c.after);
    }
    std::filesystem::remove("fresh.dat");
    ASSERT_EQ(runTool({"add", "four.pack", "fresh.dat"}).status, ExitProven);
    EXPECT_EQ(records("fresh.dat"), levels);
}

// --from and --to choose the records; titles, the author and lines of other
// forms survive a pack read and written again (sort of a pack keeps them);
// a bad level in a pack is not added and named.
TEST_F(Packs, RangesTitlesAndOtherLines)
{
    writeBytes("mine.dat", levelFile({StandardExample, ExtendedExample, TwoMoves}));
    ASSERT_EQ(runTool({"pack", "mine.dat", "--output", "mid.pack", "--from", "2", "--to", "3"}).status, ExitProven);
    EXPECT_EQ(readBytes("mid.pack"), "farbstapel pack 1\nlevel: " + ExtendedExample + "\nlevel: " + TwoMoves + "\n");
    const ToolRun beyond = runTool({"pack", "mine.dat", "--output", "x.pack", "--from", "2", "--to", "4"});
    EXPECT_EQ(beyond.status, ExitUsage);
    EXPECT_NE(beyond.err.find("holds 3 records: no records 2 to 4 to pack"), std::string::npos) << beyond.err;

    writeBytes("titled.pack",
               "farbstapel pack 1\ntitle: Drei\n# made by hand\nlevel: " + StandardExample +
                   " Der Anfang\nnext-version-field: 7\nlevel: " + TwoMoves + "   Zwei Züge\n");
    LevelPack pack;
    std::string warning, error;
    ASSERT_TRUE(readPack("titled.pack", pack, warning, error)) << error;
    EXPECT_EQ(pack.title, "Drei");
    ASSERT_EQ(pack.levels.size(), 2u);
    EXPECT_EQ(pack.levels[0].title, "Der Anfang");
    EXPECT_EQ(pack.levels[1].title, "Zwei Züge");
    EXPECT_EQ(pack.otherLines, (std::vector<std::string>{"# made by hand", "next-version-field: 7"}));
    ASSERT_EQ(runTool({"sort", "titled.pack", "--output", "sorted.pack"}).status, ExitProven);
    EXPECT_EQ(readBytes("sorted.pack"),
              "farbstapel pack 1\ntitle: Drei\n# made by hand\nnext-version-field: 7\nlevel: " + TwoMoves +
                  " Zwei Züge\nlevel: " + StandardExample + " Der Anfang\n");

    writeBytes("newer.pack", "farbstapel pack 2\nlevel: " + StandardExample + "\nlevel: 3121\n");
    ASSERT_TRUE(readPack("newer.pack", pack, warning, error));
    EXPECT_NE(warning.find("version 2"), std::string::npos);
    const ToolRun added = runTool({"add", "newer.pack", "levels.dat"});
    EXPECT_EQ(added.status, ExitFailed);
    EXPECT_EQ(added.out,
              "level 1: added as level 1\nlevel 2: not added: column 1 has 3 slots, but the text ends "
              "after 1 of them\n");
    EXPECT_NE(added.err.find("version 2"), std::string::npos);

    writeBytes("plain.txt", "31212022210000\n");
    const ToolRun notPack = runTool({"add", "plain.txt", "levels.dat"});
    EXPECT_EQ(notPack.status, ExitUsage);
    EXPECT_NE(notPack.err.find("is no level pack"), std::string::npos);
    EXPECT_EQ(runTool({"pack", "mine.dat"}).status, ExitUsage);
}

using Likeness = InTempDir;

// A level equal to an earlier one up to column order and colour names is
// named beside it, with how it differs; check fails on it, add adds it and
// warns. Levels that differ in a piece, a goal or a height are new.
TEST_F(Likeness, SwappedColumnsRenamedColoursAndBoth)
{
    const std::string base = "3" + column(1, "120") + column(2, "210") + column(0, "1");
    const struct {
        const char* name;
        std::string level;
        std::string said; // empty: new
    } cases[] = {
        {"columns swapped", "3" + column(2, "210") + column(1, "120") + column(0, "1"), "columns 1 and 2 swapped"},
        {"colours exchanged", "3" + column(2, "210") + column(1, "120") + column(0, "2"), "colours 1 and 2 exchanged"},
        {"both", "3" + column(2, "210") + column(0, "2") + column(1, "120"),
         "columns 2 and 3 swapped and colours 1 and 2 exchanged"},
        {"three columns turned", "3" + column(0, "1") + column(1, "120") + column(2, "210"),
         "columns in the order 3 1 2"},
        {"colours renamed round", "3" + column(3, "310") + column(1, "130") + column(0, "3"),
         "colours renamed 1 to 3, 2 to 1"},
        {"a piece elsewhere", "3" + column(1, "210") + column(2, "120") + column(0, "1"), ""},
        {"another goal", "3" + column(2, "120") + column(2, "210") + column(0, "1"), ""},
        {"another height", "3" + column(1, "1200") + column(2, "210") + column(0, "1"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes("two.dat", levelFile({base, c.level}));
        const ToolRun checked = runTool({"check", "two.dat"});
        const std::string second = checked.out.substr(checked.out.find("level 2: "));
        if (c.said.empty()) {
            EXPECT_EQ(second.find("like level"), std::string::npos) << second;
            EXPECT_NE(second.find(", new, "), std::string::npos) << second;
            continue;
        }
        EXPECT_EQ(checked.status, ExitFailed);
        EXPECT_NE(second.find(", like level 1 with " + c.said + ", "), std::string::npos) << second;
        EXPECT_NE(checked.out.find(" 1 alike, "), std::string::npos);

        writeBytes("theirs.dat", levelFile({base}));
        writeBytes("one.pack", "farbstapel pack 1\nlevel: " + c.level + "\n");
        const ToolRun added = runTool({"add", "one.pack", "theirs.dat"});
        EXPECT_EQ(added.status, ExitProven);
        EXPECT_EQ(added.out, "level 1: added as level 2\n");
        EXPECT_EQ(added.err,
                  "farbstapel-levels: warning: level 1, added as level 2, is like level 1 with " + c.said + "\n");
    }
}

// Extended levels: targets rename with the pieces.
TEST_F(Likeness, ExtendedTargetsRenameWithThePieces)
{
    writeBytes("two.dat", levelFile({ExtendedExample, "0121200010200"}));
    const ToolRun checked = runTool({"check", "two.dat"});
    EXPECT_NE(checked.out.find("level 2: Extended, 0121200010200, like level 1 with colours renamed 3 to 2, "),
              std::string::npos)
        << checked.out;
}

// Every parse failure and every text beside its normal form, in words, with
// no parse codes on good lines.
TEST(ParseFaults, EachNamedInWords)
{
    const struct {
        std::string text;
        std::string said;
    } cases[] = {
        {"0",
         "the one character \"0\" holds no level: a level starts with its number of columns, 1 to 8, or with "
         "01 for Extended"},
        {"abc",
         "a level starts with its number of columns, 1 to 8, or with 01 for Extended; this text starts with "
         "\"ab\""},
        {"0213000",
         "a level starts with its number of columns, 1 to 8, or with 01 for Extended; this text starts "
         "with \"02\""},
        {"312", "3 columns need at least 4 digits, the text has 3"},
        {"0121", "2 columns need at least 5 digits, the text has 4"},
        {"3121", "column 1 has 3 slots, but the text ends after 1 of them"},
        {"31212022", "column 2 has 3 slots, but the text ends after 0 of them"},
        {"312120222100", "column 3 has its goal but no slot count"},
        {"01213", "slot 1 of column 1 has its target colour but no piece"},
        {"012130", "column 1 has 2 slots, but the text ends after 1 of them"},
        {"31212022210000x", "character 15, \"x\", is not a digit"},
        {"3121202221x000", "character 11, \"x\", is not a digit"},
        {"312120222100001", "1 character after the last column's last field"},
        {"9" + std::string(24, '0'), "a column count of 9: at most 8 columns fit"},
        {"019" + std::string(24, '0'), "a column count of 9: at most 8 columns fit"},
    };
    for (const auto& c : cases) {
        const ToolRun r = runTool({"solve", c.text});
        EXPECT_EQ(r.status, ExitUsage) << c.text;
        EXPECT_NE(r.err.find("bad level string \"" + c.text + "\": " + c.said), std::string::npos) << c.text << "\n"
                                                                                                   << r.err;
        EXPECT_EQ(r.err.find("parse"), std::string::npos) << r.err;
    }
}

using Ordering = InTempDir;

// sort: by proven fewest moves, equal ones in their order, the unsolvable,
// the unproven and the malformed last, each named.
TEST_F(Ordering, SortsByProvenFewestMoves)
{
    const std::string alsoOne = "31211022220000"; // solved at start: one counted move
    writeBytes("mine.dat", levelFile({StandardExample, Unsolvable, ExtendedExample, "3121", TwoMoves, alsoOne}));
    const ToolRun sorted = runTool({"sort", "mine.dat", "--output", "sorted.dat"});
    EXPECT_EQ(sorted.status, ExitFailed);
    EXPECT_EQ(records("sorted.dat"),
              (std::vector<std::string>{ExtendedExample, alsoOne, TwoMoves, StandardExample, Unsolvable, "3121"}));
    EXPECT_EQ(sorted.err,
              "farbstapel-levels: level 2 put last: unsolvable: every reachable position was searched "
              "(2 states)\n"
              "farbstapel-levels: level 4 put last: malformed: column 1 has 3 slots, but the text ends "
              "after 1 of them\n");
    EXPECT_EQ(runTool({"sort", "mine.dat"}).status, ExitUsage);
}

using Sheet = InTempDir;

// The sheet of five levels, the first thing this process draws: a grid of
// four thumbnails of 300 x 133 a row and a second row, on the window's own
// scale whatever was drawn before.
TEST_F(Sheet, GridOfFiveLevels)
{
    writeBytes("five.dat", levelFile({StandardExample, ExtendedExample, TwoMoves, Unsolvable, StandardExample}));
    const ToolRun drawn =
        runTool({"sheet", "five.dat", "five.png", "--tiles", std::string(FARBSTAPEL_SOURCE_DIR) + "/data"});
    EXPECT_EQ(drawn.status, ExitFailed) << drawn.err; // an unsolvable level and a duplicate
    EXPECT_EQ(drawn.out, "drew 5 levels on five.png\n");
    const std::string png = readBytes("five.png");
    ASSERT_GE(png.size(), 24u);
    const auto word = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24 |
            static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16 |
            static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8 |
            static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
    };
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(word(16), 8u + 4 * 308);
    EXPECT_EQ(word(20), 8u + 2 * (133 + 4 + 20 + 8));
}

using Table = InTempDir;

// table: the heading from --title, the pack's title or the file's name, a
// row with the level string for each level, and no picture linked.
TEST_F(Table, HeadingRowsAndNoPictures)
{
    writeBytes("two.dat", levelFile({StandardExample, ExtendedExample}));
    const ToolRun plain = runTool({"table", "two.dat"});
    EXPECT_EQ(plain.status, ExitProven);
    EXPECT_EQ(plain.out,
              "# two.dat\n\nWritten by `farbstapel-levels table two.dat`. \"Fewest moves\" is the proven "
              "optimum under the game's own move rule and solved test; the level string is what `import` "
              "takes.\n\n| Level | Mode | Columns | Fewest moves | Level string |\n|---:|---|---:|---:|---|\n"
              "| 1 | Standard | 3 | 3 | `31212022210000` |\n| 2 | Extended | 2 | 1 | `0121300010300` |\n");
    writeBytes("two.pack",
               "farbstapel pack 1\ntitle: Zwei für Ann\nlevel: " + StandardExample +
                   " Erst|dann\nlevel: " + ExtendedExample + "\n");
    const ToolRun pack = runTool({"table", "two.pack"});
    EXPECT_EQ(pack.out.substr(0, pack.out.find('\n')), "# Zwei für Ann");
    EXPECT_NE(pack.out.find("| 1 | Erst\\|dann | Standard | 3 | 3 | `31212022210000` |\n| 2 |  | Extended | 2 | 1 | "
                            "`0121300010300` |\n"),
              std::string::npos)
        << pack.out;
    EXPECT_EQ(runTool({"table", "two.pack", "--title", "Anders"}).out.substr(0, 9), "# Anders\n");
    EXPECT_EQ(pack.out.find("!["), std::string::npos);
}

// check --proofs keeps what it proves; table with the file takes the proofs
// from it and solves nothing again, so a budget of one position still shows
// every optimum. Unproven results are not kept.
TEST_F(Table, ProofFileSavesTheSecondSearch)
{
    writeBytes("three.dat", levelFile({StandardExample, Unsolvable, ExtendedExample}));
    ASSERT_EQ(runTool({"check", "three.dat", "--proofs", "proofs.txt"}).status, ExitFailed);
    const std::string proofs = readBytes("proofs.txt");
    EXPECT_EQ(proofs.substr(0, proofs.find('\n')), "farbstapel proofs 1");
    const ToolRun starved = runTool({"table", "three.dat", "--states", "1"});
    EXPECT_NE(starved.out.find("| 1 | Standard | 3 | at least"), std::string::npos) << starved.out;
    const ToolRun table = runTool({"table", "three.dat", "--states", "1", "--proofs", "proofs.txt"});
    EXPECT_NE(table.out.find("| 1 | Standard | 3 | 3 |"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("| 2 | Standard | 2 | unsolvable |"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("| 3 | Extended | 2 | 1 |"), std::string::npos) << table.out;
    EXPECT_EQ(readBytes("proofs.txt"), proofs);

    writeBytes("hard.dat", levelFile({"81511165025224546353361354546524055524150656633310220002240"}));
    runTool({"check", "hard.dat", "--states", "200", "--proofs", "hard.txt"});
    EXPECT_EQ(readBytes("hard.txt"), "");
    writeBytes("bad.txt", "no proofs here\n");
    EXPECT_EQ(runTool({"table", "three.dat", "--proofs", "bad.txt"}).status, ExitUsage);
}

// check hands on each record's finding once it and those before it are
// known: on one thread the easy first record is out before the hard second
// is searched at all; its positions budget, not a clock, ends that search.
TEST(CheckStreams, FirstLineBeforeTheSecondRecordIsProven)
{
    const std::vector<LevelRecord> block = {
        {1, StandardExample, ""},
        {2, "81711114000272222460037335423104744551326575545456067666361500426331034320", ""},
    };
    SolveLimits limits;
    limits.maxStates = 5'000; // record 2 needs about 9000
    limits.maxSeconds = 1e9;
    LevelExaminer examiner(limits, 1);
    std::vector<std::uint64_t> positionsAtTake;
    std::vector<std::string> lines;
    examiner.examine(block, [&](const LevelFinding& f) {
        positionsAtTake.push_back(examiner.progress().positions);
        lines.push_back(describeFinding(f));
    });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("level 1: Standard, 31212022210000, new, fewest moves 3 (", 0), 0u);
    EXPECT_EQ(lines[1].rfind("level 2: Standard, 8171", 0), 0u);
    EXPECT_NE(lines[1].find("not proven"), std::string::npos);
    // Record 1 took a few positions, record 2 its whole budget, after.
    EXPECT_LT(positionsAtTake[0], 100u);
    EXPECT_GE(positionsAtTake[1], 4'000u);

    // On several threads the lines are the same, in record order (the
    // positions counted differ from run to run, not the findings).
    LevelExaminer threaded(limits, 3);
    std::vector<std::string> threadedLines;
    threaded.examine(block, [&](const LevelFinding& f) { threadedLines.push_back(describeFinding(f)); });
    EXPECT_EQ(threadedLines, lines);
}

} // namespace
