// The commands' examination of a file, its proof file and progress line.
#include "levels/examine_file.h"

#include <chrono>
#include <cstdio>

namespace {

// Runs a level file through a single LevelExaminer and passes each finding to the caller, while
// err carries the progress line and the messages. The proof cache is loaded before the level file
// is read and saved after it, and only when it has changed. A failed read returns before the save,
// so proofs found during that run are not written.
std::string progressLine(const ExamineProgress& p, double seconds)
{
    char line[160];
    // The carriage return goes back to the start of the line, and the closing escape erases what a
    // longer earlier line left behind.
    std::snprintf(line, sizeof line, "\r%llu done, level %u in work, %llu positions, %.1f s\033[K",
                  static_cast<unsigned long long>(p.done), p.working, static_cast<unsigned long long>(p.positions),
                  seconds);
    return line;
}

} // namespace

bool examineFile(const Options& o, const LevelExaminer::Take& take, Examined& examined, std::ostream& err)
{
    ProofCache cache;
    std::string error;
    if (!o.proofs.empty() && !cache.load(o.proofs, error)) {
        err << "farbstapel-levels: " << error << "\n";
        return false;
    }
    LevelExaminer examiner(o.limits, o.threads, o.proofs.empty() ? nullptr : &cache);
    const auto start = std::chrono::steady_clock::now();
    bool shown = false;
    if (o.progress)
        examiner.report = [&](const ExamineProgress& p) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            err << progressLine(p, spent.count()) << std::flush;
            shown = true;
        };
    // The progress line is erased before take runs, since take may print to the same terminal;
    // shown keeps the escape codes out when no line stands there.
    const auto handOn = [&](const LevelFinding& f) {
        if (shown)
            err << "\r\033[K" << std::flush;
        shown = false;
        take(f);
    };
    // The same examiner sees every block, which is how a duplicate of a level in an earlier block
    // is found.
    const bool read = readLevelBlocks(
        o.positional[0], [&](const std::vector<LevelRecord>& block) { examiner.examine(block, handOn); },
        examined.trailingBytes, error, &examined.source);
    if (shown)
        err << "\r\033[K" << std::flush;
    if (!examined.source.warning.empty())
        err << "farbstapel-levels: " << examined.source.warning << "\n";
    if (!read) {
        err << "farbstapel-levels: " << error << "\n";
        return false;
    }
    if (cache.changed() && !cache.save(o.proofs, error)) {
        err << "farbstapel-levels: " << error << "\n";
        return false;
    }
    return true;
}

// On failure, findings may still hold those taken before the error.
bool examineAll(const Options& o, std::vector<LevelFinding>& findings, Examined& examined, std::ostream& err)
{
    findings.clear();
    return examineFile(
        o, [&](const LevelFinding& f) { findings.push_back(f); }, examined, err);
}
