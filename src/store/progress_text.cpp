// The progress file's text form: a level's lines written and read back
// byte for byte, the merging of solves, and the whole text parsed with the
// lines not understood kept verbatim.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <tuple>

#include <sys/random.h>
#include <unistd.h>

#include "store/level_file.h"
#include "store/progress_text.h"

namespace {

// A prefix with no number: isNewerVersionLine reads what follows it, so the same text also begins
// a line of version 1.
constexpr std::string_view NewerVersionPrefix = "farbstapel progress ";
constexpr std::string_view JournalLine = "farbstapel journal";
// One hex digit holds four bits, so 16 digits hold the 64 bits that newMark draws.
constexpr std::size_t MarkDigits = 16;

// The names serve both directions: appendLine writes them and parseLine matches against them. The
// two that end in a colon are those hasOptimumMoves accepts, where a number follows at once, as in
// "proven:21".
std::string_view optimumName(Optimum optimum)
{
    switch (optimum) {
    case Optimum::Proven:
        return "proven:";
    case Optimum::AtMost:
        return "atmost:";
    case Optimum::Unsolvable:
        return "none";
    default:
        return "unknown";
    }
}

bool hasOptimumMoves(Optimum optimum)
{
    return optimum == Optimum::Proven || optimum == Optimum::AtMost;
}

void appendNumber(std::string& out, std::string_view name, std::uint32_t value)
{
    // Ten digits hold the largest value, 4294967295, so to_chars cannot run out of room and its
    // error is not looked at.
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out += name;
    out.append(digits, end);
}

// Field order, spaces and number format here define the form: parseLine accepts a line only if
// this function gives it back unchanged. A change here turns lines already on disk into kept text.
void appendLine(std::string& out, std::string_view layout, const LevelProgress& p)
{
    out += layout;
    appendNumber(out, " moves=", p.fewestMoves);
    appendNumber(out, " time=", p.fewestMovesSeconds);
    appendNumber(out, " fastest=", p.fastestSeconds);
    appendNumber(out, " solves=", p.solves);
    out += p.fewestMovesWithHint ? " hint=yes optimum=" : " hint=no optimum=";
    out += optimumName(p.optimum);
    if (hasOptimumMoves(p.optimum))
        appendNumber(out, "", p.optimumMoves);
    out += '\n';
}

// Reads "name=" and a decimal number up to the next space or the end.
bool readNumber(std::string_view& rest, std::string_view name, std::uint32_t& value)
{
    if (!rest.starts_with(name))
        return false;
    rest.remove_prefix(name.size());
    // For an unsigned value from_chars takes no sign and no leading space, and it reports an error
    // for a number over 32 bits, so "-1" and "4294967296" are refused rather than wrapped.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc{} || end == rest.data())
        return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return true;
}

bool isLayout(std::string_view text)
{
    if (text.empty() || text.size() > LevelRecordSize)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
// The length of the lines at the start of text that begin with no digit,
// so that none of them can be a level's line.
std::size_t keptRun(std::string_view text)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.empty() || isDigit(text[0]))
        return 0;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* at = begin; at < end; ++at)
        if (*at == '\n' && at + 1 < end && isDigit(at[1]))
            return static_cast<std::size_t>(at + 1 - begin);
    return text.size();
}

} // namespace

// The solve without a hint goes on a line of its own, which merges back
// with the other.
void appendLevel(std::string& out, std::string_view layout, const LevelProgress& p)
{
    // One line is enough when the best solve used no hint, because parseLine fills the unhinted
    // fields from it, or when there was no solve without a hint to save.
    if (!p.fewestMovesWithHint || !p.solvedWithoutHint) {
        appendLine(out, layout, p);
        return;
    }
    // With 5 solves, a hinted best of 21 moves, an unhinted best of 24 moves in 70 seconds and a
    // fastest time of 60, the lines are "moves=21 ... fastest=60 solves=4 hint=yes" and "moves=24
    // time=70 fastest=70 solves=1 hint=no". Merged, they give 4 + 1 = 5 solves and min(60, 70) =
    // 60 again.
    LevelProgress rest = p;
    rest.solves = p.solves - 1;
    appendLine(out, layout, rest);
    LevelProgress unhinted = progressOfSolve(p.unhintedMoves, p.unhintedSeconds, false, p.optimum, p.optimumMoves);
    // Never below the other line's, so that the two merge to the same fastest
    // time even from a file whose times disagree.
    unhinted.fastestSeconds = std::max(p.unhintedSeconds, p.fastestSeconds);
    appendLine(out, layout, unhinted);
}

