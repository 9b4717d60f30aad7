// Argument handling and the subcommands of farbstapel-levels.
#include "levels/commands.h"

#include <charconv>
#include <functional>
#include <optional>

#include "generate/daily_seed.h"
#include "generate/level_kinds.h"
#include "levels/generator.h"
#include "levels/level_check.h"
#include "levels/level_records.h"
#include "levels/level_table.h"
#include "levels/render.h"
#include "solve/solver.h"
#include "solve/usable_threads.h"

namespace {

constexpr const char* Usage = "usage: farbstapel-levels <command> [options]\n"
                              "\n"
                              "commands:\n"
                              "  solve <leveldata>          fewest moves for one level string, with the moves\n"
                              "  check <file>               every record of a level file: parse, normal form,\n"
                              "                             duplicates, static faults, fewest moves\n"
                              "  table <file>               the Markdown of docs/levels.md for a level file\n"
                              "  render <leveldata> <png>   the level as the game window shows it, as PNG\n"
                              "  generate                   write the shipped levels to levels.dat in the\n"
                              "                             working directory (fixed seeds and budget)\n"
                              "  generate --kind K --seed N one new level of kind K from seed N and its\n"
                              "                             proven fewest moves, as the game makes it\n"
                              "  generate --daily DATE      the level of the day DATE, as the game makes it\n"
                              "\n"
                              "options:\n"
                              "  --states N     search budget in positions per level (default 20000000)\n"
                              "  --seconds S    search budget in seconds per level (default 60)\n"
                              "  --tiles DIR    render: folder of the 27 tile files (default: the working\n"
                              "                 directory when it holds 1.bmp, else data/)\n"
                              "  --level N      render: the level number on the status bar (default 1)\n"
                              "  --threads N    threads to search on (default: every CPU it may use, by its\n"
                              "                 affinity and CPU quota); solve gives the\n"
                              "                 same optimum on any number, check, table and generate the\n"
                              "                 same output\n"
                              "  --kind K       generate: Leicht, Mittel, Schwer or Erweitert (default Mittel)\n"
                              "  --seed N       generate: the seed, a whole number from 0 to 2^64-1\n"
                              "  --daily DATE   generate: the daily level of DATE, written YYYY-MM-DD (a\n"
                              "                 Mittel level from a fixed hash of the date)\n"
                              "  --help         this text\n"
                              "\n"
                              "exit status: 0 all proven, 1 unsolvable, unproven, malformed or duplicated\n"
                              "levels, 2 bad arguments or files.\n";

struct Options {
    std::vector<std::string> positional;
    SolveLimits limits;
    std::string tiles;
    std::uint32_t level = 1;
    unsigned threads = usableThreads();
    bool help = false;
    std::string kind;
    std::string seed;
    std::string daily;
    std::vector<std::string> given; // the options named, in order
};

// A number in (0, most]; whole numbers only when `whole`.
bool parseNumber(const std::string& text, double most, bool whole, double& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value > 0 && value <= most &&
        (!whole || value == static_cast<double>(static_cast<std::uint64_t>(value)));
}

struct NumberOption {
    const char* name;
    double most;
    bool whole;
};
constexpr NumberOption NumberOptions[] = {
    {"--states", 1e15, true},
    {"--seconds", 1e9, false},
    {"--level", 4294967295.0, true},
    {"--threads", 1024, true},
};

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            o.help = true;
        } else if (a == "--states" || a == "--seconds" || a == "--tiles" || a == "--level" || a == "--threads" ||
                   a == "--kind" || a == "--seed" || a == "--daily") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            const std::string& v = args[++i];
            o.given.push_back(a);
            double number = 0;
            if (std::string* text = a == "--tiles" ? &o.tiles
                    : a == "--kind"                ? &o.kind
                    : a == "--seed"                ? &o.seed
                    : a == "--daily"               ? &o.daily
                                                   : nullptr) {
                *text = v;
                continue;
            }
            for (const NumberOption& n : NumberOptions)
                if (a == n.name && !parseNumber(v, n.most, n.whole, number)) {
                    error = a + " needs a " + (n.whole ? "whole" : "positive") + " number from " +
                        (n.whole ? "1" : "above 0") + " to " + std::to_string(static_cast<std::uint64_t>(n.most)) +
                        ", not \"" + v + "\"";
                    return false;
                }
            if (a == "--level") {
                o.level = static_cast<std::uint32_t>(number);
            } else if (a == "--threads") {
                o.threads = static_cast<unsigned>(number);
            } else if (a == "--states") {
                o.limits.maxStates = static_cast<std::uint64_t>(number);
            } else {
                o.limits.maxSeconds = number;
            }
        } else if (a.size() > 1 && a.starts_with("--")) {
            error = "unknown option " + a;
            return false;
        } else {
            o.positional.push_back(a);
        }
    }
    return true;
}

