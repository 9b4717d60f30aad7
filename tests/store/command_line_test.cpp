// Joining the arguments into the command line, and the command lines that
// start the game instead of running a command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board.h"
#include "store/command_line.h"

namespace {

// Checks how the arguments become one line and which lines make runCommandLine ask for the game.
// joinArguments leaves out argv[0] and puts one space before each later argument but the first, so
// an empty argument still adds its space.
TEST(CommandLineTest, ArgumentsJoinWithSingleSpaces)
{
    const struct {
        std::vector<const char*> argv;
        std::string joined;
    } cases[] = {
        {{"farbstapel"}, ""},
        {{"farbstapel", "export"}, "export"},
        {{"farbstapel", "import", "3121", "2"}, "import 3121 2"},
        {{"farbstapel", "import 3121 2"}, "import 3121 2"},
        {{"farbstapel", "", "import"}, " import"},
        {{"farbstapel", "import", "", "x"}, "import  x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinArguments(static_cast<int>(c.argv.size()), c.argv.data()), c.joined);
}

TEST(CommandLineTest, EmptyCommandWordStartsTheGame)
{
    // The command word ends at the first space, so a leading space makes it empty and the import
    // behind it is not run.
    for (const char* line : {"", " ", " import 31212022210000", "   export 1"}) {
        SCOPED_TRACE(line);
        resetGameData();
        const CommandOutcome outcome = runCommandLine(line);
        EXPECT_TRUE(outcome.startGame);
        EXPECT_EQ(outcome.line, "");
        EXPECT_EQ(outcome.exitStatus, 0);
    }
}

} // namespace
