// Making a level: the generator's search with a stop hook that polls the
// layer, then the store's add and enterLevel, and the answer that names
// what came. z pressed meanwhile queues one more of the chosen kind.
#include "play/level_making.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "core/board.h"
#include "generate/daily_seed.h"
#include "gfx/graphics_layer.h"
#include "play/answers.h"
#include "play/giving_way.h"
#include "play/level_entry.h"
#include "play/play_aids.h"
#include "play/progress.h"
#include "store/kind_choice.h"
#include "view/board_view.h"

namespace {

constexpr double ShowMakingAfter = 0.2; // s
// z presses kept while levels are made; more are taken and dropped.
constexpr int MostQueued = 4;

// A choice whose file could not be written holds for this run.
std::string unsavedChoice;
// z presses taken while a level was being made, each a level still to make.
int queued = 0;

std::uint64_t freshSeed()
{
    std::random_device device;
    const auto micros = static_cast<std::uint64_t>(std::llround(clockSeconds() * 1e6));
    return (std::uint64_t{device()} << 32 ^ device()) ^ micros;
}

// Input other than z ends the making; each z waiting is taken and queued.
bool inputEndsMaking()
{
    while (keysWaiting() > 0) {
        std::string key = pollKey();
        if (key != "z") {
            holdKey(std::move(key));
            return true;
        }
        queued = std::min(queued + 1, MostQueued);
    }
    return giveWayToInput();
}

// From about ShowMakingAfter on, the frame says that a level is being made.
MadeLevel make(const LevelKind& kind, std::uint64_t seed)
{
    const double started = clockSeconds();
    const MadeLevel made = makeLevel(kind, seed, std::max(1u, std::thread::hardware_concurrency()), [started] {
        if (inputEndsMaking())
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
    return made;
}

// One level of the kind, added and entered; false when none was entered.
// A level the file holds already enters its stored copy, and the answer
// says so.
bool makeAndEnter(const LevelKind& kind, std::uint64_t seed, std::uint32_t& firstEntered)
{
    const MadeLevel made = make(kind, seed);
    if (made.status != MadeLevel::Made)
        return false;
    noteProvenOptimum(made.text, static_cast<std::uint32_t>(made.solution.moves.size()));
    const AddedLevel added = addAndEnterLevel(made.text);
    if (added.status == AddedLevel::Failed)
        return false;
    const std::string level = std::to_string(added.level);
    if (firstEntered == 0 && added.status == AddedLevel::Stored)
        showAnswer("Schon vorhanden: Level " + level + ", " + kind.name);
    else if (firstEntered == 0)
        showAnswer("Neues Level " + level + ": " + kind.name);
    else
        showAnswer("Neue Level " + std::to_string(firstEntered) + " bis " + level + ": " + kind.name);
    firstEntered = firstEntered == 0 ? added.level : firstEntered;
    return true;
}

// The kind's level, then those queued meanwhile, of the kind chosen then.
void makeWithQueue(const LevelKind& kind)
{
    queued = 0;
    std::uint32_t firstEntered = 0;
    bool entered = makeAndEnter(kind, freshSeed(), firstEntered);
    while (entered && queued > 0) {
        --queued;
        entered = makeAndEnter(chosenKind(), freshSeed(), firstEntered);
    }
    queued = 0;
}

// The day's level, from this run's own copy when made before; made by
// makeOne otherwise.
std::optional<std::string> dailyLayout(const std::string& date, std::uint64_t seed,
                                       const std::function<MadeLevel(const LevelKind&, std::uint64_t)>& makeOne)
{
    std::map<std::string, std::string, std::less<>>& known = playAids.run.progress.dailyLayouts;
    if (const auto found = known.find(date); found != known.end())
        return found->second;
    const MadeLevel made = makeOne(defaultLevelKind(), seed);
    if (made.status != MadeLevel::Made)
        return std::nullopt;
    noteProvenOptimum(made.text, static_cast<std::uint32_t>(made.solution.moves.size()));
    return known[date] = made.text;
}

std::string germanDate(const std::string& date)
{
    return date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
}

} // namespace

const LevelKind& chosenKind()
{
    const LevelKind* kind = findLevelKind(unsavedChoice.empty() ? readKindChoice() : unsavedChoice);
    return kind ? *kind : defaultLevelKind();
}

void makeLevelOfChosenKind()
{
    makeWithQueue(chosenKind());
}

void makeLevelOfKind(const LevelKind& kind)
{
    unsavedChoice = writeKindChoice(kind.name) ? "" : kind.name;
    makeWithQueue(kind);
}

void makeDailyLevel()
{
    const std::string date = localDate();
    const std::optional<std::uint64_t> seed = dailySeed(date);
    if (!seed)
        return;
    const std::optional<std::string> layout = dailyLayout(date, *seed, make);
    if (!layout)
        return;
    const std::string name = "Level des Tages " + germanDate(date);
    if (*layout == gameState.startLayout) {
        showAnswer(name + " ist schon da");
        return;
    }
    const AddedLevel added = addAndEnterLevel(*layout);
    if (added.status != AddedLevel::Failed)
        showAnswer(name + ": Level " + std::to_string(added.level));
}

std::optional<std::string> dailyLevelOf(const std::string& date, bool& cut)
{
    cut = false;
    const std::optional<std::uint64_t> seed = dailySeed(date);
    if (!seed)
        return std::nullopt;
    return dailyLayout(date, *seed, [&cut](const LevelKind& kind, std::uint64_t daySeed) {
        const MadeLevel made = makeLevel(kind, daySeed, std::max(1u, std::thread::hardware_concurrency()),
                                         [&cut] { return cut = giveWayToInput(); });
        return made;
    });
}

std::string dateBefore(const std::string& date, int days)
{
    using namespace std::chrono;
    const auto number = [&](std::size_t at, std::size_t length) { return std::stoi(date.substr(at, length)); };
    if (date.size() != 10)
        return {};
    const sys_days day = sys_days(year_month_day(year(number(0, 4)), month(static_cast<unsigned>(number(5, 2))),
                                                 std::chrono::day(static_cast<unsigned>(number(8, 2))))) -
        std::chrono::days(days);
    const year_month_day before(day);
    char text[16] = "";
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(before.year()),
                  static_cast<unsigned>(before.month()), static_cast<unsigned>(before.day()));
    return text;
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
