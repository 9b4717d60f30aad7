// The updater's tiles: each whole under its name, with unnamed files and
// without them, after whatever a killed run left.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "store/level_update.h"
#include "store/level_update_testing.h"
#include "temp_dir.h"

namespace {

const std::string Shipped = FARBSTAPEL_SOURCE_DIR "/data/1.bmp";

// Each test runs twice, with unnamed files switched on and off through useUnnamedFiles. The tests
// open bare names but list dir(), so they rely on the base SetUp making dir() the working
// directory.
class TileUpdateTest : public TempDirTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        useUnnamedFiles(GetParam());
        shipped_ = readFile(Shipped);
        // A BMP usually starts with a 14-byte file header and a 40-byte info header. Being longer
        // than these 54 bytes means that byte 18 exists and the last byte lies past them, as the
        // changed copies below need.
        ASSERT_GT(shipped_.size(), 54u);
    }
    void TearDown() override
    {
        // The switch is not part of the fixture, so it is set back here lest a later test inherit
        // false.
        useUnnamedFiles(true);
        TempDirTest::TearDown();
    }

    // The folder's names in order, each followed by a space.
    std::string folderListing() const
    {
        // Directory order is unspecified, so the set sorts the names. Dot files are listed too,
        // which makes a leftover copy show up.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir()))
            names.insert(entry.path().filename().string());
        std::string listing;
        for (const std::string& name : names)
            listing += name + " ";
        return listing;
    }

    // Does not follow a link; gives 0 when the name cannot be examined.
    static ino_t inodeOf(const char* name)
    {
        struct stat st {};
        return ::lstat(name, &st) == 0 ? st.st_ino : 0;
    }

    std::string shipped_;
};

TEST_P(TileUpdateTest, MissingOrBrokenTilesAreMadeWholeAndOwnOnesKept)
{
    struct Case {
        const char* what;
        std::string before; // empty with missing: no file
        bool missing;
        bool replaced;
    };
    std::string otherHeader = shipped_;
    otherHeader[18] = 0x50; // another width, same size
    std::string ownPixels = shipped_;
    // XOR with a nonzero value changes the byte whatever it was, and the size stays the same.
    ownPixels.back() = static_cast<char>(ownPixels.back() ^ 0x55);
    const Case cases[] = {
        {"no tile", "", true, true},
        {"an empty tile, as a kill between create and write leaves it", "", false, true},
        {"a tile cut short", shipped_.substr(0, shipped_.size() / 2), false, true},
        {"a tile longer than shipped", shipped_ + "xx", false, true},
        {"another header in the shipped size", otherHeader, false, true},
        {"the player's own pixels under the shipped header", ownPixels, false, false},
        {"the shipped tile", shipped_, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("1.bmp");
        int held = -1;
        if (!c.missing) {
            writeFile("1.bmp", c.before);
            // The open descriptor keeps the old inode in use, so a replacement cannot be given the
            // same number and the comparison below holds.
            held = ::open("1.bmp", O_RDONLY);
        }
        const ino_t before = inodeOf("1.bmp");
        EXPECT_TRUE(bringInTile(Shipped, "1.bmp"));
        EXPECT_EQ(readFile("1.bmp"), c.replaced ? shipped_ : c.before);
        EXPECT_EQ(folderListing(), "1.bmp ");
        if (held >= 0) {
            // Replaced, never written over in place: a reader of the old
            // tile still reads it whole.
            EXPECT_EQ(inodeOf("1.bmp") != before, c.replaced);
            // One byte of room beyond the old size lets a file that grew show as a longer count;
            // for the empty tile, pread must give 0.
            std::string old(c.before.size() + 1, '\0');
            EXPECT_EQ(::pread(held, old.data(), old.size(), 0), static_cast<ssize_t>(c.before.size()));
            ::close(held);
        }
    }
}

TEST_P(TileUpdateTest, ACopyThatAKilledRunLeftGoesAndTheTileIsRepaired)
{
    writeFile("1.bmp", "");
    writeFile(".1.bmp.4242", shipped_.substr(0, 100));
    // Differs only in the tile's name, so it must outlive the clearing of 1.bmp's copies.
    writeFile(".2.bmp.4242", "another tile's copy");
    EXPECT_TRUE(bringInTile(Shipped, "1.bmp"));
    EXPECT_EQ(readFile("1.bmp"), shipped_);
    EXPECT_EQ(folderListing(), ".2.bmp.4242 1.bmp ");
}

TEST_P(TileUpdateTest, ACopyThatARunningUpdaterHoldsIsLeftToIt)
{
    writeFile(".1.bmp.4242", shipped_.substr(0, 100));
    const int fd = ::open(".1.bmp.4242", O_RDONLY);
    // flock belongs to the open file description, so this lock stands in for another process's
    // even within this one.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(bringInTile(Shipped, "1.bmp"));
    EXPECT_EQ(readFile("1.bmp"), shipped_);
    EXPECT_TRUE(std::filesystem::exists(".1.bmp.4242"));
    ::close(fd);
    // The close released the lock, so this call clears the copy although the tile is already
    // whole.
    EXPECT_TRUE(bringInTile(Shipped, "1.bmp"));
    EXPECT_EQ(folderListing(), "1.bmp ");
}

TEST_P(TileUpdateTest, ALinkOrAFolderInPlaceOfATileIsThePlayersOwn)
{
    // Empty on purpose: a regular empty tile would be replaced, so following the link would fill
    // this file.
    writeFile("own.bmp", "");
    std::filesystem::create_symlink("own.bmp", "1.bmp");
    std::filesystem::create_directory("2.bmp");
    EXPECT_TRUE(bringInTile(Shipped, "1.bmp"));
    EXPECT_TRUE(bringInTile(Shipped, "2.bmp"));
    EXPECT_TRUE(std::filesystem::is_symlink("1.bmp"));
    EXPECT_EQ(readFile("own.bmp"), "");
    EXPECT_TRUE(std::filesystem::is_directory("2.bmp"));
}

INSTANTIATE_TEST_SUITE_P(UnnamedFiles, TileUpdateTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unnamed" : "TemporaryName"; });

} // namespace
