// Making a level: the generator's search with a stop hook that polls the
// layer, then the store's add and enterLevel.
#include "play/level_making.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <thread>

#include "core/board.h"
#include "generate/daily_seed.h"
#include "gfx/graphics_layer.h"
#include "play/giving_way.h"
#include "play/level_entry.h"
#include "play/play_aids.h"
#include "play/progress.h"
#include "store/kind_choice.h"
#include "view/board_view.h"

namespace {

constexpr double ShowMakingAfter = 0.2; // s

std::uint64_t freshSeed()
{
    std::random_device device;
    const auto micros = static_cast<std::uint64_t>(std::llround(clockSeconds() * 1e6));
    return (std::uint64_t{device()} << 32 ^ device()) ^ micros;
}

void makeAndEnter(const LevelKind& kind, std::uint64_t seed)
{
    const double started = clockSeconds();
    const MadeLevel made = makeLevel(kind, seed, std::max(1u, std::thread::hardware_concurrency()), [started] {
        if (giveWayToInput())
            return true;
        bool& making = playAids.frame.makingLevel;
        if (!making && clockSeconds() - started > ShowMakingAfter) {
            making = true;
            renderFrame(aidsOnScreen());
        }
        return false;
    });
    playAids.frame.makingLevel = false;
    gameState.redrawNeeded = true;
    if (made.status != MadeLevel::Made)
        return;
    noteProvenOptimum(made.text, static_cast<std::uint32_t>(made.solution.moves.size()));
    addAndEnterLevel(made.text);
}

} // namespace

const LevelKind& chosenKind()
{
    const std::string& unsaved = playAids.run.unsavedKind;
    const LevelKind* kind = findLevelKind(unsaved.empty() ? readKindChoice() : unsaved);
    return kind ? *kind : defaultLevelKind();
}

void makeLevelOfChosenKind()
{
    makeAndEnter(chosenKind(), freshSeed());
}

void makeLevelOfKind(const LevelKind& kind)
{
    playAids.run.unsavedKind = writeKindChoice(kind.name) ? "" : kind.name;
    makeAndEnter(kind, freshSeed());
}

void makeDailyLevel()
{
    if (const std::optional<std::uint64_t> seed = dailySeed(localDate()))
        makeAndEnter(defaultLevelKind(), *seed);
}

std::string localDate()
{
    const auto seconds = static_cast<time_t>(std::floor(clockSeconds()));
    struct tm local {};
    char text[16] = "";
    if (!localtime_r(&seconds, &local) || strftime(text, sizeof text, "%Y-%m-%d", &local) == 0)
        return {};
    return text;
}
