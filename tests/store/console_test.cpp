// The console commands run as the real program: each case starts the built
// farbstapel binary in a fresh directory and checks its one line on standard
// output, the silence on standard error, the exit status and the level file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/process.h"
#include "store/temp_dir.h"

namespace {

// Runs the built program once or more per case and compares its output, exit status and level file
// byte for byte. The tests share two valid level strings and the fixture's runFarbstapel() and
// expectLine(); a case first puts the level file into a known state, then runs a command, then
// reads the file back. The runs follow one another, each finished before the next begins.
const std::string StandardExample = "31212022210000";
const std::string ExtendedExample = "0121300010300";
// Compared exactly, so the spelling here has to stay the same as the program's own.
const std::string UsageLine = "Command not found! Avaible commands are: 'import <leveldata>' and 'export <level id>'";
// Stands for a missing file, which is a different start from an empty file, written as "".
const std::string NoFile = "-";
const char* const LevelFile = "levels.dat";

class ConsoleTest : public TempDirTest {
protected:
    ProcessResult runFarbstapel(const std::vector<std::string>& args)
    {
        std::vector<std::string> command{FARBSTAPEL_EXE};
        command.insert(command.end(), args.begin(), args.end());
        const StartedProcess started = startProcess(command, (dir() / "run").string());
        if (started.pid <= 0)
            ADD_FAILURE() << "cannot start " << FARBSTAPEL_EXE;
        // A run that hangs ends as a failed expectation after 60 seconds instead of holding up the
        // whole test program.
        const ProcessResult run = finishProcess(started, secondsFromNow(60));
        EXPECT_FALSE(run.timedOut);
        return run;
    }

    void expectLine(const ProcessResult& run, const std::string& line, int status)
    {
        EXPECT_EQ(run.out, line + "\n");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, status);
    }
};

struct ConsoleCase {
    const char* name;
    std::string file; // level file before the run; NoFile for none
    std::vector<std::string> args;
    std::string line;
    int status;
    // A case that starts from NoFile has to give this, because the fallback is the text of file,
    // which would then be "-".
    std::optional<std::string> after; // level file afterwards; none: unchanged
};

TEST_F(ConsoleTest, ImportAndUnknownWords)
{
    const std::string one = record(StandardExample);
    // 255 bytes and then 90 more. Those 90 hold the complete 14 digits of the Standard example, so
    // an import that compared partial records would call the level a duplicate. It has to succeed
    // and write at offset 255, over the partial bytes.
    const std::string partial = record(ExtendedExample) + record(StandardExample).substr(0, 90);
    // An inner space reads as the digit 0 and missing digits are filled with zeros: "3121 2" is
    // stored as 312102000000, whether it came as one argument or two. Duplicates are found by
    // comparing the levels as read, not the raw text, so trailing "xyz" does not make a new level.
    const ConsoleCase cases[] = {
        {"import into a missing file", NoFile, {"import", StandardExample}, "Import success!", 0, one},
        {"same level again", one, {"import", StandardExample}, "Level alright exist!", 255, {}},
        {"same level with trailing characters",
         one,
         {"import", StandardExample + "xyz"},
         "Level alright exist!",
         255,
         {}},
        {"letters store the level 0", one, {"import", "abc"}, "Import success!", 0, one + record("0")},
        {"upper-case IMPORT", NoFile, {"IMPORT", ExtendedExample}, "Import success!", 0, record(ExtendedExample)},
        {"three arguments joined", NoFile, {"import", "3121", "2"}, "Import success!", 0, record("312102000000")},
        {"one argument holding the spaces", NoFile, {"import 3121 2"}, "Import success!", 0, record("312102000000")},
        {"spaces around the level data", NoFile, {"import", "  ", StandardExample, "  "}, "Import success!", 0, one},
        {"nothing to import", NoFile, {"import"}, "Nothing to import!", 255, ""},
        {"only spaces to import", one, {"import", "   "}, "Nothing to import!", 255, {}},
        {"the partial record is replaced and not compared",
         partial,
         {"import", StandardExample},
         "Import success!",
         0,
         record(ExtendedExample) + one},
        {"a record of spaces reads as eight empty columns",
         record(""),
         {"import", "8" + std::string(24, '0')},
         "Level alright exist!",
         255,
         {}},
        {"help", NoFile, {"help"}, UsageLine, 255, ""},
        {"unknown word with an argument", one, {"list", "1"}, UsageLine, 255, {}},
        {"word run into its argument", one, {"export2"}, UsageLine, 255, {}},
        {"a tab does not split", NoFile, {"import\t" + StandardExample}, UsageLine, 255, ""},
    };
    for (const ConsoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the case before would otherwise still be there for the cases that need none.
        std::filesystem::remove(LevelFile);
        if (c.file != NoFile)
            writeFile(LevelFile, c.file);
        expectLine(runFarbstapel(c.args), c.line, c.status);
        EXPECT_EQ(readFile(LevelFile), c.after.value_or(c.file));
    }
}

