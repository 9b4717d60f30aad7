// The names the README's key table gives key texts: every text the layer
// gives has its name, or none, so that a key without one fails the table.
// The rows themselves are checked against README.md by docs_readme_tables.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "docs/readme_tables.h"
#include "gfx/key_names.h"

namespace {

std::string named(char second)
{
    return std::string{NamedKeyPrefix, second};
}

} // namespace

TEST(ReadmeTables, KeyNames)
{
    const struct {
        std::string key;
        std::optional<std::string> name;
    } cases[] = {
        {"u", "`u`"},
        {"?", "`?`"},
        {"1", "`1`"},
        {" ", "Space"},
        {std::string(1, TabKey), "Tab"},
        {std::string(1, EnterKey), "Enter"},
        {std::string(1, EscapeKey), "Escape"},
        {std::string(1, CtrlC), "Ctrl+C"},
        {std::string(1, CtrlZ), "Ctrl+Z"},
        {named(PageUpKey), "Page Up"},
        {named(HomeKey), "Home"},
        {named(F1Key), "F1"},
        {named(functionKey(10)), "F10"},
        {named(F12Key), "F12"},
        // A key the table cannot name is none, so the table fails, not a
        // row with a wrong name.
        {"`", std::nullopt},
        {"|", std::nullopt},
        {"\x7f", std::nullopt},
        {named('z'), std::nullopt},
        {"", std::nullopt},
        {"ab", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyName(c.key), c.name) << "key of " << c.key.size() << " bytes, last "
                                          << (c.key.empty() ? 0 : static_cast<unsigned char>(c.key.back()));
}
