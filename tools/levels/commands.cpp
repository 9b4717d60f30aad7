// Argument handling and the subcommands of farbstapel-levels.
#include "levels/commands.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <optional>

#include "generate/level_id.h"
#include "generate/level_kinds.h"
#include "levels/author_commands.h"
#include "levels/command_options.h"
#include "levels/examine_file.h"
#include "levels/generator.h"
#include "levels/level_check.h"
#include "levels/level_faults.h"
#include "levels/level_records.h"
#include "levels/level_table.h"
#include "levels/render.h"
#include "solve/solver.h"
#include "solve/usable_threads.h"

namespace {

// Turns the command line into the run of one subcommand. runLevelsTool finds the command in the
// Commands table, has parseOptions fill one Options value, checks through optionFits that the
// named options belong to the command, checks the number of arguments, and only then calls the
// function from the table. The commands read that value without changing it and return the exit
// status. Solve and render take their level string through levelFromArgument, check and table
// handle findings as examineFile delivers them, and generate writes the shipped levels or makes
// the one level that levelRequest works out.
constexpr const char* Usage = "usage: farbstapel-levels <command> [options]\n"
                              "\n"
                              "commands:\n"
                              "  solve <leveldata>          fewest moves for one level string, with the moves\n"
                              "  check <file>               every record of a level file or pack: parse,\n"
                              "                             normal form, duplicates, levels alike but for\n"
                              "                             column order and colour names, static faults,\n"
                              "                             fewest moves; each line as soon as it is known\n"
                              "  table <file>               a Markdown table of the levels with their fewest\n"
                              "                             moves and level strings\n"
                              "  render <leveldata> <png>   the level as the game window shows it, as PNG\n"
                              "  sheet <file> <png>         every level drawn small in a grid, with its number,\n"
                              "                             title and fewest moves\n"
                              "  pack <file> --output PACK  records as a level pack (docs/packs.md), in order\n"
                              "  add <pack> <levelfile>     each level of the pack added as import adds it\n"
                              "  sort <file> --output FILE  the records ordered by proven fewest moves\n"
                              "  generate --output FILE     write the shipped levels to FILE (fixed seeds\n"
                              "                             and budget)\n"
                              "  generate --kind K --seed N one new level of kind K from seed N and its\n"
                              "                             proven fewest moves, as the game makes it\n"
                              "  generate --daily DATE      the level of the day DATE, as the game makes it\n"
                              "  generate --id ID           the level of a level ID (Mittel-48213,\n"
                              "                             Tag-2024-05-01, Eigene-S4x5+2z12-18-7), as the\n"
                              "                             game makes it; each of these prints its id: line\n"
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
                              "  --daily DATE   generate: the daily level of DATE, written YYYY-MM-DD, of\n"
                              "                 the years 0001 to 9999 (a Mittel level from a fixed hash\n"
                              "                 of the date)\n"
                              "  --id ID        generate: the level of a level ID, see docs/level-ids.md\n"
                              "  --output FILE  generate: the file the shipped levels are written to;\n"
                              "                 pack, sort: the file to write\n"
                              "  --from N       pack: the first record to pack (default 1)\n"
                              "  --to M         pack: the last record to pack (default the last)\n"
                              "  --title T      pack: the pack's title; table: the page's heading\n"
                              "  --author A     pack: the pack's author\n"
                              "  --proofs FILE  check, table, sort, sheet: proofs kept between runs; a level\n"
                              "                 proven there is not solved again, new proofs are added\n"
                              "  --help         this text\n"
                              "\n"
                              "exit status: 0 all proven, 1 unsolvable, unproven, malformed, duplicated or\n"
                              "alike levels (add: a level not added), 2 bad arguments or files.\n";

// A number in (0, most]; whole numbers only when `whole`.
bool parseNumber(const std::string& text, double most, bool whole, double& value)
{
    // from_chars stops at the first character that does not fit, so ptr must have reached the end:
    // "12x" is refused although 12 was read.
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The range is tested before the cast, which keeps the cast within 64 bits and turns away inf
    // and nan. With whole set, 2.5 is cast to 2, differs from itself and is refused, while 1e3
    // passes as 1000.
    return ec == std::errc() && ptr == end && value > 0 && value <= most &&
        (!whole || value == static_cast<double>(static_cast<std::uint64_t>(value)));
}

// The largest number an option accepts, and whether fractions are refused; the smallest whole
// number accepted is then 1, as 0 never passes.
struct NumberOption {
    const char* name;
    double most;
    bool whole;
};
// The limits keep the casts in parseOptions in range: 4294967295 is the largest 32-bit unsigned
// number, and whole numbers up to 1e15 are exact in a double. A new entry also needs its own
// branch in parseOptions.
constexpr NumberOption NumberOptions[] = {
    {"--states", 1e15, true},  {"--seconds", 1e9, false},      {"--level", 4294967295.0, true},
    {"--threads", 1024, true}, {"--from", 4294967295.0, true}, {"--to", 4294967295.0, true},
};

// The options that take a text, and where it goes.
std::string* textOption(const std::string& name, Options& o)
{
    // The pointer leads into o, so it is good only as long as o is. The seed is kept as text
    // because a double cannot hold every 64-bit number exactly; levelRequest reads it.
    return name == "--tiles" ? &o.tiles
        : name == "--kind"   ? &o.kind
        : name == "--seed"   ? &o.seed
        : name == "--daily"  ? &o.daily
        : name == "--output" ? &o.output
        : name == "--id"     ? &o.id
        : name == "--title"  ? &o.title
        : name == "--author" ? &o.author
        : name == "--proofs" ? &o.proofs
                             : nullptr;
}

bool takesValue(const std::string& name)
{
    // Only there to give textOption something to point into; the answer depends on whether the
    // pointer is null, not on what it points to.
    Options scratch;
    return textOption(name, scratch) != nullptr ||
        std::any_of(std::begin(NumberOptions), std::end(NumberOptions),
                    [&](const NumberOption& n) { return name == n.name; });
}

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error)
{
    // args[0] is the command's name, which runLevelsTool has looked up already.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            o.help = true;
        } else if (takesValue(a)) {
            // An empty value is no value: it never stands for the default.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            // Stepping i past the value keeps it from being read as an option itself: "--title
            // --help" sets the title to "--help" and asks for no help.
            const std::string& v = args[++i];
            // optionFits and named work from this list. An option named twice is listed twice, and
            // its last value stands.
            o.given.push_back(a);
            double number = 0;
            if (std::string* text = textOption(a, o)) {
                *text = v;
                continue;
            }
            // takesValue has found the name in one of the two tables and it was no text option, so
            // exactly one entry matches here and fills number.
            for (const NumberOption& n : NumberOptions)
                if (a == n.name && !parseNumber(v, n.most, n.whole, number)) {
                    // For example, --threads 0 gives: --threads needs a whole number from 1 to
                    // 1024, not "0".
                    error = a + " needs a " + (n.whole ? "whole" : "positive") + " number from " +
                        (n.whole ? "1" : "above 0") + " to " + std::to_string(static_cast<std::uint64_t>(n.most)) +
                        ", not \"" + v + "\"";
                    return false;
                }
            if (a == "--level") {
                o.level = static_cast<std::uint32_t>(number);
            } else if (a == "--threads") {
                o.threads = static_cast<unsigned>(number);
            } else if (a == "--from") {
                o.from = static_cast<std::uint32_t>(number);
            } else if (a == "--to") {
                o.to = static_cast<std::uint32_t>(number);
            } else if (a == "--states") {
                o.limits.maxStates = static_cast<std::uint64_t>(number);
            } else {
                // Only --seconds is left here, the one number that may have a fraction.
                o.limits.maxSeconds = number;
            }
        } else if (a.size() > 1 && a.starts_with("--")) {
            error = "unknown option " + a;
            return false;
        } else {
            // Arguments with a single dash, such as "-x", and empty ones land here too and count
            // as positional.
            o.positional.push_back(a);
        }
    }
    return true;
}

