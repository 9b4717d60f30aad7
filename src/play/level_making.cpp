// Making a level: the generator's search with a stop hook that polls the
// layer, then the store's add and enterLevel.
#include "play/level_making.h"
#include "play/level_making_testing.h"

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
#include "play/level_ids.h"
#include "play/play_aids.h"
#include "play/progress.h"
#include "store/kind_choice.h"
#include "view/board_view.h"

namespace {

constexpr double ShowMakingAfter = 0.2; // s

// A choice whose file could not be written holds for this run.
std::string unsavedChoice;
unsigned makingThreads = 0;
LevelMaking lastMade;

std::uint64_t freshSeed()
{
    std::random_device device;
    const auto micros = static_cast<std::uint64_t>(std::llround(clockSeconds() * 1e6));
    return (std::uint64_t{device()} << 32 ^ device()) ^ micros;
}

// Why no try of the seed fitted, by the reason most of them had, short
// enough for the panel's line.
std::string notMadeReason(const LevelId& id, const CandidateMisses& m)
{
    const LevelKind kind = id.form == LevelId::Custom ? customLevelKind(id.custom) : *id.kind;
    const int most = std::max({m.fewer, m.more, m.unproven, m.unsolvable});
    if (most == 0)
        return "Nicht machbar: jede Stellung ist gelöst oder ein mitgeliefertes Level";
    if (most == m.fewer)
        return "Nicht machbar: so gebaut braucht kein Level " + std::to_string(kind.minMoves) + " Züge";
    if (most == m.more)
        return "Nicht machbar: so gebaut braucht jedes Level mehr als " + std::to_string(kind.maxMoves) + " Züge";
    if (most == m.unproven)
        return "Nicht machbar: kürzeste Lösung nicht in " + std::to_string(kind.proofStates) + " Stellungen beweisbar";
    return "Nicht machbar: so gemischt ist kein Level lösbar";
}

LevelMaking madeLevel(const LevelId& id)
{
    const double started = clockSeconds();
    const unsigned threads = makingThreads > 0 ? makingThreads : std::max(1u, std::thread::hardware_concurrency());
    const MadeLevel made = makeLevelOfId(id, threads, [started] {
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
    if (made.status == MadeLevel::Stopped)
        return {LevelMaking::GaveWay, {}, formatLevelId(id)};
    if (made.status != MadeLevel::Made)
        return {LevelMaking::NotMade, notMadeReason(id, made.misses), formatLevelId(id)};
    noteProvenOptimum(made.text, static_cast<std::uint32_t>(made.solution.moves.size()));
    keepLevelId(id, made.text);
    addAndEnterLevel(made.text);
    return {LevelMaking::Entered, {}, formatLevelId(id)};
}

void choose(const KindName& kind)
{
    const std::string name = formatKindName(kind);
    unsavedChoice = writeKindChoice(name) ? "" : name;
}

} // namespace

LevelMaking makeAndEnterLevelOfId(const LevelId& id)
{
    lastMade = madeLevel(id);
    return lastMade;
}

const LevelMaking& lastLevelMade()
{
    return lastMade;
}

KindName chosenKindName()
{
    const std::optional<KindName> kind = parseKindName(unsavedChoice.empty() ? readKindChoice() : unsavedChoice);
    return kind ? *kind : KindName{.tabled = &defaultLevelKind(), .custom = {}};
}

const LevelKind& chosenKind()
{
    const KindName kind = chosenKindName();
    if (kind.tabled)
        return *kind.tabled;
    static LevelKind custom;
    custom = customLevelKind(kind.custom);
    return custom;
}

void makeLevelOfChosenKind()
{
    makeAndEnterLevelOfId(levelIdOfKind(chosenKindName(), freshSeed()));
}

void makeLevelOfKind(const LevelKind& kind)
{
    choose(KindName{.tabled = &kind, .custom = {}});
    makeAndEnterLevelOfId(tabledLevelId(kind, freshSeed()));
}

LevelMaking makeLevelOfChoice(const KindName& kind, std::optional<std::uint64_t> seed)
{
    choose(kind);
    return makeAndEnterLevelOfId(levelIdOfKind(kind, seed ? *seed : freshSeed()));
}

void makeDailyLevel()
{
    if (const std::optional<LevelId> id = dailyLevelId(localDate()))
        makeAndEnterLevelOfId(*id);
}

void setLevelMakingThreads(unsigned threads)
{
    makingThreads = threads;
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