// A level string for solve and render: it must parse and be in normal form.
bool levelFromArgument(const std::string& text, ParsedLevel& level, std::ostream& err)
{
    level = parseLevel(text);
    if (const std::string fault = malformation(text, level); !fault.empty()) {
        err << "farbstapel-levels: bad level string \"" << text << "\": " << fault;
        if (level.parseResult == 1)
            err << " (its normal form is " << level.normalForm << ")";
        err << "\n";
        return false;
    }
    return true;
}

int solveCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    ParsedLevel level;
    if (!levelFromArgument(o.positional[0], level, err))
        return ExitUsage;
    SolveLimits limits = o.limits;
    limits.threads = o.threads;
    const SolveResult r = solveBoard(level.board, limits);
    out << modeName(level.board.mode) << ", " << static_cast<int>(level.board.columnCount) << " columns\n";
    if (solvedAtStart(level.board))
        out << "solved at start: the game announces it only after a counted move\n";
    switch (r.status) {
    case SolveStatus::Optimal:
        out << "fewest moves: " << r.moves.size() << " (proven)\n";
        out << "moves: " << formatMoves(r.moves) << "\n";
        break;
    case SolveStatus::Unsolvable:
        out << "unsolvable: " << r.reason << "\n";
        break;
    case SolveStatus::Unproven:
        out << "NOT PROVEN: " << r.reason << "\n";
        if (r.moves.empty())
            out << "best found: none\n";
        else
            out << "best found: " << r.moves.size() << " moves: " << formatMoves(r.moves) << "\n";
        out << "proven lower bound: " << r.lowerBound << " moves\n";
        break;
    }
    out << "states searched: " << r.states << "\n";
    return r.status == SolveStatus::Optimal ? ExitProven : ExitFailed;
}

// Examines the file block by block, handing each block's findings to take.
bool examineFile(const Options& o, const std::function<void(const std::vector<LevelFinding>&)>& take,
                 std::size_t& trailingBytes, std::ostream& err)
{
    LevelExaminer examiner(o.limits, o.threads);
    std::string error;
    if (!readLevelBlocks(
            o.positional[0], [&](const std::vector<LevelRecord>& block) { take(examiner.examine(block)); },
            trailingBytes, error)) {
        err << "farbstapel-levels: " << error << "\n";
        return false;
    }
    return true;
}

int checkCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    std::size_t trailingBytes = 0;
    std::uint64_t levels = 0;
    int proven = 0, malformed = 0, duplicates = 0, unsolvable = 0, unproven = 0, solvedStart = 0;
    const auto count = [&](const std::vector<LevelFinding>& findings) {
        for (const LevelFinding& f : findings) {
            ++levels;
            out << describeFinding(f) << "\n";
            if (!f.malformed.empty()) {
                ++malformed;
                continue;
            }
            duplicates += f.duplicateOf != 0;
            solvedStart += f.solvedAtStart;
            proven += f.solution.status == SolveStatus::Optimal;
            unsolvable += f.solution.status == SolveStatus::Unsolvable;
            unproven += f.solution.status == SolveStatus::Unproven;
        }
    };
    if (!examineFile(o, count, trailingBytes, err))
        return ExitUsage;
    if (trailingBytes != 0)
        out << "trailing " << trailingBytes << " bytes: a partial record the game does not count\n";
    out << "summary: " << levels << " levels, " << proven << " proven, " << malformed << " malformed, " << duplicates
        << " duplicates, " << unsolvable << " unsolvable, " << unproven << " not proven, " << solvedStart
        << " solved at start" << (trailingBytes != 0 ? ", 1 partial record" : "") << "\n";
    if (levels == 0) {
        out << "no levels in the file\n";
        return ExitFailed;
    }
    return malformed + duplicates + unsolvable + unproven == 0 && trailingBytes == 0 ? ExitProven : ExitFailed;
}

int tableCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    std::size_t trailingBytes = 0;
    std::uint64_t levels = 0;
    bool ok = true;
    std::string head = levelTableHead();
    const auto write = [&](const std::vector<LevelFinding>& findings) {
        for (const LevelFinding& f : findings) {
            out << head << levelTableRow(f);
            head.clear();
            ok = ok && !findingFails(f);
            ++levels;
        }
    };
    if (!examineFile(o, write, trailingBytes, err))
        return ExitUsage;
    out << head << levelTableTail(levels);
    return ok && trailingBytes == 0 && levels != 0 ? ExitProven : ExitFailed;
}

int renderCommand(const Options& o, std::ostream& err)
{
    ParsedLevel level;
    if (!levelFromArgument(o.positional[0], level, err))
        return ExitUsage;
    std::string error;
    if (!renderLevelPng(level.board, o.level, o.tiles, o.positional[1], error)) {
        err << "farbstapel-levels: " << error << "\n";
        return ExitUsage;
    }
    return ExitProven;
}

