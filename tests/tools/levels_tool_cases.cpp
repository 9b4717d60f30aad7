// farbstapel-levels as a command: reading level files like the game does,
// check and table reports, solve output, argument errors, and the generator.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/level_string.h"
#include "core/moves.h"
#include "generate/daily_seed.h"
#include "generate/level_kinds.h"
#include "generate/pinned_level_ids.h"
#include "levels/commands.h"
#include "levels/generator.h"
#include "levels/level_records.h"
#include "store/level_file.h"
#include "tools/tool_run.h"

namespace {

using LevelFileReading = InTempDir;

// The tools' reader must hand parseLevelString exactly what loadLevel does.
TEST_F(LevelFileReading, TrimsEveryRecordLikeTheGame)
{
    // Four whole records and 100 bytes of a fifth. They cover leading spaces, a filler of zero
    // bytes instead of spaces, a blank record, and digits that follow spaces. The 100 fives must
    // end up in trailingBytes and not become a fifth record.
    const std::string bytes = record("   31212022210000") + record("0121300010300", '\0') + record("") +
        record("  4112131000000001") + std::string(100, '5');
    // The name matters: loadLevel below takes no path, only the level number in gameState, so the
    // file must be the one the game itself opens.
    writeBytes("levels.dat", bytes);
    LevelFileContents contents;
    std::string error;
    ASSERT_TRUE(readLevelFile("levels.dat", contents, error)) << error;
    ASSERT_EQ(contents.records.size(), 4u);
    EXPECT_EQ(contents.trailingBytes, 100u);
    EXPECT_EQ(contents.records[0].text, "31212022210000");
    EXPECT_EQ(contents.records[1].text, "0121300010300");
    // A blank record keeps its place with an empty text. Dropping it would shift the numbers of
    // the records after it.
    EXPECT_EQ(contents.records[2].text, "");
    // Both sides go through the one global board: loadLevel fills it from the file, and
    // parseLevelString then fills it from the tool's text. The game's result therefore has to be
    // formatted and kept before the second parse replaces it.
    for (const LevelRecord& r : contents.records) {
        gameState.currentLevel = r.number;
        loadLevel();
        const LevelString byGame = formatLevelString();
        parseLevelString(r.text);
        EXPECT_EQ(formatLevelString(), byGame) << "record " << r.number;
    }
}

TEST_F(LevelFileReading, MissingFileIsAnError)
{
    LevelFileContents contents;
    std::string error;
    EXPECT_FALSE(readLevelFile("nothing.dat", contents, error));
    // The message must carry the path, as a caller prints it without further context.
    EXPECT_NE(error.find("nothing.dat"), std::string::npos);
}

using CheckCommand = InTempDir;

TEST_F(CheckCommand, ReportsEveryKindOfRecord)
{
    // Seven records, one for each finding. In the summary the 4 proven are levels 1, 2, 5 and 7: a
    // duplicate counts with the result of its first, and a level solved at the start counts as
    // proven too. Level 4 is counted as unsolvable instead, and 3 and 6 as malformed, so 4 + 1 + 2
    // gives the 7 levels.
    writeBytes("mixed.dat",
               record("31212022210000") + record("31212022210000") + record("100") + record("21120201") +
                   record("31211022220000") + record("31212022210000x") + record("0121300010300"));
    const ToolRun r = runTool({"check", "mixed.dat"});
    EXPECT_EQ(r.status, ExitFailed);
    // Lines that stop at "(" leave the search figures after it open. The duplicate's line ends
    // right after its move count, which shows that it carries no search figures of its own.
    const std::string expected[] = {
        "level 1: Standard, 31212022210000, new, fewest moves 3 (",
        "level 2: Standard, 31212022210000, duplicate of level 1, fewest moves 3\n",
        "level 3: Standard, 100, malformed: column 1 has 1 slot, but the text ends after 0 of them\n",
        "level 4: Standard, 21120201, new, unsolvable: every reachable position was searched",
        "level 5: Standard, 31211022220000, new, solved at start, fewest moves 1 (",
        "level 6: Standard, 31212022210000x, malformed: character 15, \"x\", is not a digit\n",
        "level 7: Extended, 0121300010300, new, fewest moves 1 (",
        "summary: 7 levels, 4 proven, 2 malformed, 1 duplicates, 0 alike, 1 unsolvable, 0 not proven, 1 solved at "
        "start\n",
    };
    for (const std::string& line : expected)
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\nin:\n" << r.out;
}

TEST_F(CheckCommand, GoodFilePasses)
{
    // The counterpart of the mixed file: two different, solvable, proven levels are what it takes
    // for check to return ExitProven.
    writeBytes("good.dat", record("31212022210000") + record("0121300010300"));
    const ToolRun r = runTool({"check", "good.dat"});
    EXPECT_EQ(r.status, ExitProven) << r.out;
    EXPECT_NE(r.out.find("summary: 2 levels, 2 proven, 0 malformed"), std::string::npos) << r.out;
}

TEST_F(CheckCommand, PartialRecordEmptyFileAndBudgetFail)
{
    // Three files without a malformed record that must fail all the same: leftover bytes, no
    // records at all, and a level whose proof does not fit the budget.
    writeBytes("tail.dat", record("31212022210000") + "12");
    const ToolRun tail = runTool({"check", "tail.dat"});
    EXPECT_EQ(tail.status, ExitFailed);
    EXPECT_NE(tail.out.find("trailing 2 bytes"), std::string::npos) << tail.out;

    writeBytes("empty.dat", "");
    const ToolRun empty = runTool({"check", "empty.dat"});
    EXPECT_EQ(empty.status, ExitFailed);
    EXPECT_NE(empty.out.find("no levels"), std::string::npos);

    // This level has a proven optimum of 34 moves, as the solve test below shows, but 200
    // positions are too few to prove it. Running out of budget has to count as a failure, not as a
    // pass with a gap.
    writeBytes("big.dat", record("81511165025224546353361354546524055524150656633310220002240"));
    const ToolRun big = runTool({"check", "big.dat", "--states", "200"});
    EXPECT_EQ(big.status, ExitFailed);
    EXPECT_NE(big.out.find("not proven: "), std::string::npos) << big.out;
    EXPECT_NE(big.out.find("1 not proven"), std::string::npos) << big.out;
}

// A partial record at the end is named as such, not counted as malformed,
// and still fails the file.
TEST_F(CheckCommand, PartialRecordIsReportedAsSuch)
{
    writeBytes("tail.dat", record("31212022210000") + record("0121300010300") + "12");
    const ToolRun r = runTool({"check", "tail.dat"});
    EXPECT_EQ(r.status, ExitFailed);
    // The two lines are matched as one string, so the note on the trailing bytes must stand
    // directly before the summary, and the summary must end with the partial record while
    // malformed stays 0.
    EXPECT_NE(r.out.find("trailing 2 bytes: a partial record the game does not count\n"
                         "summary: 2 levels, 2 proven, 0 malformed, 0 duplicates, 0 alike, 0 unsolvable, 0 not proven, "
                         "0 solved at start, 1 partial record\n"),
              std::string::npos)
        << r.out;
}

// check and table read a block of records at a time: a duplicate many
// blocks after its first still names it, and a file too large to report
// on is refused at once with status 2, whatever its holes.
TEST_F(CheckCommand, LongFilesAreReadInBlocks)
{
    // With blocks of RecordsPerBlock records this is the fifth record of the fourth block, so the
    // first copy of the level is long out of the block being read when its duplicate turns up.
    const std::uint32_t last = 3 * RecordsPerBlock + 5;
    {
        // The inner scope closes the stream, and with it flushes the second record, before the
        // tool opens the file.
        std::ofstream file("long.dat", std::ios::binary);
        file << record("31212022210000");
        // Record n starts at byte (n - 1) * 255. Seeking past the end leaves a gap that reads as
        // zero bytes, so the records between the two levels exist but hold no level. The offset is
        // widened to streamoff before the multiplication.
        file.seekp(std::streamoff{last - 1} * 255);
        file << record("31212022210000");
    }
    const ToolRun r = runTool({"check", "long.dat"});
    EXPECT_EQ(r.status, ExitFailed);
    EXPECT_NE(r.out.find("level " + std::to_string(last) +
                         ": Standard, 31212022210000, duplicate of level 1, fewest moves 3\n"),
              std::string::npos);
    // Only the first and last records hold a level, and both count as proven; the last - 2 records
    // of the gap are malformed.
    EXPECT_NE(r.out.find("summary: " + std::to_string(last) + " levels, 2 proven, " + std::to_string(last - 2) +
                         " malformed, 1 duplicates"),
              std::string::npos);
    const ToolRun table = runTool({"table", "long.dat"});
    EXPECT_EQ(table.status, ExitFailed);
    EXPECT_NE(table.out.find("| " + std::to_string(last) + " | Standard | 3 | duplicate of 1 | `31212022210000` |\n"),
              std::string::npos);
    // One line for each record, malformed ones included, plus six above them: the heading, a blank
    // line, the explanation, a blank line, the column titles and the rule under them.
    EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), last + 6);

    // Growing the file to 4 GiB adds only a hole. 4294967296 / 255 gives 16843009 whole records
    // and one byte over, which is the count in the message. Standard output must stay empty: the
    // refusal comes before the first line of a report.
    ASSERT_EQ(::truncate("long.dat", std::int64_t{4} << 30), 0);
    for (const char* command : {"check", "table"}) {
        const ToolRun huge = runTool({command, "long.dat"});
        EXPECT_EQ(huge.status, ExitUsage);
        EXPECT_EQ(huge.out, "");
        EXPECT_EQ(huge.err,
                  "farbstapel-levels: long.dat holds 16843009 records, more than the 1048576 a report "
                  "covers\n");
    }
}

