// Argument handling and the subcommands of farbstapel-levels.
#include "levels/commands.h"

#include <charconv>
#include <functional>

#include "levels/generator.h"
#include "levels/level_check.h"
#include "levels/level_records.h"
#include "levels/level_table.h"
#include "levels/render.h"
#include "solve/solver.h"

namespace {

constexpr const char* Usage =
    "usage: farbstapel-levels <command> [options]\n"
    "\n"
    "commands:\n"
    "  solve <leveldata>          fewest moves for one level string, with the moves\n"
    "  check <file>               every record of a level file: parse, normal form,\n"
    "                             duplicates, static faults, fewest moves\n"
    "  table <file>               the Markdown of docs/levels.md for a level file\n"
    "  render <leveldata> <png>   the level as the game window shows it, as PNG\n"
    "  generate                   write the shipped levels to levels.dat in the\n"
    "                             working directory (fixed seeds and budget)\n"
    "\n"
    "options:\n"
    "  --states N     search budget in positions per level (default 20000000)\n"
    "  --seconds S    search budget in seconds per level (default 60)\n"
    "  --tiles DIR    render: folder of the 27 tile files (default: the working\n"
    "                 directory when it holds 1.bmp, else data/)\n"
    "  --level N      render: the level number on the status bar (default 1)\n"
    "  --help         this text\n"
    "\n"
    "exit status: 0 all proven, 1 unsolvable, unproven, malformed or duplicated\n"
    "levels, 2 bad arguments or files.\n";

struct Options {
    std::vector<std::string> positional;
    SolveLimits limits;
    std::string tiles;
    std::uint32_t level = 1;
    unsigned threads = defaultThreads();
    bool help = false;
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
        } else if (a == "--states" || a == "--seconds" || a == "--tiles" || a == "--level" ||
                   a == "--threads") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            const std::string& v = args[++i];
            double number = 0;
            if (a == "--tiles") {
                o.tiles = v;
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
    out << "summary: " << levels << " levels, " << proven << " proven, " << malformed << " malformed, "
        << duplicates << " duplicates, " << unsolvable << " unsolvable, " << unproven << " not proven, "
        << solvedStart << " solved at start" << (trailingBytes != 0 ? ", 1 partial record" : "") << "\n";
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

int generateCommand(std::ostream& out, std::ostream& err)
{
    std::string error;
    const int status = generateLevelFile(out, error);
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
    if (command->arguments == 0 && args.size() > 1) {
        err << "farbstapel-levels: " << command->name << " takes no arguments or options\n";
        return ExitUsage;
    }
    if (o.positional.size() != command->arguments) {
        err << "farbstapel-levels: " << command->name << " takes " << command->arguments << " argument"
            << (command->arguments == 1 ? "" : "s") << ", got " << o.positional.size() << "\n" << Usage;
        return ExitUsage;
    }
    const std::string name = command->name;
    if (name == "solve")
        return solveCommand(o, out, err);
    if (name == "check")
        return checkCommand(o, out, err);
    if (name == "table")
        return tableCommand(o, out, err);
    if (name == "render")
        return renderCommand(o, err);
    return generateCommand(out, err);
}