// What would not be written back byte for byte is kept verbatim instead.
std::optional<ParsedLine> parseLine(std::string_view line, std::string& scratch)
{
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || !isLayout(line.substr(0, space)))
        return std::nullopt;
    std::string_view rest = line.substr(space);
    LevelProgress p;
    if (!readNumber(rest, " moves=", p.fewestMoves) || !readNumber(rest, " time=", p.fewestMovesSeconds) ||
        !readNumber(rest, " fastest=", p.fastestSeconds) || !readNumber(rest, " solves=", p.solves))
        return std::nullopt;
    if (rest.starts_with(" hint=yes"))
        p.fewestMovesWithHint = true;
    else if (!rest.starts_with(" hint=no"))
        return std::nullopt;
    // The lengths of " hint=yes" and " hint=no". A value such as "none" passes the test above but
    // leaves "ne" in front, so the " optimum=" test refuses it.
    rest.remove_prefix(p.fewestMovesWithHint ? 9 : 8);
    if (!rest.starts_with(" optimum="))
        return std::nullopt;
    rest.remove_prefix(9);
    const Optimum named[] = {Optimum::Proven, Optimum::AtMost, Optimum::Unsolvable, Optimum::Unknown};
    const auto* found = std::find_if(std::begin(named), std::end(named),
                                     [rest](Optimum optimum) { return rest.starts_with(optimumName(optimum)); });
    if (found == std::end(named))
        return std::nullopt;
    p.optimum = *found;
    rest.remove_prefix(optimumName(p.optimum).size());
    if (hasOptimumMoves(p.optimum) && !readNumber(rest, "", p.optimumMoves))
        return std::nullopt;
    // A solve refutes the verdict: such a line is none this version writes.
    if (p.optimum == Optimum::Unsolvable && p.solves > 0)
        return std::nullopt;
    // A hint=no line describes its own unhinted best. A hint=yes line leaves these fields unset,
    // and merging the level's second line brings them in.
    if (p.solves > 0 && !p.fewestMovesWithHint) {
        p.solvedWithoutHint = true;
        p.unhintedMoves = p.fewestMoves;
        p.unhintedSeconds = p.fewestMovesSeconds;
    }
    // The line is written again and compared without the newline. A number such as "moves=07"
    // parses as 7 but comes back as "moves=7", so that line is refused and its bytes are kept. The
    // caller owns scratch so that its buffer is reused from line to line.
    scratch.clear();
    appendLine(scratch, line.substr(0, space), p);
    if (!rest.empty() || std::string_view(scratch).substr(0, scratch.size() - 1) != line)
        return std::nullopt;
    return ParsedLine{line.substr(0, space), p};
}

// Repeated layouts meet here: two lines written by appendLevel, duplicates in the file, and
// journal records added to the file's levels. The first is stored as it is and later ones go
// through mergeProgress.
void mergeInto(ProgressLevels& levels, const ParsedLine& parsed)
{
    const auto [at, fresh] = levels.try_emplace(std::string(parsed.layout), parsed.progress);
    if (!fresh)
        mergeProgress(at->second, parsed.progress);
}

