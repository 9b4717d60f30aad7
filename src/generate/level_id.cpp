// Level IDs read and written, and the custom kind's recipe. The reader takes
// only the normal form's shape, so that each level has one ID per form.
#include "generate/level_id.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "generate/daily_seed.h"

namespace {

constexpr std::string_view DailyName = "Tag";
constexpr std::string_view CustomName = "Eigene";

bool sameLetters(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too: std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Takes a decimal number without sign or leading zero off the front of text.
template <class Number>
bool takeNumber(std::string_view& text, Number& value)
{
    // When text is digits to its end the search gives npos, which min turns into the full length.
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    // "0" passes but "007" does not, so a number has just one accepted spelling.
    if (digits == 0 || (digits > 1 && text[0] == '0'))
        return false;
    // A number too large for the type of value is refused here, with text still whole.
    const auto [end, error] = std::from_chars(text.data(), text.data() + digits, value);
    if (error != std::errc() || end != text.data() + digits)
        return false;
    text.remove_prefix(digits);
    return true;
}

// The letter must be passed in lower case, as only the text's side is lowered; signs such as '+'
// and '-' come through std::tolower unchanged.
bool takeLetter(std::string_view& text, char letter)
{
    if (text.empty() || std::tolower(static_cast<unsigned char>(text[0])) != letter)
        return false;
    text.remove_prefix(1);
    return true;
}

// "S4x5+2z12-18" off the front of text.
bool takeCustomFields(std::string_view& text, CustomKind& custom)
{
    if (text.empty())
        return false;
    const char mode = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (mode != 's' && mode != 'e')
        return false;
    text.remove_prefix(1);
    custom.mode = mode == 's' ? Standard : Extended;
    // The && chain reads strictly left to right: "S4x5+2z12-18" gives 4 colours, height 5, 2
    // spares and the band 12 to 18. The range check comes last because it needs all the fields.
    // After a failure text and custom may be half changed, so callers must drop both.
    return takeNumber(text, custom.colours) && takeLetter(text, 'x') && takeNumber(text, custom.height) &&
        takeLetter(text, '+') && takeNumber(text, custom.spares) && takeLetter(text, 'z') &&
        takeNumber(text, custom.minMoves) && takeLetter(text, '-') && takeNumber(text, custom.maxMoves) &&
        customKindValid(custom);
}

// The kind's name before the first '-', and what follows it.
bool splitName(std::string_view text, std::string_view& name, std::string_view& rest)
{
    // The first dash ends the name, as the rest may hold more: "Eigene-S4x5+2z12-18-7" splits into
    // "Eigene" and "S4x5+2z12-18-7". A tabled kind whose name held a dash could not be found.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos)
        return false;
    name = text.substr(0, dash);
    rest = text.substr(dash + 1);
    return true;
}

// The pointer leads into what levelKinds() gives, and LevelId and KindName store it, so those
// entries must outlive them.
const LevelKind* tabledKindNamed(std::string_view name)
{
    for (const LevelKind& kind : levelKinds())
        if (sameLetters(name, kind.name))
            return &kind;
    return nullptr;
}

} // namespace

bool customKindValid(const CustomKind& c)
{
    // Colours and spares share the board's columns: with MaxColumns at 8, 6 colours leave room for
    // 2 spares but not for 3.
    return (c.mode == Standard || c.mode == Extended) && c.colours >= MinCustomColours && c.spares >= MinCustomSpares &&
        c.colours + c.spares <= MaxColumns && c.colours <= ColourCount && c.height >= MinCustomHeight &&
        c.height <= MaxCapacity && c.minMoves >= 1 && c.minMoves <= c.maxMoves && c.maxMoves <= MaxCustomMoves;
}

// Must write the same shape that takeCustomFields reads, or a formatted ID would no longer parse.
std::string customKindName(const CustomKind& c)
{
    return std::string(CustomName) + "-" + (c.mode == Standard ? "S" : "E") + std::to_string(c.colours) + "x" +
        std::to_string(c.height) + "+" + std::to_string(c.spares) + "z" + std::to_string(c.minMoves) + "-" +
        std::to_string(c.maxMoves);
}

// Height 5 and the band 12 to 18 give spares from height 2 and scrambles of 36 to 144. The lower
// limit of 1 matters for height 1, where half rounds down to 0.
LevelKind customLevelKind(const CustomKind& c)
{
    // Scrambles long enough to reach the band's top, spares from half the
    // height, and holes as the harder tabled kinds have.
    return LevelKind{.name = "Eigene",
                     .mode = c.mode,
                     .minColours = c.colours,
                     .maxColours = c.colours,
                     .minHeight = c.height,
                     .maxHeight = c.height,
                     .minSpares = c.spares,
                     .maxSpares = c.spares,
                     .minSpareHeight = std::max(1, c.height / 2),
                     .pattern = 1,
                     .minScramble = 3 * c.minMoves,
                     .maxScramble = 8 * c.maxMoves,
                     .maxHoles = 2,
                     .minMoves = c.minMoves,
                     .maxMoves = c.maxMoves,
                     .proofStates = CustomProofStates,
                     .attempts = CustomAttempts};
}

// The two fixed names are tried before the table, so a tabled kind of the same name would not be
// reached. The tabled branch leaves id.form at its default, which formatLevelId and makeLevelOfId
// later go by.
std::optional<LevelId> parseLevelId(std::string_view text)
{
    std::string_view name, rest;
    if (!splitName(text, name, rest))
        return std::nullopt;
    LevelId id;
    if (sameLetters(name, DailyName))
        return dailyLevelId(rest);
    if (sameLetters(name, CustomName)) {
        id.form = LevelId::Custom;
        if (!takeCustomFields(rest, id.custom) || !takeLetter(rest, '-'))
            return std::nullopt;
    } else {
        id.kind = tabledKindNamed(name);
        if (id.kind == nullptr)
            return std::nullopt;
    }
    // Text left after the seed refuses the whole ID, even a single space.
    if (!takeNumber(rest, id.seed) || !rest.empty())
        return std::nullopt;
    return id;
}

// A Tabled ID leaves the switch and reads id.kind, which must then not be null.
std::string formatLevelId(const LevelId& id)
{
    switch (id.form) {
    case LevelId::Daily:
        return std::string(DailyName) + "-" + id.date;
    case LevelId::Custom:
        return customKindName(id.custom) + "-" + std::to_string(id.seed);
    case LevelId::Tabled:
        break;
    }
    return std::string(id.kind->name) + "-" + std::to_string(id.seed);
}

LevelId tabledLevelId(const LevelKind& kind, std::uint64_t seed)
{
    return LevelId{.form = LevelId::Tabled, .kind = &kind, .custom = {}, .date = {}, .seed = seed};
}

std::optional<LevelId> dailyLevelId(std::string_view date)
{
    const std::optional<std::uint64_t> seed = dailySeed(date);
    if (!seed)
        return std::nullopt;
    // The date is kept as text because formatLevelId writes it instead of the seed. With the
    // default kind filled in, makeLevelOfId needs no branch for daily levels.
    return LevelId{
        .form = LevelId::Daily, .kind = &defaultLevelKind(), .custom = {}, .date = std::string(date), .seed = *seed};
}

LevelId customLevelId(const CustomKind& custom, std::uint64_t seed)
{
    return LevelId{.form = LevelId::Custom, .kind = nullptr, .custom = custom, .date = {}, .seed = seed};
}

// Without a dash only the table is searched, with one only the custom form is tried. A null tabled
// pointer in the result marks a custom kind, and formatKindName and levelIdOfKind choose by it.
std::optional<KindName> parseKindName(std::string_view text)
{
    KindName kind;
    std::string_view name, rest;
    if (!splitName(text, name, rest)) {
        kind.tabled = tabledKindNamed(text);
        return kind.tabled ? std::optional(kind) : std::nullopt;
    }
    if (!sameLetters(name, CustomName) || !takeCustomFields(rest, kind.custom) || !rest.empty())
        return std::nullopt;
    return kind;
}

std::string formatKindName(const KindName& kind)
{
    return kind.tabled ? kind.tabled->name : customKindName(kind.custom);
}

LevelId levelIdOfKind(const KindName& kind, std::uint64_t seed)
{
    return kind.tabled ? tabledLevelId(*kind.tabled, seed) : customLevelId(kind.custom, seed);
}

MadeLevel makeLevelOfId(const LevelId& id, unsigned threads, const std::function<bool()>& stop)
{
    // A custom ID has no tabled kind, so its recipe is built anew from the fields for this call.
    if (id.form == LevelId::Custom)
        return makeLevel(customLevelKind(id.custom), id.seed, threads, stop);
    return makeLevel(*id.kind, id.seed, threads, stop);
}
