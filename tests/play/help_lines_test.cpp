// The help panel's pages from the key tables: each key's lines at their
// places among the lines that name no key, a shared line once, and every key
// of play told on one page or the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/help_lines.h"
#include "play/key_table.h"

namespace {

// Compares whole lines, leading blanks included, so a key's line has to stand on the page exactly
// as the table has it.
bool hasLine(const std::vector<std::string>& page, const std::string& line)
{
    return std::find(page.begin(), page.end(), line) != page.end();
}

// A text without a line break comes back whole, since find then gives npos and substr(0, npos)
// takes everything. The text must not be null; the caller tests that first.
std::string firstLine(const char* text)
{
    const std::string lines = text;
    return lines.substr(0, lines.find('\n'));
}

TEST(HelpPages, KeysTakeTheirPlacesAndASharedLineShowsOnce)
{
    const KeyHelp undo{HelpPlace::Undo, "  u             zurück"};
    const KeyHelp columns{HelpPlace::Columns, "  1 bis 8       Säule"};
    const KeyHelp atLength{HelpPlace::PlaybackAtLength, "  v             eins;\n                zwei"};
    // Undo and columns come twice and in the reverse order of their places, with an empty entry
    // between them, so sharing, ordering and skipping are all put to the test at once.
    const std::vector<KeyHelp> keys = {undo, columns, undo, {}, atLength, columns};
    const HelpPages pages = helpPagesOf(keys);

    // The index of a line on the first page. A line that is absent gets the page's size, so the
    // counts below come first: they show that both key lines are there before their order is
    // compared.
    const auto at = [&](const std::string& line) {
        return std::find(pages.first.begin(), pages.first.end(), line) - pages.first.begin();
    };
    EXPECT_EQ(std::count(pages.first.begin(), pages.first.end(), undo.text), 1);
    EXPECT_EQ(std::count(pages.first.begin(), pages.first.end(), columns.text), 1);
    EXPECT_LT(at("Tasten"), at(columns.text)) << "below the heading";
    EXPECT_LT(at(columns.text), at(undo.text)) << "in the order of the places, not of the keys";
    EXPECT_LT(at(undo.text), at("Im Editor: Linksklick wählt Säule oder Feld, das Mausrad ändert es"));

    ASSERT_GE(pages.second.size(), 2u);
    EXPECT_EQ(pages.second.front(), "FARBSTAPEL - HILFE, SEITE 2");
    const auto two = std::find(pages.second.begin(), pages.second.end(), "  v             eins;");
    ASSERT_NE(two, pages.second.end()) << "a key's lines go to the page of their place";
    EXPECT_EQ(*(two + 1), "                zwei") << "split at the line break";
    EXPECT_FALSE(hasLine(pages.first, "  v             eins;"));
}

TEST(HelpPages, EveryKeyOfPlayIsToldOnTheHelpPanel)
{
    const HelpPages& pages = helpPages();
    for (const KeyLine& key : keyLines()) {
        // Names the failing key by its last byte, as a two-byte key such as F1 differs from its
        // like there. The cast through unsigned char keeps bytes above 127 from printing as
        // negative numbers.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(key.key.back())));
        EXPECT_TRUE(key.help.text || key.atLength.text) << "a key without a line in the help";
        if (key.help.text) {
            // SecondTitle divides the places: smaller ones lie on the first page, greater ones on
            // the second. A key may have a line on both.
            EXPECT_LT(key.help.at, HelpPlace::SecondTitle) << "the first page's line at a place of the first";
            EXPECT_TRUE(hasLine(pages.first, firstLine(key.help.text)));
        }
        if (key.atLength.text) {
            EXPECT_GT(key.atLength.at, HelpPlace::SecondTitle) << "the lines at length on the second page";
            EXPECT_TRUE(hasLine(pages.second, firstLine(key.atLength.text)));
        }
    }
}

} // namespace