// A number of any length: the version is the digits, not what fits a word.
bool isNewerVersionLine(std::string_view line)
{
    if (!line.starts_with(NewerVersionPrefix))
        return false;
    // "2" and "10" are newer; "1", "0", "02" and "2b" are not. A first line that is refused here
    // and is not this version's own is treated by parseProgress like any other line.
    const std::string_view number = line.substr(NewerVersionPrefix.size());
    return !number.empty() && number[0] != '0' && number != "1" &&
        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The length must match exactly, so the bare "farbstapel journal" is no mark, nor is a line with
// trailing text. Uppercase hex digits are refused too.
std::optional<std::string_view> markOf(std::string_view line)
{
    if (!line.starts_with(JournalLine) || line.size() != JournalLine.size() + 1 + MarkDigits ||
        line[JournalLine.size()] != ' ')
        return std::nullopt;
    const std::string_view digits = line.substr(JournalLine.size() + 1);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    return digits;
}

// The result is a view into text, so it lasts only as long as that buffer. A line that has the
// prefix but is not a mark is passed over and the search goes on.
std::string_view firstMark(std::string_view text)
{
    const std::string prefix = std::string(JournalLine) + ' ';
    for (std::size_t at = text.find(prefix); at != std::string_view::npos; at = text.find(prefix, at + 1)) {
        // The prefix counts only at the start of a line; position 0 is taken as one. A caller
        // whose text begins in the middle of a line must put some other byte first, as scanForMark
        // does.
        if (at != 0 && text[at - 1] != '\n')
            continue;
        const std::size_t end = text.find('\n', at);
        // The line is not finished, so its digits may be cut short. scanForMark carries such a
        // line over and looks again with the next chunk.
        if (end == std::string_view::npos)
            return {};
        if (const std::optional<std::string_view> digits = markOf(text.substr(at, end - at)))
            return *digits;
    }
    return {};
}

// Serves as the journal's first line and as the file's second. The newline is part of what
// mergeJournal compares, so the bare header does not match a journal that carries a mark.
std::string journalHeader(std::string_view mark)
{
    std::string line(JournalLine);
    if (!mark.empty())
        line.append(" ").append(mark);
    return line + '\n';
}

// Takes the line off the front of text and returns it without its newline. hadNewline false means
// the text ended first, which mergeJournal treats as a torn record.
std::string_view nextLine(std::string_view& text, bool& hadNewline)
{
    const std::size_t end = text.find('\n');
    hadNewline = end != std::string_view::npos;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(hadNewline ? end + 1 : text.size());
    return line;
}

std::string newMark()
{
    std::uint64_t bits = 0;
    // GRND_NONBLOCK makes the call fail rather than wait while the system's random pool is not
    // ready. The clock and the process number then stand in, since a mark only has to differ from
    // others.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits)
        bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 31 +
            static_cast<std::uint64_t>(::getpid());
    std::string mark(MarkDigits, '0');
    // The highest four bits come first: i = 0 shifts by 60 and i = 15 by 0, so leading zeros stay
    // and the mark has its full 16 digits.
    for (std::size_t i = 0; i < MarkDigits; ++i)
        mark[i] = "0123456789abcdef"[(bits >> (4 * (MarkDigits - 1 - i))) & 15];
    return mark;
}

LevelProgress progressOfSolve(std::uint32_t moves, std::uint32_t seconds, bool withHint, Optimum optimum,
                              std::uint32_t optimumMoves)
{
    LevelProgress solve{.fewestMoves = moves,
                        .fewestMovesSeconds = seconds,
                        .fastestSeconds = seconds,
                        .solves = 1,
                        .fewestMovesWithHint = withHint,
                        .optimum = optimum,
                        .optimumMoves = optimumMoves};
    if (!withHint) {
        solve.solvedWithoutHint = true;
        solve.unhintedMoves = moves;
        solve.unhintedSeconds = seconds;
    }
    return solve;
}

LevelProgress unsolvableRecord()
{
    LevelProgress verdict;
    verdict.optimum = Optimum::Unsolvable;
    return verdict;
}

void mergeProgress(LevelProgress& into, const LevelProgress& from)
{
    // A record of no solves, such as unsolvableRecord, brings only its optimum; its zero moves and
    // times must not win as the fewest.
    if (from.solves > 0) {
        // Tuples compare from the left and false sorts before true: 21 moves without a hint in 65
        // seconds beat 21 with a hint in 40, but 20 with a hint beat both.
        const auto rank = [](const LevelProgress& p) {
            return std::tuple(p.fewestMoves, p.fewestMovesWithHint, p.fewestMovesSeconds);
        };
        if (into.solves == 0 || rank(from) < rank(into)) {
            into.fewestMoves = from.fewestMoves;
            into.fewestMovesSeconds = from.fewestMovesSeconds;
            into.fewestMovesWithHint = from.fewestMovesWithHint;
        }
        // Ranked apart from the best of all solves, so a hinted solve in fewer moves does not
        // displace the unhinted one that hasStar looks at.
        const auto unhintedRank = [](const LevelProgress& p) { return std::tuple(p.unhintedMoves, p.unhintedSeconds); };
        if (from.solvedWithoutHint && (!into.solvedWithoutHint || unhintedRank(from) < unhintedRank(into))) {
            into.solvedWithoutHint = true;
            into.unhintedMoves = from.unhintedMoves;
            into.unhintedSeconds = from.unhintedSeconds;
        }
        into.fastestSeconds =
            into.solves == 0 ? from.fastestSeconds : std::min(into.fastestSeconds, from.fastestSeconds);
        // The count stops at UINT32_MAX instead of wrapping to a small number. It is updated last
        // because the steps above read into.solves == 0 as "no solve yet".
        into.solves = from.solves > UINT32_MAX - into.solves ? UINT32_MAX : into.solves + from.solves;
    }
    // The enum's order decides first, so proven:23 replaces atmost:22. Between equals the lower
    // number wins: atmost:22 replaces atmost:24.
    const bool better = from.optimum > into.optimum ||
        (from.optimum == into.optimum && hasOptimumMoves(from.optimum) && from.optimumMoves < into.optimumMoves);
    if (better) {
        into.optimum = from.optimum;
        into.optimumMoves = from.optimumMoves;
    }
    // Needed whichever side brought the verdict: a solve merged into an unsolvable record, or the
    // verdict merged into a solved one, where Unsolvable has just outranked Unknown.
    if (into.solves > 0 && into.optimum == Optimum::Unsolvable) {
        into.optimum = Optimum::Unknown;
        into.optimumMoves = 0;
    }
}

bool hasStar(const LevelProgress& progress)
{
    // With proven:21 an unhinted solve in 21 moves earns the star and one in 23 does not. An "at
    // most" optimum gives none, however good the solve.
    return progress.solves > 0 && progress.optimum == Optimum::Proven && progress.solvedWithoutHint &&
        progress.unhintedMoves <= progress.optimumMoves;
}

bool provenUnsolvable(const LevelProgress& progress)
{
    return progress.solves == 0 && progress.optimum == Optimum::Unsolvable;
}

const LevelProgress* findProgress(const ProgressBook& book, std::string_view layout)
{
    // The map's std::less<> lets the view be looked up without building a string. The pointer is
    // into the book, and is null for a layout it does not hold.
    const auto found = book.levels.find(layout);
    return found == book.levels.end() ? nullptr : &found->second;
}

ProgressBook parseProgress(std::string text)
{
    ProgressBook book;
    std::string scratch;
    // Kept lines move to the front of the text's own buffer, which they
    // never outrun.
    std::size_t kept = 0;
    bool versioned = false;
    bool marked = false;
    // A view into text, so text must not be resized or moved until the loop is done.
    std::string_view rest(text);
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        bool hadNewline = false;
        const std::string_view line = nextLine(rest, hadNewline);
        // A version line is not kept, since formatProgress writes its own. For a newer file the
        // loop still collects the lines it understands.
        if (lineNumber == 1 && (line == VersionLine || isNewerVersionLine(line))) {
            versioned = line == VersionLine;
            book.newerVersion = !versioned;
            continue;
        }
        // A mark here is taken out of the text, and formatProgress puts it back from book.mark.
        // Without its newline it may be incomplete, and goes on as an ordinary line.
        if (lineNumber == 2 && versioned) {
            if (const std::optional<std::string_view> digits = markOf(line); digits && hadNewline) {
                book.mark = *digits;
                marked = true;
                continue;
            }
        }
        if (const std::optional<ParsedLine> parsed = parseLine(line, scratch)) {
            mergeInto(book.levels, *parsed);
            continue;
        }
        // This line and those after it that begin with no digit are kept
        // alike: they move as one run, however many blank lines it holds.
        std::size_t size = line.size() + (hadNewline ? 1 : 0);
        size += keptRun(rest);
        // nextLine has already taken the first line off rest, so only the run after it is removed.
        rest.remove_prefix(size - line.size() - (hadNewline ? 1 : 0));
        // An older version moves the mark among the lines it keeps, after
        // its own: it is still the file's, and stays where it is.
        if (!marked) {
            book.mark = firstMark(std::string_view(line.data(), size));
            marked = !book.mark.empty();
        }
        // Source and target may overlap, hence memmove. The target ends at or before the end of
        // this run, so unread lines stay intact.
        if (text.data() + kept != line.data())
            std::memmove(text.data() + kept, line.data(), size);
        kept += size;
    }
    text.resize(kept);
    // When most of the file was records, the buffer is far larger than what is kept: with 1000
    // bytes kept, a capacity over 6096 is given back.
    if (text.capacity() > 2 * kept + 4096)
        text.shrink_to_fit();
    book.keptText = std::move(text);
    return book;
}

// Writes this version's header whatever book.newerVersion says, so a caller must check that flag
// before it replaces a file.
std::string formatProgress(const ProgressBook& book)
{
    std::string text(VersionLine);
    text += '\n';
    // Stands ahead of the kept text, so it is the first mark in the file even if an earlier one
    // lies among the kept lines.
    if (!book.mark.empty())
        text += journalHeader(book.mark);
    text.reserve(text.size() + book.levels.size() * 96 + book.keptText.size());
    for (const auto& [layout, progress] : book.levels)
        appendLevel(text, layout, progress);
    // Last, because its final line may lack a newline and a record written after it would run into
    // that line.
    text += book.keptText;
    return text;
}
