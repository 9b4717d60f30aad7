// The level file: counting records, lenient loading, writing whole records
// at their offsets, the level numbers that address no record, and the scan
// in steps over dense and sparse files.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/level_string.h"
#include "core/moves.h"
#include "store/level_file.h"
#include "store/sparse_levels.h"
#include "store/temp_dir.h"

namespace {

// Two layouts that differ in text and length, so a load from the wrong offset cannot give the
// expected board by chance.
const std::string StandardExample = "31212022210000";
const std::string ExtendedExample = "0121300010300";
// An empty column is written as three zeros, so five columns take 15 after the count. Tests put
// this layout on the board before a load: a load that finds no record leaves it as it is, and an
// empty record gives the same text because it takes its column count from the board.
const std::string FiveEmptyColumns = "5" + std::string(15, '0');

class LevelFileTest : public TempDirTest {};

TEST_F(LevelFileTest, MissingFileIsCreatedEmpty)
{
    // With the usual umask of 022, a file created with 0666 would also end up as 0644 and hide a
    // wrong mode. Clearing the mask shows the mode the store itself asks for. The mask belongs to
    // the whole process, so it is put back right after the call.
    const mode_t umask = ::umask(0);
    countLevels();
    ::umask(umask);
    EXPECT_EQ(gameState.levelCount, 0u);
    // An ASSERT, since file_size throws when there is no such file.
    ASSERT_TRUE(std::filesystem::is_regular_file(LevelFileName));
    EXPECT_EQ(std::filesystem::file_size(LevelFileName), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(LevelFileName, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // Level 1 has no record yet and this test parses no layout, so the eight empty columns
    // expected here come from the board and not from the file.
    gameState.currentLevel = 1;
    loadLevel();
    EXPECT_EQ(formatLevelString(), "8" + std::string(24, '0'));
}

TEST_F(LevelFileTest, CountsWholeRecordsOnly)
{
    // The count is the length divided by 255, rounded down: 600 bytes are two records and 90 bytes
    // over, and 254 bytes are none.
    const struct {
        std::size_t length;
        std::uint32_t count;
    } cases[] = {{0, 0}, {254, 0}, {255, 1}, {600, 2}, {765, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        writeFile(LevelFileName, std::string(c.length, ' '));
        countLevels();
        EXPECT_EQ(gameState.levelCount, c.count);
        // Counting must neither cut off a partial record nor pad it to full length.
        EXPECT_EQ(std::filesystem::file_size(LevelFileName), c.length);
    }
}

TEST_F(LevelFileTest, DirectoryInPlaceOfTheFileHoldsNoLevels)
{
    std::filesystem::create_directory(LevelFileName);
    countLevels();
    EXPECT_EQ(gameState.levelCount, 0u);
    gameState.currentLevel = 1;
    // Five columns differ from the eight a board holds at the start, so the check below shows that
    // the failed load left the board alone and did not reset it.
    parseLevelString(FiveEmptyColumns);
    loadLevel();
    EXPECT_EQ(formatLevelString(), FiveEmptyColumns);
    EXPECT_FALSE(saveLevel());
}

// One load: the bytes of the whole file, the level number asked for, and the text of the board
// afterwards.
struct LoadCase {
    const char* name;
    std::string file;
    std::uint32_t level;
    std::string expected;
};

TEST_F(LevelFileTest, LoadTrimsSpacesAndZeroBytes)
{
    // The two records differ and the standard one comes second, so level 2 gives it only if the
    // offset is 255.
    const std::string twoLevels = record(ExtendedExample) + record(StandardExample);
    // The zero byte cases need care with literals. The inner one passes its length of 14, or the
    // string would end at the zero byte, and it is split after \0 because "\0212" would be read as
    // the octal escape \021. The trailing one is 14 characters and 241 zero bytes, which makes
    // 255.
    const LoadCase cases[] = {
        {"padded record", record(StandardExample), 1, StandardExample},
        {"second record", twoLevels, 2, StandardExample},
        {"leading spaces", record("     " + StandardExample), 1, StandardExample},
        {"trailing zero bytes", StandardExample + std::string(241, '\0'), 1, StandardExample},
        {"inner space reads as 0", record("3 212022210000"), 1, "30212022210000"},
        {"inner zero byte reads as 0",
         record(std::string("3\0"
                            "212022210000",
                            14)),
         1, "30212022210000"},
        {"partial record of a 600-byte file", twoLevels + record(StandardExample).substr(0, 90), 3, StandardExample},
        {"record of spaces keeps the column count", twoLevels + record(""), 3, FiveEmptyColumns},
        {"record of zero bytes keeps the column count", std::string(255, '\0'), 1, FiveEmptyColumns},
        {"record past the end", twoLevels, 3, FiveEmptyColumns},
        {"level 0", twoLevels, 0, FiveEmptyColumns},
        {"level 4294967295", twoLevels, 4294967295u, FiveEmptyColumns},
        {"level 2147483648", twoLevels, 2147483648u, FiveEmptyColumns},
        {"level 2147483647", twoLevels, 2147483647u, FiveEmptyColumns},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(LevelFileName, c.file);
        // Set anew for each case: the layout left by the case before could pass for a successful
        // load, and the empty records take their column count from here.
        parseLevelString(FiveEmptyColumns);
        gameState.currentLevel = c.level;
        loadLevel();
        EXPECT_EQ(formatLevelString(), c.expected);
        // Loading never repairs the file, not even a partial record or a level past the end.
        EXPECT_EQ(readFile(LevelFileName), c.file);
    }
}

// One write: the file before, the level number and text, whether the write should report success,
// and every byte of the file afterwards.
struct SaveCase {
    const char* name;
    std::string file; // before; "-" for no file
    std::uint32_t level;
    std::string text;
    bool written;
    std::string after;
};

TEST_F(LevelFileTest, WritesWholeRecordsAtTheirOffsets)
{
    // Each file extends the one before, so an expected result can be put together from shared
    // prefixes. The partial file is 510 + 90 = 600 bytes long.
    const std::string one = record(ExtendedExample);
    const std::string two = one + record("1000");
    const std::string three = two + record("2000000");
    const std::string partial = two + std::string(90, '7');
    // A record starts at (level - 1) * 255. Level 5 therefore starts at 1020, and after a file of
    // 510 bytes that leaves a gap of 510 zero bytes. Numbers that address no record must fail and
    // leave the file unchanged.
    const SaveCase cases[] = {
        {"first record of a missing file", "-", 1, StandardExample, true, record(StandardExample)},
        {"second record after the first", one, 2, StandardExample, true, one + record(StandardExample)},
        {"first of three, the rest kept", three, 1, StandardExample, true, record(StandardExample) + three.substr(255)},
        {"over the partial record", partial, 3, StandardExample, true, two + record(StandardExample)},
        {"beyond the end leaves zero bytes", two, 5, StandardExample, true,
         two + std::string(510, '\0') + record(StandardExample)},
        {"empty text is a record of spaces", one, 1, "", true, record("")},
        {"level 0", two, 0, StandardExample, false, two},
        {"level 4294967295", two, 4294967295u, StandardExample, false, two},
        {"level 2147483648", two, 2147483648u, StandardExample, false, two},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first so that "-" really means no file, whatever the case before left.
        std::filesystem::remove(LevelFileName);
        if (c.file != "-")
            writeFile(LevelFileName, c.file);
        gameState.currentLevel = c.level;
        EXPECT_EQ(writeLevelRecord(c.text), c.written);
        EXPECT_EQ(readFile(LevelFileName), c.after);
    }
}

TEST_F(LevelFileTest, RecordsSkippedByASaveLoadAsEmpty)
{
    writeFile(LevelFileName, record(ExtendedExample) + record(StandardExample));
    gameState.currentLevel = 5;
    parseLevelString(StandardExample);
    ASSERT_TRUE(saveLevel());
    // Five records of 255 bytes, though only 1, 2 and 5 were ever written; 3 and 4 are the gap.
    EXPECT_EQ(std::filesystem::file_size(LevelFileName), 1275u);
    for (std::uint32_t level : {3u, 4u}) {
        // The board still holds the saved layout or the result of the last load, so it needs its
        // five columns back before each zero record is read.
        parseLevelString(FiveEmptyColumns);
        gameState.currentLevel = level;
        loadLevel();
        EXPECT_EQ(formatLevelString(), FiveEmptyColumns) << level;
    }
    gameState.currentLevel = 5;
    loadLevel();
    EXPECT_EQ(formatLevelString(), StandardExample);
}

TEST_F(LevelFileTest, SaveStoresThePresentPosition)
{
    gameState.levelCount = 1;
    // The start layout and the board part ways with the move below, which shows which of the two
    // is saved. The move changes the fifth digit from 2 to 0 and the last from 0 to 2.
    gameState.startLayout = StandardExample;
    gameState.currentLevel = 1;
    parseLevelString(StandardExample);
    tryMove(1, 3);
    ASSERT_TRUE(saveLevel());
    EXPECT_EQ(readFile(LevelFileName), record("31210022210002"));
    // Record 1 lies within the count of 1, so saving it adds no level, and the start layout stays
    // as it was for the game in progress.
    EXPECT_EQ(gameState.levelCount, 1u);
    EXPECT_EQ(gameState.startLayout, StandardExample);
}

TEST_F(LevelFileTest, FullDiskReportsAFailedWrite)
{
    // Linux's /dev/full can be opened, but every write to it fails with ENOSPC, so the failure
    // comes from the write and not from the open.
    std::filesystem::create_symlink("/dev/full", LevelFileName);
    gameState.currentLevel = 1;
    parseLevelString(StandardExample);
    EXPECT_FALSE(saveLevel());
}

// A level the editor made goes to its number unless a record stands there
// by now; then to the new end, and currentLevel and levelCount follow.
TEST_F(LevelFileTest, NewLevelNeverGoesOverARecordStoredMeanwhile)
{
    const std::string one = record(StandardExample);
    const std::string two = one + record(ExtendedExample);
    // Only a whole record counts as standing at the number. With 510 bytes, level 2 is taken and
    // the new one becomes 3; with 355 bytes, 355 / 255 = 1 whole record, so 2 is free and the 100
    // loose bytes are written over.
    const struct {
        const char* name;
        std::string before;
        std::uint32_t made; // the number the editor gave, levelCount then
        std::uint32_t savedAs;
        std::uint32_t countAfter;
    } cases[] = {
        {"nothing stored meanwhile", one, 2, 2, 2},
        {"a record came in at its number", two, 2, 3, 3},
        {"the file shrank below it", "", 2, 2, 2},
        {"a partial record at its number is written over", one + std::string(100, 'x'), 2, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(LevelFileName, c.before);
        gameState.levelCount = c.made;
        gameState.currentLevel = c.made;
        parseLevelString("2110211");
        const std::string saved = record(formatLevelString());
        ASSERT_TRUE(saveNewLevel());
        EXPECT_EQ(gameState.currentLevel, c.savedAs);
        EXPECT_EQ(gameState.levelCount, c.countAfter);
        const std::string after = readFile(LevelFileName);
        // The new record must end the file exactly, with nothing of a partial record behind it.
        // Being an ASSERT, it also keeps the size() - 255 below from wrapping around on a short
        // file.
        ASSERT_EQ(after.size(), std::size_t{c.savedAs} * LevelRecordSize);
        // Compares the whole records from before that lie ahead of the new one: 255 bytes for a
        // file of 355, none for an empty file.
        EXPECT_EQ(after.substr(0, std::min(c.before.size() / 255 * 255, after.size() - 255)),
                  c.before.substr(0, std::min(c.before.size() / 255 * 255, after.size() - 255)));
        EXPECT_EQ(after.substr(after.size() - 255), saved);
    }
}

// The duplicate test reads the records as loading them would, an empty one
// with the columns of the board on screen, and leaves that board as it is.
TEST_F(LevelFileTest, AddLeavesTheBoardOnScreen)
{
    writeFile(LevelFileName, record("") + record(StandardExample) + record(ExtendedExample));
    // Record 1 is blank and reads as five empty columns while the board has five, so that layout
    // counts as stored there. Three empty columns match no record and are appended as the fourth.
    const struct {
        std::string level;
        AddedLevel::Status status;
        std::uint32_t number;
    } cases[] = {
        {ExtendedExample, AddedLevel::Stored, 3},
        {FiveEmptyColumns, AddedLevel::Stored, 1},
        {"3" + std::string(9, '0'), AddedLevel::Added, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        parseLevelString(FiveEmptyColumns);
        const AddedLevel added = addLevel(c.level);
        EXPECT_EQ(added.status, c.status);
        EXPECT_EQ(added.level, c.number);
        EXPECT_EQ(formatLevelString(), FiveEmptyColumns) << "the board on screen changed";
    }
}

// Records 1..count scanned in steps of the budget: each record's form, as
// the visits gave it.
std::vector<LevelString> scannedForms(std::uint32_t count, std::uint32_t budget, int& steps)
{
    std::vector<LevelString> forms;
    steps = 0;
    // The steps share only the next number to read, and the file is opened and closed for each
    // one, as for a scan spread over time.
    for (std::uint32_t next = 1; next <= count; ++steps) {
        const OpenLevelFile file = openLevelFile(LevelAccess::Read);
        const std::uint32_t after = scanLevels(
            file, board, next, count, budget, [&](std::uint32_t first, std::uint32_t records, const LevelString& form) {
                // A visit covers a run of records with the same form. Each run must start right
                // after the last, with no gap and no overlap; returning false lets the scan go on.
                EXPECT_EQ(first, forms.size() + 1);
                forms.insert(forms.end(), records, form);
                return false;
            });
        closeLevelFile(file);
        EXPECT_GT(after, next) << "a step that reads nothing";
        EXPECT_EQ(after, forms.size() + 1);
        // The EXPECT above does not stop the test, so without this a scan that makes no headway
        // would loop forever.
        if (after <= next)
            break;
        next = after;
    }
    return forms;
}

// Spaces, zero bytes written and holes all read as the empty level of as
// many columns as the record before, in whichever steps the scan goes.
TEST_F(LevelFileTest, ScanInStepsAnswersAsEachRecordLoaded)
{
    const std::string fiveColumns = "5001001001001001";
    // Eight records, 2040 bytes. A five-column record stands last, so the hole that follows must
    // read as five empty columns.
    std::string bytes = record(StandardExample) + record("") + std::string(3 * 255, '\0') + record(fiveColumns) +
        record("  " + ExtendedExample) + record(fiveColumns);
    writeFile(LevelFileName, bytes);
    // Holes of more records than a read takes, then the bytes again.
    std::filesystem::resize_file(LevelFileName, bytes.size() + 9000 * 255);
    {
        // Opening with in as well as out keeps the contents; out alone would truncate the file and
        // lose the first records and the hole.
        std::ofstream out(LevelFileName, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(bytes.size() + 9000 * 255));
        out << bytes;
    }
    // A second hole of 9000 records now ends the file, which makes 2 * 8 + 18000 = 18016 records
    // in all.
    std::filesystem::resize_file(LevelFileName, 2 * bytes.size() + 18000 * 255);
    countLevels();
    const std::uint32_t count = gameState.levelCount;

    std::vector<LevelString> loaded;
    // Loaded in ascending order because a blank record takes its columns from the board the
    // previous load left. This gives the reference answer for every budget below.
    for (std::uint32_t level = 1; level <= count; ++level) {
        gameState.currentLevel = level;
        loadLevel();
        loaded.push_back(formatLevelString());
    }
    for (const std::uint32_t budget : {1u, 2u, 7u, 4096u, UINT32_MAX}) {
        SCOPED_TRACE(budget);
        parseLevelString(StandardExample);
        int steps = 0;
        EXPECT_EQ(scannedForms(count, budget, steps), loaded);
        // Small budgets must really split the scan, or the test would not show that blank records
        // read alike across a step's boundary.
        EXPECT_GE(steps, budget <= 7 ? 2 : 1);
    }
}

// One record every 64 MiB among two thousand million: the scan's reads go
// to the records that hold data, a few steps for each, where reading the
// holes would take half a million steps of 4096 records.
TEST_F(LevelFileTest, ScanCostsTheRecordsThatHoldData)
{
    // Neighbouring data records alternate between the two layouts, so one that is skipped or
    // visited twice shows up as the wrong form.
    ASSERT_TRUE(writeSparseLevels([](std::uint32_t k) { return k % 2 ? StandardExample : ExtendedExample; }));
    struct stat st {};
    ASSERT_EQ(::stat(LevelFileName, &st), 0);
    // st_blocks counts units of 512 bytes. More than 1 GiB allocated means the holes were filled,
    // and the scan would then have no holes to pass over.
    if (st.st_blocks * 512 > std::int64_t{1} << 30)
        GTEST_SKIP() << "the file system keeps no holes";
    countLevels();
    ASSERT_EQ(gameState.levelCount, MostRecords);

    std::uint32_t data = 0;
    std::uint32_t next = 1;
    int steps = 0;
    // The limit of 2000 steps turns a scan that reads through the holes into a quick failure
    // instead of a very long run.
    for (; next <= MostRecords && steps < 2000; ++steps) {
        const OpenLevelFile file = openLevelFile(LevelAccess::Read);
        next = scanLevels(file, board, next, MostRecords, 4096,
                          [&](std::uint32_t first, std::uint32_t, const LevelString& form) {
                              // Runs of blank records are visited too and are passed over here;
                              // only the two layouts are checked against the place and order in
                              // which they were written.
                              if (form == StandardExample || form == ExtendedExample) {
                                  EXPECT_EQ(first, dataRecord(data));
                                  EXPECT_EQ(form, data % 2 ? StandardExample : ExtendedExample);
                                  ++data;
                              }
                              return false;
                          });
        closeLevelFile(file);
    }
    EXPECT_EQ(next, MostRecords + 1u) << "the scan did not end within " << steps << " steps";
    // The checks inside the visit see only the records that turn up, so this total is what catches
    // data missed altogether, such as at the end.
    EXPECT_EQ(data, dataRecords());
}

} // namespace