TEST_F(CheckCommand, TableListsTheLevels)
{
    writeBytes("good.dat", record("31212022210000") + record("0121300010300"));
    const ToolRun r = runTool({"table", "good.dat"});
    EXPECT_EQ(r.status, ExitProven);
    // rfind with position 0 can match only at the start, so this asks that the output begins with
    // the heading, not merely that it contains it.
    EXPECT_EQ(r.out.rfind("# good.dat\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("| Level | Mode | Columns | Fewest moves | Level string |\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| 1 | Standard | 3 | 3 | `31212022210000` |\n| 2 | Extended | 2 | 1 | `0121300010300` |\n"),
              std::string::npos)
        << r.out;
    // No picture is linked that the table does not draw.
    EXPECT_EQ(r.out.find("!["), std::string::npos) << r.out;
}

TEST(SolveCommand, ReportsEachOutcome)
{
    // The columns hold 1 2, then 2 1, then nothing, each from the foot up, with goals 1, 2 and 0.
    // Move 1-3 parks the 2, 2-1 puts the 1 on its own colour, and 3-2 brings the 2 home: three
    // moves.
    const ToolRun proven = runTool({"solve", "31212022210000"});
    EXPECT_EQ(proven.status, ExitProven);
    EXPECT_NE(proven.out.find("fewest moves: 3 (proven)\nmoves: 1-3 2-1 3-2\n"), std::string::npos) << proven.out;

    // Column 1 wants colour 1 but has a 2 at its foot and one free slot; column 2 has a single
    // slot, filled with a 1. The 1 can go onto the 2 and back again, and nothing else can move, so
    // the search ends after two positions with a proof that there is no solution.
    const ToolRun hopeless = runTool({"solve", "21120201"});
    EXPECT_EQ(hopeless.status, ExitFailed);
    EXPECT_NE(hopeless.out.find("unsolvable: "), std::string::npos) << hopeless.out;

    // Both coloured columns already hold only their goal colour, yet the fewest moves are 1 and
    // not 0. The separate note is what tells such a level from one that really needs a move.
    const ToolRun solved = runTool({"solve", "31211022220000"});
    EXPECT_NE(solved.out.find("solved at start"), std::string::npos) << solved.out;
    EXPECT_NE(solved.out.find("fewest moves: 1 (proven)"), std::string::npos) << solved.out;

    // The same reason whether the first phases run before the proof or
    // beside it. Level 39 takes far more positions than 300 and the 64 each
    // thread may go past the budget.
    for (const char* threads : {"1", "16"}) {
        const ToolRun limited = runTool({"solve",
                                         "0185112233435260522334452621153342506010205445565152635555661124344656611213"
                                         "3445520603012040600",
                                         "--states", "300", "--threads", threads});
        EXPECT_EQ(limited.status, ExitFailed) << threads;
        EXPECT_NE(limited.out.find("NOT PROVEN: state budget of 300 reached"), std::string::npos)
            << threads << " threads: " << limited.out;
        // A search that was cut short still has to report what it did prove, the lower bound.
        EXPECT_NE(limited.out.find("proven lower bound: "), std::string::npos) << limited.out;
    }

    // The proof takes seconds in a sanitizer build: no deadline to run out.
    const ToolRun threaded = runTool({"solve", "81511165025224546353361354546524055524150656633310220002240",
                                      "--threads", "3", "--seconds", "1000000000"});
    EXPECT_EQ(threaded.status, ExitProven);
    // The optimum is a property of the level, so it must be 34 whatever the number of threads.
    EXPECT_NE(threaded.out.find("fewest moves: 34 (proven)"), std::string::npos) << threaded.out;
}

// One faulty command line and a piece of the message it must give. The message is searched for in
// the error output, so an entry may leave out the end of a long text.
struct BadArguments {
    std::vector<std::string> args;
    const char* message;
};

TEST(Arguments, ErrorsGiveStatusTwoAndSayWhy)
{
    // Many values sit just past a limit: 4294967296 is one more than 32 bits hold,
    // 18446744073709551616 one more than 64 bits hold, and 2024-02-30 has the right form but is no
    // day. In 3121202221000 the first two columns take 12120 and 22210, which leaves 00 for the
    // third: goal 0, one slot, and no digit for its piece. The file name x is only a filler; the
    // option is what must be complained about.
    const BadArguments cases[] = {
        {{}, "usage:"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"solve"}, "solve takes 1 argument, got 0"},
        {{"solve", "31212022210000", "extra"}, "solve takes 1 argument, got 2"},
        {{"solve", "abc"}, "bad level string \"abc\": a level starts with its number of columns"},
        {{"solve", "3121202221000"}, "column 3 has 1 slot, but the text ends after 0 of them"},
        {{"check", "x", "--states"}, "--states needs a value"},
        {{"check", "x", "--states", "-5"}, "--states needs a whole number from 1 to 1000000000000000, not \"-5\""},
        {{"check", "x", "--states", "0.5"}, "--states needs a whole number"},
        {{"check", "x", "--states", "1e30"}, "--states needs a whole number"},
        {{"check", "x", "--seconds", "soon"}, "--seconds needs a positive number from above 0 to 1000000000"},
        {{"solve", "31212022210000", "--threads", "0"}, "--threads needs a whole number from 1 to 1024, not \"0\""},
        {{"check", "x", "--threads", "2.5"}, "--threads needs a whole number"},
        {{"render", "31212022210000", "a.png", "--level", "1.5"}, "--level needs a whole number"},
        {{"render", "31212022210000", "a.png", "--level", "4294967296"}, "--level needs a whole number"},
        {{"check", "/tmp"}, "/tmp is not a regular file"},
        {{"check", "x", "--bogus"}, "unknown option --bogus"},
        {{"generate", "--states", "5"}, "generate takes no arguments or options"},
        {{"render", "31212022210000"}, "render takes 2 arguments, got 1"},
        {{"check", "/nonexistent/levels.dat"}, "cannot open /nonexistent/levels.dat: No such file"},
        {{"table", "/nonexistent/levels.dat"}, "cannot open /nonexistent/levels.dat"},
        {{"render", "31212022210000", "a.png", "--tiles", "/nonexistent"}, "tile file /nonexistent/1.bmp is missing"},
        {{"generate", "--kind", "Bogus", "--seed", "1"},
         "--kind needs one of Leicht Mittel Schwer Erweitert, not \"Bogus\""},
        {{"generate", "--kind", "Mittel"}, "--kind needs --seed N"},
        {{"generate", "--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not \"-1\""},
        {{"generate", "--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"generate", "--seed", "12x"}, "--seed needs a whole number"},
        {{"generate", "--daily", "2024-02-30"}, "--daily needs a date written YYYY-MM-DD, not \"2024-02-30\""},
        {{"generate", "--daily", "2024-05-01", "--seed", "3"}, "no --kind or --seed with it"},
        {{"generate", "--daily", "2024-05-01", "--kind", "Schwer"}, "no --kind or --seed with it"},
        {{"generate", "--seed", "3", "--states", "5"}, "generate takes no arguments or options other than"},
        {{"generate", "levels.dat"}, "generate takes no arguments"},
        {{"solve", "31212022210000", "--kind", "Mittel"}, "--kind is an option of generate"},
        {{"check", "x", "--daily", "2024-05-01"}, "--daily is an option of generate"},
        {{"generate", "--daily"}, "--daily needs a value"},
        {{"generate", "--id", "Mittel-x"}, "--id needs a level ID such as Mittel-48213"},
        {{"generate", "--id", ""}, "--id needs a value"},
        {{"generate", "--id", "Mittel-1", "--seed", "2"}, "no --kind, --seed or --daily with it"},
        {{"generate", "--daily", "2024-05-01", "--id", "Tag-2024-05-01"}, "no --kind, --seed or --daily with it"},
        {{"solve", "31212022210000", "--id", "Mittel-1"}, "--id is an option of generate"},
    };
    for (const BadArguments& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.status, ExitUsage) << c.message;
        // The usage status alone could come from a different fault in the same arguments, so the
        // message has to match as well.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot: " << r.err;
    }
}

TEST(Arguments, HelpAnywhere)
{
    // In the second case check lacks its file argument. --help must win over that error, and the
    // text goes to standard output with nothing on the error stream.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"check", "--help"}}) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, ExitProven);
        EXPECT_NE(r.out.find("usage: farbstapel-levels"), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
}

// Every option the tool takes has a line of its own in --help.
TEST(Arguments, HelpListsEveryOption)
{
    const ToolRun r = runTool({"--help"});
    // The line break and two spaces in front, and the space behind, make sure the option heads a
    // line of its own. A mention inside a usage line or another option's description does not
    // match.
    for (const char* option : {"--states N", "--seconds S", "--tiles DIR", "--level N", "--threads N", "--kind K",
                               "--seed N", "--daily DATE", "--id ID", "--help"})
        EXPECT_NE(r.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    EXPECT_NE(r.out.find("generate --kind K --seed N"), std::string::npos);
    EXPECT_NE(r.out.find("generate --daily DATE"), std::string::npos);
    EXPECT_NE(r.out.find("generate --id ID"), std::string::npos);
}

// An empty value never stands for the default: "--seed ''" once made the
// shipped set, and "--kind ''" a Mittel level.
TEST(Arguments, AnEmptyValueIsABadArgument)
{
    for (const char* option :
         {"--states", "--seconds", "--tiles", "--level", "--threads", "--kind", "--seed", "--daily", "--output"}) {
        // The first form has nothing but the empty option. The second puts it among arguments that
        // are good without it, and for --kind and --seed beside a good value for the same option:
        // neither the earlier Mittel nor the later 1 may make up for the empty one.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"generate", option, ""},
              std::vector<std::string>{"generate", "--kind", "Mittel", option, "", "--seed", "1"}}) {
            const ToolRun r = runTool(args);
            EXPECT_EQ(r.status, ExitUsage) << option;
            // The whole error output is compared, so the empty value must be reported as such and
            // not as a bad number, an unknown kind or a conflict between options.
            EXPECT_EQ(r.err, "farbstapel-levels: " + std::string(option) + " needs a value\n");
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST(Arguments, TheDailyDateSaysWhichYearsItTakes)
{
    // One date before the first year, one with a five-digit year, and one whose year is fine but
    // whose month does not exist. The same hint about the range has to appear for all three.
    for (const char* date : {"0000-01-01", "10000-01-01", "2024-13-01"}) {
        const ToolRun r = runTool({"generate", "--daily", date});
        EXPECT_EQ(r.status, ExitUsage);
        EXPECT_NE(r.err.find("a day of the years 0001 to 9999"), std::string::npos) << r.err;
    }
}

using GenerateCommand = InTempDir;

// Without --output the shipped set is written nowhere: a level author's own
// levels.dat stays byte for byte, and the refusal says how to name a file.
TEST_F(GenerateCommand, NoFileIsReplacedThatWasNotNamed)
{
    // The partial record at the end makes any rewriting show: a tool that read the records and
    // wrote them back would lose or pad it.
    const std::string own = record("31212022210000") + "and a partial record";
    writeBytes("levels.dat", own);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"generate"}, std::vector<std::string>{"generate", "--threads", "2"}}) {
        const ToolRun r = runTool(args);
        EXPECT_EQ(r.status, ExitUsage);
        EXPECT_EQ(r.err,
                  "farbstapel-levels: generate writes the shipped levels only to a file named with --output "
                  "FILE\n");
        EXPECT_EQ(r.out, "");
    }
    // Naming the file is not enough here. --output goes with the shipped set alone, so together
    // with --seed it is refused, although the file named exists and could be written.
    const ToolRun oneLevel = runTool({"generate", "--seed", "1", "--output", "levels.dat"});
    EXPECT_EQ(oneLevel.status, ExitUsage);
    EXPECT_NE(oneLevel.err.find("--output is for the shipped levels"), std::string::npos) << oneLevel.err;
    // Read only after all three runs, so one comparison shows that none of them touched the file.
    std::ifstream in("levels.dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), own);
}

// generate --kind, --seed and --daily print the level the library makes for
// the game, with its proven optimum and moves.
TEST(NewLevels, TheToolPrintsTheGamesLevel)
{
    // A command line and the kind and seed it should come down to, which are then given straight
    // to makeLevel. An entry without --kind, and the daily one, expect Mittel.
    struct Ask {
        std::vector<std::string> args;
        const char* kind;
        std::uint64_t seed;
    };
    // The seeds include both ends of the range, 0 and the largest 64-bit number, and one entry
    // gives --seed before --kind, as the order must not matter.
    const Ask asks[] = {
        {{"generate", "--kind", "Leicht", "--seed", "7"}, "Leicht", 7},
        {{"generate", "--kind", "Schwer", "--seed", "7", "--threads", "1"}, "Schwer", 7},
        {{"generate", "--seed", "18446744073709551615", "--kind", "Erweitert"}, "Erweitert", 18446744073709551615ull},
        {{"generate", "--seed", "0"}, "Mittel", 0},
        {{"generate", "--daily", "2024-05-01", "--threads", "3"}, "Mittel", *dailySeed("2024-05-01")},
    };
    for (const Ask& a : asks) {
        const MadeLevel made = makeLevel(*findLevelKind(a.kind), a.seed, 2);
        // An assertion and not an expectation, because the text and moves of made are used below.
        ASSERT_EQ(made.status, MadeLevel::Made) << a.kind;
        const ToolRun r = runTool(a.args);
        EXPECT_EQ(r.status, ExitProven) << r.err;
        EXPECT_EQ(r.err, "");
        // The indexes hold because each entry has at least three arguments; for the daily one
        // args[2] is the date. The ID follows from the same choice: Leicht with seed 7 gives
        // Leicht-7, while the daily level is named by its date, Tag-2024-05-01, and not by its
        // seed.
        const std::string daily = a.args[1] == "--daily" ? ", daily " + a.args[2] : "";
        const std::string id = daily.empty() ? std::string(a.kind) + "-" + std::to_string(a.seed) : "Tag-" + a.args[2];
        // The output is compared as a whole, so a line added to or reordered in generate's report
        // has to be changed here as well.
        EXPECT_EQ(r.out,
                  "kind: " + std::string(a.kind) + daily + ", seed " + std::to_string(a.seed) + "\nid: " + id +
                      "\nlevel: " + made.text + "\nfewest moves: " + std::to_string(made.solution.moves.size()) +
                      " (proven)\nmoves: " + formatMoves(made.solution.moves) + "\n");
    }
}

// generate --id prints each pinned ID's level, on one thread and on four,
// with the ID in the normal form whatever the letter case given.
TEST(NewLevels, EachIdGivesItsPinnedLevel)
{
    for (const PinnedLevelId& p : PinnedLevelIds) {
        // Asked for in capitals, so that Mittel-1 would become MITTEL-1. The output is compared
        // with p.id itself, which shows that the tool prints its own spelling and not an echo of
        // the argument.
        std::string asked = p.id;
        std::transform(asked.begin(), asked.end(), asked.begin(),
                       [](char c) { return static_cast<char>(std::toupper(c)); });
        for (const char* threads : {"1", "4"}) {
            const ToolRun r = runTool({"generate", "--id", asked, "--threads", threads});
            EXPECT_EQ(r.status, ExitProven) << p.id << r.err;
            EXPECT_NE(r.out.find(std::string("\nid: ") + p.id + "\nlevel: " + p.level + "\n"), std::string::npos)
                << p.id << ", " << threads << " threads:\n"
                << r.out;
        }
    }
}

// A combination that cannot be made says so with its ID, exit status 1.
TEST(NewLevels, AnIdThatMakesNoLevel)
{
    // The ID is well formed, so this is a failed search and not a usage error: the result goes to
    // standard output. The last part of the ID, 3, is the seed, and the part before it the kind.
    const ToolRun r = runTool({"generate", "--id", "Eigene-S2x2+1z40-60-3"});
    EXPECT_EQ(r.status, ExitFailed);
    EXPECT_EQ(r.out, "kind: Eigene-S2x2+1z40-60, seed 3\nid: Eigene-S2x2+1z40-60-3\nno level found\n");
}

TEST(Generator, ColumnNotation)
{
    // Goal, colon, pieces from the foot up, slash, number of slots. 1:11/3 becomes 12110: goal 1,
    // the slot count less one, then 1 1 and an empty slot. 2:2/1 becomes 202 and 0:/2 becomes
    // 0100, all behind the column count 3.
    const auto standard = boardFromColumns(Standard, "1:11/3 2:2/1 0:/2");
    ASSERT_TRUE(standard.has_value());
    // formatLevelString takes no argument and reads the global board, so a board has to be copied
    // there before it can be written as text.
    board = *standard;
    EXPECT_EQ(formatLevelString(), "3121102020100");
    // Extended columns give a target for each slot instead of a goal and a size, so the number of
    // digits before the colon is the number of slots. 1200:12 becomes 3 and the target and piece
    // pairs 11 22 00 00; 00:3 becomes 1 and the pairs 03 00.
    const auto extended = boardFromColumns(Extended, "1200:12 00:3");
    ASSERT_TRUE(extended.has_value());
    board = *extended;
    EXPECT_EQ(formatLevelString(), "01231122000010300");
    // In turn: no column at all, more pieces than slots, no slots, two goal digits, a goal that is
    // no digit, no slot count, and nine columns where eight fit.
    for (const char* bad :
         {"", "1:111/2", "1:1/0", "12:1/3", "x:1/2", "1:1", "1:1/2 1:1/2 1:1/2 1:1/2 1:1/2 1:1/2 1:1/2 1:1/2 1:1/2"})
        EXPECT_FALSE(boardFromColumns(Standard, bad).has_value()) << bad;
    // No target, three pieces for two slots, a letter as target, and eleven slots. A level string
    // stores the slot count less one in a single digit, so ten slots are the most it can express.
    for (const char* bad : {":1", "12:123", "1a:1", "00000000000:"})
        EXPECT_FALSE(boardFromColumns(Extended, bad).has_value()) << bad;
}

TEST(Generator, RandomIsTheSameEverywhere)
{
    // splitmix64 from seed 0.
    LevelRandom random(0);
    // The known first output of splitmix64 for seed 0. Levels are asked for by seed, so a
    // different sequence would give other levels for the same seeds.
    EXPECT_EQ(random.next(), 0xE220A8397B1DCDAFull);
    const auto solved = boardFromColumns(Standard, "1:111/3 2:222/3 0:/2");
    // Two generators with the same seed, not one used twice: drawing numbers advances the state,
    // so a shared one would give the second scramble other numbers.
    LevelRandom a(7), b(7);
    const Board one = scrambleBoard(*solved, 20, 1, a);
    const Board two = scrambleBoard(*solved, 20, 1, b);
    board = one;
    const LevelString first = formatLevelString();
    board = two;
    EXPECT_EQ(formatLevelString(), first);
}

TEST(Generator, ScrambleKeepsPiecesAndOpensHoles)
{
    // Six pieces in eleven slots, which leaves enough room for empty slots under pieces.
    const auto solved = boardFromColumns(Standard, "1:111/4 2:222/4 0:/3");
    LevelRandom random(3);
    const Board b = scrambleBoard(*solved, 15, 2, random);
    int pieces[10] = {};
    int holes = 0;
    for (int c = 1; c <= b.columnCount; ++c) {
        // The highest filled slot has to be known first, because an empty slot counts as a hole
        // only below it; the free slots above the top piece do not. Pieces 2 0 1 0 from the foot
        // up give top 3 and one hole, at slot 2.
        int top = 0;
        for (int s = 1; s <= b.capacity[c]; ++s)
            if (b.piece[c][s] != 0)
                top = s;
        for (int s = 1; s <= b.capacity[c]; ++s) {
            // Indexed by colour, with empty slots counted at index 0, so three of each colour
            // afterwards means that no piece was lost, doubled or recoloured.
            ++pieces[b.piece[c][s]];
            holes += s < top && b.piece[c][s] == 0;
        }
    }
    EXPECT_EQ(pieces[1], 3);
    EXPECT_EQ(pieces[2], 3);
    EXPECT_GE(holes, 1);
}

TEST(Generator, LevelInTheBandAndNeverTwice)
{
    // The last two numbers are the band of fewest moves, 4 to 5, that the proven solution is
    // checked against below.
    const LevelRecipe recipe{"test", Standard, "1:111/3 2:222/3 0:/2", 8, 0, 4, 5};
    const auto first = generateLevel(recipe, 1, 50, {}, {});
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->solution.status, SolveStatus::Optimal);
    EXPECT_GE(first->solution.moves.size(), 4u);
    EXPECT_LE(first->solution.moves.size(), 5u);
    // The solution is played by the game's own rules on the global state, so what earlier tests
    // left there is cleared before the level is set up.
    resetGameData();
    parseLevelString(first->text);
    const Board start = board;
    // tryMove returns -1 for a move that leaves the board unsolved and 1 for the one that solves
    // it. With four moves the results must be -1 -1 -1 1, so the board is solved at the last move
    // and not earlier, as a shortest solution requires.
    for (std::size_t i = 0; i < first->solution.moves.size(); ++i)
        EXPECT_EQ(tryMove(first->solution.moves[i].from, first->solution.moves[i].to),
                  i + 1 == first->solution.moves.size() ? 1 : -1);

    // The search starts at the very seed that gave the first level, so without the list of levels
    // to avoid it would find that one again at once.
    const auto second = generateLevel(recipe, first->seed, 50, {first->text}, {});
    ASSERT_TRUE(second.has_value());
    parseLevelString(second->text);
    EXPECT_FALSE(samePosition(board, start));

    // A band of 40 to 50 moves is out of reach for so small a board. The result must then be empty
    // after the given tries, not the nearest level outside the band.
    const LevelRecipe impossible{"test", Standard, "1:111/3 2:222/3 0:/2", 8, 0, 40, 50};
    EXPECT_FALSE(generateLevel(impossible, 1, 8, {}, {}).has_value());
}

// The candidate budget is the recipe's own: a level that needs more
// positions to prove than its recipe allows is never kept.
TEST(Generator, RecipeBudgetBoundsTheProof)
{
    LevelRecipe recipe{"test", Standard, "1:111/3 2:222/3 0:/2", 8, 0, 4, 5};
    const auto level = generateLevel(recipe, 1, 16, {}, generationLimits(recipe));
    ASSERT_TRUE(level.has_value());
    // Five positions are too few to prove a solution of four or five moves here, so with the same
    // seed and tries as before nothing is kept.
    recipe.proofStates = 5;
    EXPECT_FALSE(generateLevel(recipe, 1, 16, {}, generationLimits(recipe)).has_value());
    // The budget is now exactly what the proof of the first level took, so the limit has to
    // include its last position. Candidates turned down before with more room stay turned down,
    // and the same level comes out.
    recipe.proofStates = level->solution.states;
    const auto again = generateLevel(recipe, 1, 16, {}, generationLimits(recipe));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->text, level->text);
}

// One recipe for every shipped level, each a solved board, and a sample of
// levels made again from their recipes exactly as generate makes them: with
// their seeds, budgets and every earlier level to avoid.
TEST(Generator, ShippedLevelsComeFromTheirRecipes)
{
    LevelFileContents contents;
    std::string error;
    ASSERT_TRUE(readLevelFile(std::string(FARBSTAPEL_SOURCE_DIR) + "/data/levels.dat", contents, error)) << error;
    const std::vector<LevelRecipe>& recipes = shippedRecipes();
    // Recipes and records are paired by position, recipes[n - 1] with level n. The test stops here
    // if the counts differ, as the indexing below would pair the wrong ones or run past the end.
    ASSERT_EQ(recipes.size(), contents.records.size());
    for (const LevelRecipe& r : recipes) {
        const auto solved = boardFromColumns(r.mode, r.solved);
        ASSERT_TRUE(solved.has_value()) << r.idea;
        // judgeBoard gives 1 for a solved board. A recipe that starts from an unsolved one would
        // not ensure that its scrambled levels can be solved.
        EXPECT_EQ(judgeBoard(*solved), 1) << r.idea;
        EXPECT_LE(r.minMoves, r.maxMoves) << r.idea;
    }
    // Holds the text of each shipped level; the loop below cuts it down to those before the level
    // being made.
    std::vector<LevelString> earlier;
    for (const LevelRecord& record : contents.records)
        earlier.push_back(record.text);
    for (const std::size_t number : {1u, 9u, 41u}) {
        const LevelRecipe& r = recipes[number - 1];
        // Level 1 gets an empty list, level 9 the first eight texts and level 41 the first forty.
        // A longer list would contain the expected level itself and rule it out.
        const std::vector<LevelString> avoid(earlier.begin(), earlier.begin() + static_cast<long>(number - 1));
        // The starting seed is 1000 times the level number, so level 9 starts at 9000. Seed,
        // number of tries, list and limits together decide which candidate is kept first, so a
        // change to one of them can give a level other than the one in the data file.
        const auto level = generateLevel(r, 1000 * number, 400, avoid, generationLimits(r));
        ASSERT_TRUE(level.has_value()) << "level " << number;
        EXPECT_EQ(level->text, earlier[number - 1]) << "level " << number;
    }
}

} // namespace
