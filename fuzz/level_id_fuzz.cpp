// Level IDs from any bytes: an ID read back is the text it was read from,
// but for the letter case, and its normal form reads as the same ID; a
// custom one keeps within the game's limits.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "generate/level_id.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<LevelId> id = parseLevelId(text);
    if (!id)
        return 0;
    const std::string normal = formatLevelId(*id);
    require(std::equal(normal.begin(), normal.end(), text.begin(), text.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    }));
    const std::optional<LevelId> again = parseLevelId(normal);
    require(again && again->form == id->form && again->seed == id->seed && again->kind == id->kind &&
            again->custom == id->custom && again->date == id->date);
    require(id->form != LevelId::Custom || customKindValid(id->custom));
    return 0;
}