// The kind and seed that --kind, --seed and --daily ask for, or false with
// a message.
bool levelRequest(const Options& o, const LevelKind*& kind, std::uint64_t& seed, std::string& error)
{
    kind = o.kind.empty() ? &defaultLevelKind() : findLevelKind(o.kind);
    if (kind == nullptr) {
        error = "--kind needs one of";
        for (const LevelKind& k : levelKinds())
            error += std::string(" ") + k.name;
        error += ", not \"" + o.kind + "\"";
        return false;
    }
    if (!o.daily.empty()) {
        if (!o.kind.empty() || !o.seed.empty()) {
            error = "--daily makes a " + std::string(defaultLevelKind().name) +
                " level from the date: no --kind or --seed with it";
            return false;
        }
        const std::optional<std::uint64_t> daily = dailySeed(o.daily);
        if (!daily) {
            error = "--daily needs a date written YYYY-MM-DD, not \"" + o.daily + "\"";
            return false;
        }
        seed = *daily;
        return true;
    }
    const char* end = o.seed.data() + o.seed.size();
    const auto [ptr, ec] = std::from_chars(o.seed.data(), end, seed);
    if (o.seed.empty() || ec != std::errc() || ptr != end) {
        error = o.seed.empty() ? "--kind needs --seed N"
                               : "--seed needs a whole number from 0 to 18446744073709551615, not \"" + o.seed + "\"";
        return false;
    }
    return true;
}

int newLevelCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    const LevelKind* kind = nullptr;
    std::uint64_t seed = 0;
    std::string error;
    if (!levelRequest(o, kind, seed, error)) {
        err << "farbstapel-levels: " << error << "\n";
        return ExitUsage;
    }
    const MadeLevel made = makeLevel(*kind, seed, o.threads);
    out << "kind: " << kind->name << (o.daily.empty() ? "" : ", daily " + o.daily) << ", seed " << seed << "\n";
    if (made.status != MadeLevel::Made) {
        out << "no level found\n";
        return ExitFailed;
    }
    out << "level: " << made.text << "\n";
    out << "fewest moves: " << made.solution.moves.size() << " (proven)\n";
    out << "moves: " << formatMoves(made.solution.moves) << "\n";
    return ExitProven;
}

int generateCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    for (const std::string& name : o.given)
        if (name != "--kind" && name != "--seed" && name != "--daily" && name != "--threads") {
            err << "farbstapel-levels: generate takes no arguments or options other than --kind, --seed, "
                   "--daily and --threads\n";
            return ExitUsage;
        }
    if (!o.kind.empty() || !o.seed.empty() || !o.daily.empty())
        return newLevelCommand(o, out, err);
    std::string error;
    const int status = generateLevelFile(o.threads, out, error);
    if (status == ExitUsage)
        err << "farbstapel-levels: " << error << "\n";
    return status;
}

struct Command {
    const char* name;
    std::size_t arguments;
};
constexpr Command Commands[] = {{"solve", 1}, {"check", 1}, {"table", 1}, {"render", 2}, {"generate", 0}};

} // namespace

int runLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options o;
    std::string error;
    if (!args.empty() && args[0] == "--help") {
        out << Usage;
        return ExitProven;
    }
    if (args.empty()) {
        err << Usage;
        return ExitUsage;
    }
    const Command* command = nullptr;
    for (const Command& c : Commands)
        if (args[0] == c.name)
            command = &c;
    if (command == nullptr) {
        err << "farbstapel-levels: unknown command \"" << args[0] << "\"\n" << Usage;
        return ExitUsage;
    }
    if (!parseOptions(args, o, error)) {
        err << "farbstapel-levels: " << error << "\n";
        return ExitUsage;
    }
    if (o.help) {
        out << Usage;
        return ExitProven;
    }
    const std::string name = command->name;
    if (name != "generate")
        for (const std::string& option : o.given)
            if (option == "--kind" || option == "--seed" || option == "--daily") {
                err << "farbstapel-levels: " << option << " is an option of generate\n";
                return ExitUsage;
            }
    if (name == "generate" && !o.positional.empty()) {
        err << "farbstapel-levels: generate takes no arguments\n";
        return ExitUsage;
    }
    if (o.positional.size() != command->arguments) {
        err << "farbstapel-levels: " << command->name << " takes " << command->arguments << " argument"
            << (command->arguments == 1 ? "" : "s") << ", got " << o.positional.size() << "\n"
            << Usage;
        return ExitUsage;
    }
    if (name == "solve")
        return solveCommand(o, out, err);
    if (name == "check")
        return checkCommand(o, out, err);
    if (name == "table")
        return tableCommand(o, out, err);
    if (name == "render")
        return renderCommand(o, err);
    return generateCommand(o, out, err);
}