TEST_F(ConsoleTest, ExportNumberForms)
{
    // Three levels, so 1 to 3 are found and 4 is the first number past the end.
    const std::string levels = record(ExtendedExample) + record(StandardExample) + record("3121");
    const std::string second = "Level-2: " + StandardExample;
    const std::string notFound = "Level not found!";
    // The &H, &O and &B prefixes choose the base, so &B10 is 2, and reading stops at the first
    // character that does not fit, so 2abc is 2 as well. Large numbers must not wrap: 4294967297
    // is 2^32 + 1 and -4294967295 is 1 - 2^32, and both would name level 1 if cut to 32 bits.
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"export", "2"}, second},
        {{"export", "002"}, second},
        {{"export", "0000000000000000000000000002"}, second},
        {{"export", "+2"}, second},
        {{"export", "2abc"}, second},
        {{"export", "2", "x"}, second},
        {{"export", "&H2"}, second},
        {{"export", "&h2"}, second},
        {{"export", "&O2"}, second},
        {{"export", "&o2"}, second},
        {{"export", "&B10"}, second},
        {{"export", "&b10"}, second},
        {{"Export", "2"}, second},
        {{"EXPORT", "1"}, "Level-1: " + ExtendedExample},
        {{"export", "3"}, "Level-3: 312100000000"},
        {{"export"}, notFound},
        {{"export", "abc"}, notFound},
        {{"export", "0"}, notFound},
        {{"export", "-0"}, notFound},
        {{"export", "-1"}, notFound},
        {{"export", "4"}, notFound},
        {{"export", "&H"}, notFound},
        {{"export", "&Z2"}, notFound},
        {{"export", "4294967297"}, notFound},
        {{"export", "-4294967295"}, notFound},
        {{"export", "&HFFFFFFFF"}, notFound},
        {{"export", "&H100000001"}, notFound},
        {{"export", "&B100000000000000000000000000000001"}, notFound},
        {{"export", "99999999999999999999999999999999999999999"}, notFound},
    };
    writeFile(LevelFile, levels);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        // Export ends with status 0 even when the level is not found, unlike a failed import.
        expectLine(runFarbstapel(c.args), c.line, 0);
        EXPECT_EQ(readFile(LevelFile), levels);
    }
}

TEST_F(ConsoleTest, ExportReadsRecordsAsTheGameDoes)
{
    // The second record is 2 spaces, 14 digits and 239 zero bytes, 255 in total, so it needs
    // trimming at both ends. The first is blank and keeps the column count a new process starts
    // with, which is eight.
    writeFile(LevelFile, record("") + "  " + StandardExample + std::string(239, '\0'));
    expectLine(runFarbstapel({"export", "1"}), "Level-1: 8" + std::string(24, '0'), 0);
    expectLine(runFarbstapel({"export", "2"}), "Level-2: " + StandardExample, 0);

    // Level 2 is only 90 bytes long here. Export goes by the count of complete records, so it is
    // not found although bytes stand at its offset.
    writeFile(LevelFile, record(StandardExample) + std::string(90, '1'));
    expectLine(runFarbstapel({"export", "2"}), "Level not found!", 0);
}

TEST_F(ConsoleTest, FullDiskFailsTheImport)
{
    // /dev/full can be opened, but writes to it fail with ENOSPC. The link must still be there
    // afterwards, so a failed import may not put a new file in its place.
    std::filesystem::create_symlink("/dev/full", LevelFile);
    expectLine(runFarbstapel({"import", StandardExample}), "Import failed!", 255);
    EXPECT_TRUE(std::filesystem::is_symlink(LevelFile));
}

TEST_F(ConsoleTest, DirectoryInPlaceOfTheFile)
{
    // The directory makes the import fail, while export treats it as a file without levels and
    // keeps status 0.
    std::filesystem::create_directory(LevelFile);
    expectLine(runFarbstapel({"import", StandardExample}), "Import failed!", 255);
    expectLine(runFarbstapel({"export", "1"}), "Level not found!", 0);
    EXPECT_TRUE(std::filesystem::is_directory(LevelFile));
}

} // namespace
