// The new-level panel's fields and keys; making the level is level_making's.
#include "play/new_level_panel.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/board.h"
#include "gfx/key_names.h"
#include "play/level_making.h"
#include "play/play_aids.h"

namespace {

constexpr char BackspaceKey = 8;
// The largest 64-bit seed, 18446744073709551615, has 20 digits, so a longer entry could gain only
// leading zeros.
constexpr std::size_t MostSeedDigits = 20;

// The order is relied on: nameOf uses the value as an index into its names, and Seed comes last
// here as in both lists of shownFields.
enum class Field { Kind, Mode, Colours, Height, Spares, MinMoves, MaxMoves, Seed };

NewLevelChoice& choice()
{
    return playAids.run.newLevel;
}

int tabledKinds()
{
    return static_cast<int>(levelKinds().size());
}

bool customChosen()
{
    // The index one past the tabled kinds stands for the custom kind, so levelKinds() may be
    // indexed with it only after this test fails.
    return choice().kind == tabledKinds();
}

std::vector<Field> shownFields()
{
    if (!customChosen())
        return {Field::Kind, Field::Seed};
    return {Field::Kind,   Field::Mode,     Field::Colours,  Field::Height,
            Field::Spares, Field::MinMoves, Field::MaxMoves, Field::Seed};
}

Field fieldUnderCursor()
{
    const std::vector<Field> fields = shownFields();
    // The list has two rows for a tabled kind and eight for the custom one; the clamp keeps the
    // index inside whichever is shown.
    return fields[static_cast<std::size_t>(std::clamp<int>(choice().field, 0, static_cast<int>(fields.size()) - 1))];
}

KindName chosenInPanel()
{
    if (customChosen())
        return KindName{.tabled = nullptr, .custom = choice().custom};
    return KindName{.tabled = &levelKinds()[static_cast<std::size_t>(choice().kind)], .custom = {}};
}

std::optional<std::uint64_t> typedSeed()
{
    const std::string& digits = choice().seed;
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    // Empty text, a number above 64 bits and trailing characters all give no seed, which
    // makeLevelOfChoice takes as a request for a fresh one.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return seed;
}

std::string valueOf(Field field)
{
    const CustomKind& c = choice().custom;
    switch (field) {
    case Field::Kind:
        return customChosen() ? "Eigene" : levelKinds()[static_cast<std::size_t>(choice().kind)].name;
    case Field::Mode:
        return c.mode == Standard ? "Standard" : "Extended";
    case Field::Colours:
        return std::to_string(c.colours);
    case Field::Height:
        return std::to_string(c.height);
    case Field::Spares:
        return std::to_string(c.spares);
    case Field::MinMoves:
        return std::to_string(c.minMoves);
    case Field::MaxMoves:
        return std::to_string(c.maxMoves);
    case Field::Seed:
        break;
    }
    // The dereference relies on typeSeedDigit, which takes back a digit that no longer fits: text
    // that is not empty always parses. Leading zeros vanish here, so 007 shows as 7.
    return choice().seed.empty() ? "neu" : std::to_string(*typedSeed());
}

std::string nameOf(Field field)
{
    constexpr const char* names[] = {"Art",          "Modus",         "Farben",       "Höhe",
                                     "Freie Säulen", "Züge mindest.", "Züge höchst.", "Seed"};
    return names[static_cast<int>(field)];
}

// The panel as it shows, reason kept unless cleared.
void showPanel(const std::string& reason)
{
    NewLevelPanelContent& content = playAids.frame.newLevel;
    content.fields.clear();
    for (const Field field : shownFields())
        content.fields.push_back({nameOf(field), valueOf(field)});
    content.cursor = std::clamp<int>(choice().field, 0, static_cast<int>(content.fields.size()) - 1);
    const std::optional<std::uint64_t> seed = typedSeed();
    content.idLine = "ID: " + formatKindName(chosenInPanel()) + "-" + (seed ? std::to_string(*seed) : "(neuer Seed)");
    // The cursor keys pass the content's own reason in, so nothing above may change content.reason
    // before this assignment.
    content.reason = reason;
    gameState.redrawNeeded = true;
}

// One step of a value; the others follow so that the columns stay within
// the board's and the band stays a band.
void stepValue(int step)
{
    CustomKind& c = choice().custom;
    const int mostColumns = MaxColumns;
    switch (fieldUnderCursor()) {
    case Field::Kind:
        // The custom kind counts as one more choice, and adding the count first keeps the
        // remainder from going negative: with 3 tabled kinds, a step down from 0 gives (0 - 1 + 4)
        // % 4 = 3, the custom kind.
        choice().kind = (choice().kind + step + tabledKinds() + 1) % (tabledKinds() + 1);
        break;
    case Field::Mode:
        c.mode = c.mode == Standard ? Extended : Standard;
        break;
    case Field::Colours:
        c.colours = std::clamp(c.colours + step, MinCustomColours, mostColumns - MinCustomSpares);
        // More colours push spares out, while more spares stop at the room left. With 12 columns
        // at most, 8 colours and 4 spares step up to 9 and 3.
        c.spares = std::min(c.spares, mostColumns - c.colours);
        break;
    case Field::Height:
        c.height = std::clamp(c.height + step, MinCustomHeight, static_cast<int>(MaxCapacity));
        break;
    case Field::Spares:
        c.spares = std::clamp(c.spares + step, MinCustomSpares, mostColumns - c.colours);
        break;
    case Field::MinMoves:
        c.minMoves = std::clamp(c.minMoves + step, 1, MaxCustomMoves);
        // The other end is pushed along: a band of 20 to 20 stepped up here becomes 21 to 21.
        c.maxMoves = std::max(c.maxMoves, c.minMoves);
        break;
    case Field::MaxMoves:
        c.maxMoves = std::clamp(c.maxMoves + step, 1, MaxCustomMoves);
        c.minMoves = std::min(c.minMoves, c.maxMoves);
        break;
    case Field::Seed:
        // Leaves without showPanel, so a reason on display stays.
        return;
    }
    showPanel({});
}

void typeSeedDigit(char digit)
{
    std::string& seed = choice().seed;
    if (seed.size() < MostSeedDigits)
        seed += digit;
    // A 20th digit can overflow: after 1844674407370955161 a 5 still fits, a 6 is taken off again.
    if (!typedSeed())
        seed.pop_back();
    const std::vector<Field> fields = shownFields();
    // Seed is the last row for either sort of kind, so digits can be typed from any field.
    choice().field = static_cast<int>(fields.size()) - 1;
    showPanel({});
}

void makeChosenLevel()
{
    const LevelMaking made = makeLevelOfChoice(chosenInPanel(), typedSeed());
    // Otherwise the seed stays, and Enter asks for the same number again. The panel may have
    // closed meanwhile, and showPanel only fills its content, never opens it.
    if (made.outcome == LevelMaking::Entered)
        choice().seed.clear();
    else if (newLevelPanelShown())
        showPanel(made.reason);
}

bool namedPanelKey(char code)
{
    switch (code) {
    case UpKey:
    case DownKey:
        choice().field =
            std::clamp<int>(choice().field + (code == UpKey ? -1 : 1), 0, static_cast<int>(shownFields().size()) - 1);
        showPanel(playAids.frame.newLevel.reason);
        return true;
    case LeftKey:
    case RightKey:
        stepValue(code == LeftKey ? -1 : 1);
        return true;
    case functionKey(10):
        closeOverlay();
        return true;
    default:
        return false;
    }
}

} // namespace