// A level string for solve and render: it must parse and be in normal form.
bool levelFromArgument(const std::string& text, ParsedLevel& level, std::ostream& err)
{
    level = parseLevel(text);
    // The text goes in along with its parse result, so a string that parses can still be turned
    // down, for instance for not being in normal form.
    if (const std::string fault = malformation(text, level); !fault.empty()) {
        err << "farbstapel-levels: bad level string \"" << text << "\": " << fault;
        // A normal form is shown only when the string parsed, so that it can be copied in place of
        // the one given.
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
    // A copy, since o is const and the thread count is kept apart from the limits in Options.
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
        // An unproven search may still have found a solution. With 14 moves found and a lower
        // bound of 12, the fewest moves lie between 12 and 14.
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

int checkCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    Examined examined;
    std::uint64_t levels = 0;
    int proven = 0, malformed = 0, duplicates = 0, alike = 0, unsolvable = 0, unproven = 0, solvedStart = 0;
    // examineFile calls this with each finding. The flush brings every line out at once instead of
    // holding it back while the next level is solved.
    const auto count = [&](const LevelFinding& f) {
        ++levels;
        out << describeFinding(f) << "\n" << std::flush;
        // A malformed level is counted as that alone; returning here keeps it out of the counts
        // below.
        if (!f.malformed.empty()) {
            ++malformed;
            return;
        }
        // Each comparison adds 0 or 1. The counts overlap, as a level can be a duplicate and
        // proven at once, so they need not add up to the number of levels.
        duplicates += f.duplicateOf != 0;
        alike += f.likeLevel != 0;
        solvedStart += f.solvedAtStart;
        proven += f.solution.status == SolveStatus::Optimal;
        unsolvable += f.solution.status == SolveStatus::Unsolvable;
        unproven += f.solution.status == SolveStatus::Unproven;
    };
    if (!examineFile(o, count, examined, err))
        return ExitUsage;
    const std::size_t trailingBytes = examined.trailingBytes;
    if (trailingBytes != 0)
        out << "trailing " << trailingBytes << " bytes: a partial record the game does not count\n";
    out << "summary: " << levels << " levels, " << proven << " proven, " << malformed << " malformed, " << duplicates
        << " duplicates, " << alike << " alike, " << unsolvable << " unsolvable, " << unproven << " not proven, "
        << solvedStart << " solved at start" << (trailingBytes != 0 ? ", 1 partial record" : "") << "\n";
    // Without this an empty file would have all counts at zero and end as proven.
    if (levels == 0) {
        out << "no levels in the file\n";
        return ExitFailed;
    }
    // solvedStart is left out of the sum on purpose of the result: a level solved at start is
    // reported but does not fail the check. Trailing bytes do fail it.
    return malformed + duplicates + alike + unsolvable + unproven == 0 && trailingBytes == 0 ? ExitProven : ExitFailed;
}

std::string tableHeading(const Options& o, const LevelSource& source)
{
    if (!o.title.empty())
        return o.title;
    if (!source.title.empty())
        return source.title;
    // The last resort is the file's name without its folders: "data/levels.dat" gives
    // "levels.dat".
    return std::filesystem::path(o.positional[0]).filename().string();
}

int tableCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    Examined examined;
    std::uint64_t levels = 0;
    bool ok = true;
    // The source is known by the first record, before any row is written.
    const auto head = [&] {
        // The command line is rebuilt for the head of the page, with --title only when it was
        // given.
        const std::string command =
            "farbstapel-levels table " + o.positional[0] + (o.title.empty() ? "" : " --title '" + o.title + "'");
        out << levelTableHead(tableHeading(o, examined.source), command, examined.source.pack);
    };
    const auto write = [&](const LevelFinding& f) {
        // True for the first finding only, so the head is written once and before any row. When
        // examineFile fails before the first finding, nothing has gone to out.
        if (levels++ == 0)
            head();
        out << levelTableRow(f, examined.source.pack);
        // Once false, ok stays false, whatever rows follow.
        ok = ok && !findingFails(f);
    };
    if (!examineFile(o, write, examined, err))
        return ExitUsage;
    // A file without levels still gets its head, though the status below is ExitFailed.
    if (levels == 0)
        head();
    return ok && examined.trailingBytes == 0 && levels != 0 ? ExitProven : ExitFailed;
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

bool named(const Options& o, std::string_view option)
{
    // Looks for the option's name as it was given, not for its value.
    return std::find(o.given.begin(), o.given.end(), option) != o.given.end();
}

// The level that --kind, --seed, --daily or --id ask for, or false with a
// message.
bool levelRequest(const Options& o, LevelId& id, std::string& error)
{
    // An ID fixes the whole level, so it is handled first and any other choice beside it is
    // refused rather than ignored.
    if (named(o, "--id")) {
        if (!o.kind.empty() || !o.seed.empty() || !o.daily.empty()) {
            error = "--id names the level whole: no --kind, --seed or --daily with it";
            return false;
        }
        // From here to the end of this block the name hides the function used above.
        const std::optional<LevelId> named = parseLevelId(o.id);
        if (!named) {
            error = "--id needs a level ID such as Mittel-48213, Tag-2024-05-01 or Eigene-S4x5+2z12-18-7, not \"" +
                o.id + "\"";
            return false;
        }
        id = *named;
        return true;
    }
    // No --kind means the default kind. A null pointer comes only from a name that findLevelKind
    // does not know, and the message then lists the known ones.
    const LevelKind* kind = o.kind.empty() ? &defaultLevelKind() : findLevelKind(o.kind);
    if (kind == nullptr) {
        error = "--kind needs one of";
        for (const LevelKind& k : levelKinds())
            error += std::string(" ") + k.name;
        error += ", not \"" + o.kind + "\"";
        return false;
    }
    // The kind has been checked by now, so an unknown --kind beside --daily is reported as such,
    // and a known one is refused here.
    if (!o.daily.empty()) {
        if (!o.kind.empty() || !o.seed.empty()) {
            error = "--daily makes a " + std::string(defaultLevelKind().name) +
                " level from the date: no --kind or --seed with it";
            return false;
        }
        const std::optional<LevelId> daily = dailyLevelId(o.daily);
        if (!daily) {
            error = "--daily needs a date written YYYY-MM-DD, not \"" + o.daily + "\": a day of the years 0001 to 9999";
            return false;
        }
        id = *daily;
        return true;
    }
    std::uint64_t seed = 0;
    const char* end = o.seed.data() + o.seed.size();
    // Reading into an unsigned 64-bit number refuses a minus sign, and 18446744073709551616, one
    // above the largest, sets ec.
    const auto [ptr, ec] = std::from_chars(o.seed.data(), end, seed);
    // An empty seed at this point means that only --kind was given, as generateCommand comes here
    // with at least one of the four options set; hence the message about --kind.
    if (o.seed.empty() || ec != std::errc() || ptr != end) {
        error = o.seed.empty() ? "--kind needs --seed N"
                               : "--seed needs a whole number from 0 to 18446744073709551615, not \"" + o.seed + "\"";
        return false;
    }
    id = tabledLevelId(*kind, seed);
    return true;
}

int newLevelCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    LevelId id;
    std::string error;
    if (!levelRequest(o, id, error)) {
        err << "farbstapel-levels: " << error << "\n";
        return ExitUsage;
    }
    const MadeLevel made = makeLevelOfId(id, o.threads);
    // A custom level takes its name from id.custom; id.kind is followed only for the other forms.
    const std::string kind = id.form == LevelId::Custom ? customKindName(id.custom) : id.kind->name;
    out << "kind: " << kind << (id.form == LevelId::Daily ? ", daily " + id.date : "") << ", seed " << id.seed << "\n";
    out << "id: " << formatLevelId(id) << "\n";
    // The kind, seed and id lines are out already, so a failed attempt still shows which level was
    // asked for.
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
    // Narrower than optionFits, which lets options without an owner through: --states, --seconds,
    // --level and --tiles are turned down here.
    for (const std::string& name : o.given)
        if (name != "--kind" && name != "--seed" && name != "--daily" && name != "--id" && name != "--threads" &&
            name != "--output") {
            err << "farbstapel-levels: generate takes no arguments or options other than --kind, --seed, "
                   "--daily, --id, --output and --threads\n";
            return ExitUsage;
        }
    // Any of the four asks for one printed level; with none of them the command writes the shipped
    // levels, which needs --output.
    const bool oneLevel = !o.kind.empty() || !o.seed.empty() || !o.daily.empty() || !o.id.empty();
    if (oneLevel && !o.output.empty()) {
        err << "farbstapel-levels: --output is for the shipped levels; one new level is printed\n";
        return ExitUsage;
    }
    if (oneLevel)
        return newLevelCommand(o, out, err);
    // No file is replaced that the author did not name.
    if (o.output.empty()) {
        err << "farbstapel-levels: generate writes the shipped levels only to a file named with --output FILE\n";
        return ExitUsage;
    }
    std::string error;
    const int status = generateLevelFile(o.threads, o.output, out, error);
    // Only ExitUsage comes with a message to print; other statuses are passed on as they are.
    if (status == ExitUsage)
        err << "farbstapel-levels: " << error << "\n";
    return status;
}

