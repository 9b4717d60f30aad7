// Making a level: the generator's search with a stop hook that polls the
// layer, then the store's add and enterLevel, and the answer that names
// what came. z pressed meanwhile queues one more of the chosen kind.
#include "play/level_making.h"
#include "play/level_making_testing.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>

#include "core/board.h"
#include "generate/daily_seed.h"
#include "gfx/graphics_layer.h"
#include "play/answers.h"
#include "play/giving_way.h"
#include "play/level_entry.h"
#include "play/level_ids.h"
#include "play/play_aids.h"
#include "play/progress.h"
#include "solve/usable_threads.h"
#include "store/kind_choice.h"
#include "view/board_view.h"

namespace {

constexpr double ShowMakingAfter = 0.2; // s
// z presses kept while levels are made; more are taken and dropped.
constexpr int MostQueued = 4;

// z presses taken while a level was being made, each a level still to make.
int queued = 0;
// 0 leaves the number to usableThreads().
unsigned makingThreads = 0;
LevelMaking lastMade;

std::uint64_t freshSeed()
{
    // The shift binds tighter than ^, so one draw fills the upper 32 bits and the other the lower
    // ones. The clock's microseconds are mixed in because random_device may repeat its sequence on
    // some platforms.
    std::random_device device;
    const auto micros = static_cast<std::uint64_t>(std::llround(clockSeconds() * 1e6));
    return (std::uint64_t{device()} << 32 ^ device()) ^ micros;
}

unsigned threadsForMaking()
{
    return makingThreads > 0 ? makingThreads : usableThreads();
}

// Input other than z ends the making; each z waiting is taken and queued.
bool inputEndsMaking()
{
    // Waiting keys are looked at first, since giveWayToInput would not tell a z from other input.
    // A key that ends the making goes to holdKey instead of being lost here.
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

// Why no try of the seed fitted, by the reason most of them had, short
// enough for the panel's line.
std::string notMadeReason(const LevelId& id, const CandidateMisses& m)
{
    // An ID that is not custom must have its kind set, as it is dereferenced unchecked.
    const LevelKind kind = id.form == LevelId::Custom ? customLevelKind(id.custom) : *id.kind;
    // On a tie the test that comes first below wins: with fewer 3, more 3 and unproven 1 the
    // answer names the minimum of moves.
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

// The ID's level, from about ShowMakingAfter on with a frame that says a
// level is being made; added and entered when made.
LevelMaking madeLevel(const LevelId& id)
{
    const double started = clockSeconds();
    // The search calls this hook again and again, and true stops it. With a start at 10.0 s, the
    // first call after 10.2 s draws the frame; the flag keeps later calls from drawing it again.
    const MadeLevel made = makeLevelOfId(id, threadsForMaking(), [started] {
        if (inputEndsMaking())
            return true;
        bool& making = playAids.frame.makingLevel;
        if (!making && clockSeconds() - started > ShowMakingAfter) {
            making = true;
            renderFrame(aidsOnScreen());
        }
        return false;
    });
    // Cleared before any outcome is handled, so that neither a stopped nor a failed making leaves
    // the message in later frames.
    playAids.frame.makingLevel = false;
    gameState.redrawNeeded = true;
    if (made.status == MadeLevel::Stopped)
        return {LevelMaking::GaveWay, {}, formatLevelId(id), {}};
    if (made.status != MadeLevel::Made)
        return {LevelMaking::NotMade, notMadeReason(id, made.misses), formatLevelId(id), {}};
    // The optimum and the ID are noted before the level is added, so both are kept even when the
    // level file takes nothing.
    noteProvenOptimum(made.text, static_cast<std::uint32_t>(made.solution.moves.size()));
    keepLevelId(id, made.text);
    if (id.form == LevelId::Daily)
        playAids.run.progress.dailyLayouts[id.date] = made.text;
    const AddedLevel added = addAndEnterLevel(made.text);
    // The reason stays empty because addAndEnterLevel has shown its own notice; answerMade then
    // adds no answer.
    if (added.status == AddedLevel::Failed)
        return {LevelMaking::NotMade, {}, formatLevelId(id), added};
    return {LevelMaking::Entered, {}, formatLevelId(id), added};
}

// The answer to one level made, or to the first and last of a queue.
void answerMade(const LevelMaking& made, std::uint32_t firstEntered)
{
    const std::string level = std::to_string(made.added.level);
    if (made.outcome == LevelMaking::NotMade && !made.reason.empty())
        showAnswer(made.reason);
    if (made.outcome != LevelMaking::Entered)
        return;
    // firstEntered is 0 for a level that was not queued. If the first level became 120 and two
    // queued ones 121 and 122, the last answer reads "Neue Level 120 bis 122", followed by the
    // last ID.
    if (firstEntered == 0 && made.added.status == AddedLevel::Stored)
        showAnswer("Schon vorhanden: Level " + level + ", " + made.id);
    else if (firstEntered == 0)
        showAnswer("Neues Level " + level + ": " + made.id);
    else
        showAnswer("Neue Level " + std::to_string(firstEntered) + " bis " + level + ", zuletzt " + made.id);
}

// The ID's level, then those queued meanwhile, of the kind chosen then.
LevelMaking makeWithQueue(const LevelId& id)
{
    queued = 0;
    lastMade = madeLevel(id);
    answerMade(lastMade, 0);
    const std::uint32_t firstEntered = lastMade.added.level;
    // Presses of z during a queued level raise the count again, so the loop can run more than
    // MostQueued times. An outcome other than Entered ends it, and the levels still queued are
    // dropped.
    while (lastMade.outcome == LevelMaking::Entered && queued > 0) {
        --queued;
        lastMade = madeLevel(levelIdOfKind(chosenKindName(), freshSeed()));
        answerMade(lastMade, firstEntered);
    }
    queued = 0;
    return lastMade;
}

void choose(const KindName& kind)
{
    const std::string name = formatKindName(kind);
    // The name is remembered here only when the file did not take it; a later successful write
    // empties it, so that chosenKindName reads the file again.
    playAids.run.unsavedKind = writeKindChoice(name) ? "" : name;
}

std::string germanDate(const std::string& date)
{
    // Expects year, month and day as in "2024-03-09", which gives "09.03.2024". A text shorter
    // than eight characters makes substr throw, so makeDailyLevel calls this only once
    // dailyLevelId has accepted the date.
    return date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
}

} // namespace

LevelMaking makeAndEnterLevelOfId(const LevelId& id)
{
    return makeWithQueue(id);
}

const LevelMaking& lastLevelMade()
{
    return lastMade;
}

KindName chosenKindName()
{
    // A choice that could not be written goes before the file's. Text that does not parse as a
    // kind gives the default kind.
    const std::optional<KindName> kind =
        parseKindName(playAids.run.unsavedKind.empty() ? readKindChoice() : playAids.run.unsavedKind);
    return kind ? *kind : KindName{.tabled = &defaultLevelKind(), .custom = {}};
}

const LevelKind& chosenKind()
{
    const KindName kind = chosenKindName();
    if (kind.tabled)
        return *kind.tabled;
    // Static so that the returned reference outlives the call. The next call with a custom kind
    // overwrites it, so a caller that needs the old values must copy them.
    static LevelKind custom;
    custom = customLevelKind(kind.custom);
    return custom;
}

void makeLevelOfChosenKind()
{
    makeWithQueue(levelIdOfKind(chosenKindName(), freshSeed()));
}

void makeLevelOfKind(const LevelKind& kind)
{
    choose(KindName{.tabled = &kind, .custom = {}});
    makeWithQueue(tabledLevelId(kind, freshSeed()));
}

LevelMaking makeLevelOfChoice(const KindName& kind, std::optional<std::uint64_t> seed)
{
    choose(kind);
    // A given seed counts even when it is 0; only an absent one is drawn fresh. Levels queued
    // meanwhile get fresh seeds in either case.
    return makeWithQueue(levelIdOfKind(kind, seed ? *seed : freshSeed()));
}

void makeDailyLevel()
{
    const std::string date = localDate();
    const std::optional<LevelId> id = dailyLevelId(date);
    if (!id)
        return;
    const std::string name = "Level des Tages " + germanDate(date);
    const auto& known = playAids.run.progress.dailyLayouts;
    const auto found = known.find(date);
    // The layout is compared as well as the ID, because a layout that already had another ID keeps
    // that one and would not be recognised by the daily ID.
    if (levelIdOf(gameState.startLayout) == formatLevelId(*id) ||
        (found != known.end() && found->second == gameState.startLayout)) {
        showAnswer(name + " ist schon da");
        return;
    }
    AddedLevel added;
    if (found != known.end()) {
        // Made earlier this run, perhaps only for the chooser's streak.
        keepLevelId(*id, found->second);
        added = addAndEnterLevel(found->second);
    } else {
        // madeLevel also stores the layout under its date, so a second call on the same day takes
        // the branch above instead of searching again.
        lastMade = madeLevel(*id);
        if (lastMade.outcome == LevelMaking::NotMade && !lastMade.reason.empty())
            showAnswer(lastMade.reason);
        if (lastMade.outcome != LevelMaking::Entered)
            return;
        added = lastMade.added;
    }
    if (added.status != AddedLevel::Failed)
        showAnswer(name + ": Level " + std::to_string(added.level));
}

std::optional<std::string> dailyLevelOf(const std::string& date, bool& cut)
{
    // Tells the two empty results apart: with cut set, dailyStep tries the same day again; without
    // it, the day counts as not solved.
    cut = false;
    const std::optional<LevelId> id = dailyLevelId(date);
    if (!id)
        return std::nullopt;
    std::map<std::string, std::string, std::less<>>& known = playAids.run.progress.dailyLayouts;
    if (const auto found = known.find(date); found != known.end())
        return found->second;
    // The assignment is also the hook's result, so cut ends up true exactly when the last call
    // asked to stop. Unlike in madeLevel, z is not queued here and no frame is drawn.
    const MadeLevel made = makeLevelOfId(*id, threadsForMaking(), [&cut] { return cut = giveWayToInput(); });
    if (made.status != MadeLevel::Made)
        return std::nullopt;
    noteProvenOptimum(made.text, static_cast<std::uint32_t>(made.solution.moves.size()));
    // The level is neither entered nor added to the file, only remembered for this run, so that
    // asking for the date again needs no search.
    return known[date] = made.text;
}

void setLevelMakingThreads(unsigned threads)
{
    makingThreads = threads;
}

std::string dateBefore(const std::string& date, int days)
{
    using namespace std::chrono;
    const auto number = [&](std::size_t at, std::size_t length) { return std::stoi(date.substr(at, length)); };
    // Checked before number is first called, so the empty text that localDate gives on failure
    // comes back empty instead of making substr or stoi throw.
    if (date.size() != 10)
        return {};
    // Counting in sys_days carries over month ends and leap years: one day before "2024-03-01" is
    // "2024-02-29".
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
    // Rounded down to whole seconds, so the date does not change before local midnight is reached.
    const auto seconds = static_cast<time_t>(std::floor(clockSeconds()));
    struct tm local {};
    char text[16] = "";
    // Either call failing gives an empty date, which callers must expect; strftime returns 0 when
    // the text does not fit.
    if (!localtime_r(&seconds, &local) || strftime(text, sizeof text, "%Y-%m-%d", &local) == 0)
        return {};
    return text;
}
