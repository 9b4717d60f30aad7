// The ID file: lines parsed with the first for a layout counting and
// anything else passed over, appends read back, and no regular file in its
// place.
#include "store/temp_dir.h"

#include <filesystem>

#include "store/level_ids.h"

namespace {

class LevelIdsTest : public TempDirTest {};

TEST_F(LevelIdsTest, LinesOfTheFile)
{
    const LevelIdBook book = parseLevelIds("Mittel-48213 442307027437270332440\n"
                                           "Leicht-1 442307027437270332440\n" // the first counts
                                           "# a comment 31212022210000\n"
                                           "Tag-2024-05-01 31212022210000\n"
                                           "Schwer-2  3121\n" // two spaces
                                           "Schwer-3 3121x\n" // no layout
                                           " 3121\n"          // no ID
                                           "Eigene-S4x5+2z12-18-7 684878430100343388444440307477874037300\r\n"
                                           "Erweitert-4 0153"); // still being written
    EXPECT_EQ(book, (LevelIdBook{{"442307027437270332440", "Mittel-48213"}, {"31212022210000", "Tag-2024-05-01"}}));
    EXPECT_TRUE(parseLevelIds("").empty());
}

TEST_F(LevelIdsTest, AppendedLinesReadBack)
{
    EXPECT_TRUE(readLevelIds().empty()) << "no file";
    ASSERT_TRUE(appendLevelId("Mittel-48213", "442307027437270332440"));
    ASSERT_TRUE(appendLevelId("Tag-2024-05-01", "31212022210000"));
    EXPECT_EQ(readFile(LevelIdsFileName), "Mittel-48213 442307027437270332440\nTag-2024-05-01 31212022210000\n");
    EXPECT_EQ(readLevelIds(),
              (LevelIdBook{{"442307027437270332440", "Mittel-48213"}, {"31212022210000", "Tag-2024-05-01"}}));
    // Nothing that would read back as another line is written.
    EXPECT_FALSE(appendLevelId("Mittel 1", "3121"));
    EXPECT_FALSE(appendLevelId("Mittel-1", "3121\nLeicht-2 3121"));
    EXPECT_FALSE(appendLevelId("", "3121"));
    EXPECT_EQ(readLevelIds().size(), 2u);
}

TEST_F(LevelIdsTest, NoRegularFileInItsPlace)
{
    std::filesystem::create_directory(LevelIdsFileName);
    EXPECT_TRUE(readLevelIds().empty());
    EXPECT_FALSE(appendLevelId("Mittel-48213", "442307027437270332440"));
}

} // namespace