// Gives renderCommand, which writes no report, the signature that the Commands table calls for.
int renderToFile(const Options& o, std::ostream&, std::ostream& err)
{
    return renderCommand(o, err);
}

// arguments is the exact number of positional arguments. runLevelsTool checks it before calling
// run, which is why the commands use positional[0] and positional[1] without looking at the size.
struct Command {
    const char* name;
    std::size_t arguments;
    int (*run)(const Options&, std::ostream&, std::ostream&);
};
constexpr Command Commands[] = {
    {"solve", 1, solveCommand},  {"check", 1, checkCommand},       {"table", 1, tableCommand},
    {"render", 2, renderToFile}, {"generate", 0, generateCommand}, {"pack", 1, packCommand},
    {"add", 2, addCommand},      {"sort", 1, sortCommand},         {"sheet", 2, sheetCommand},
};

// Which commands take the options that belong to a few.
bool optionFits(const std::string& option, const std::string& command, std::string& error)
{
    // commands decides whether an option fits; named is the same list in words for the message, so
    // the two must be changed together.
    struct Owners {
        const char* option;
        std::vector<std::string> commands;
        const char* named;
    };
    const Owners owners[] = {
        {"--kind", {"generate"}, "generate"},
        {"--seed", {"generate"}, "generate"},
        {"--daily", {"generate"}, "generate"},
        {"--id", {"generate"}, "generate"},
        {"--output", {"generate", "pack", "sort"}, "generate, pack and sort"},
        {"--from", {"pack"}, "pack"},
        {"--to", {"pack"}, "pack"},
        {"--title", {"pack", "table"}, "pack and table"},
        {"--author", {"pack"}, "pack"},
        {"--proofs", {"check", "table", "sort", "sheet"}, "check, table, sort and sheet"},
    };
    // An option without a row here, such as --threads, passes for every command. "pack --seed 5"
    // matches the --seed row, does not find pack there and gives: --seed is an option of generate.
    for (const Owners& o : owners)
        if (option == o.option && std::find(o.commands.begin(), o.commands.end(), command) == o.commands.end()) {
            error = option + " is an option of " + o.named;
            return false;
        }
    return true;
}

} // namespace

int runLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    Options o;
    std::string error;
    // Asked for in place of a command, help is answered before the lookup, which would call it an
    // unknown command.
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
    // Help after a command wins over misplaced options and a wrong number of arguments, so "solve
    // --help" needs no level string. An option that parseOptions refuses still fails first.
    if (o.help) {
        out << Usage;
        return ExitProven;
    }
    const std::string name = command->name;
    for (const std::string& option : o.given)
        if (!optionFits(option, name, error)) {
            err << "farbstapel-levels: " << error << "\n";
            return ExitUsage;
        }
    // Checked here because both commands write to o.output without testing it; generate makes its
    // own check, as it needs the file only for the shipped levels.
    if ((name == "pack" || name == "sort") && o.output.empty()) {
        err << "farbstapel-levels: " << name << " needs --output FILE\n";
        return ExitUsage;
    }
    // Set only for check, and only when err is a terminal, so that redirected output stays free of
    // progress lines.
    o.progress = errIsTerminal && name == "check";
    if (name == "generate" && !o.positional.empty()) {
        err << "farbstapel-levels: generate takes no arguments\n";
        return ExitUsage;
    }
    // The number must match exactly: too many arguments are refused just as too few are.
    if (o.positional.size() != command->arguments) {
        err << "farbstapel-levels: " << command->name << " takes " << command->arguments << " argument"
            << (command->arguments == 1 ? "" : "s") << ", got " << o.positional.size() << "\n"
            << Usage;
        return ExitUsage;
    }
    return command->run(o, out, err);
}