void openNewLevelPanel()
{
    closeOverlay();
    const KindName chosen = chosenKindName();
    // The subtraction needs chosen.tabled to point into the levelKinds() array itself, not at a
    // copy.
    choice().kind = chosen.tabled ? static_cast<int>(chosen.tabled - levelKinds().data()) : tabledKinds();
    choice().custom = chosen.tabled ? CustomKind{} : chosen.custom;
    choice().seed.clear();
    choice().field = 0;
    playAids.frame.overlay = Overlay::NewLevel;
    showPanel({});
}

bool newLevelPanelShown()
{
    return playAids.frame.overlay == Overlay::NewLevel;
}

bool newLevelPanelKey(const std::string& key)
{
    // Needs a key that is not empty; runPass asks only then. On false it closes the panel and
    // hands the key to applyKey.
    const char code = key[0];
    if (code >= '0' && code <= '9')
        typeSeedDigit(code);
    else if (code == BackspaceKey) {
        if (!choice().seed.empty())
            choice().seed.pop_back();
        showPanel({});
    } else if (code == EnterKey)
        makeChosenLevel();
    else if (code == TabKey)
        closeOverlay();
    else
        return code == NamedKeyPrefix && key.size() > 1 && namedPanelKey(key[1]);
    return true;
}

void newLevelPanelWheelStep(bool rolledUp)
{
    stepValue(rolledUp ? 1 : -1);
}
