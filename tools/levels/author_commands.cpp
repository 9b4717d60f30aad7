// pack, add, sort and sheet: levels handed on in order, ordered by their
// fewest moves, and drawn on one sheet.
#include "levels/author_commands.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "levels/commands.h"
#include "levels/contact_sheet.h"
#include "levels/examine_file.h"
#include "levels/level_faults.h"
#include "levels/level_likeness.h"
#include "levels/level_pack.h"
#include "levels/level_table.h"
#include "png/png_writer.h"
#include "store/level_file.h"

namespace {

// Runs the four commands that hand levels on. Pack and add read their input directly, while sort
// and sheet have examineAll examine the levels first and work from its findings. Pack and sort
// both write through writeRecords, which chooses between pack and level file; add stores level by
// level into a level file. Errors that stop a command here go through complain, which prints the
// message and returns ExitUsage, so a caller can return its result at once. A level left out or
// not proven turns the status into ExitFailed, and the command carries on.
int complain(std::ostream& err, const std::string& error)
{
    err << "farbstapel-levels: " << error << "\n";
    return ExitUsage;
}

// The records as a level file: each text padded to a whole record.
std::string levelFileBytes(const std::vector<LevelRecord>& records)
{
    std::string bytes;
    for (const LevelRecord& r : records) {
        std::string record = r.text;
        // Each record takes exactly LevelRecordSize bytes: resize fills a shorter text with spaces
        // and cuts a longer one. An empty text becomes a record of blanks, so the records after it
        // keep their places.
        record.resize(LevelRecordSize, ' ');
        bytes += record;
    }
    return bytes;
}

// Writes records as a pack when `source` is one (its title, author and
// other lines kept) or when `asPack`, else as a level file.
bool writeRecords(const std::vector<LevelRecord>& records, const LevelSource& source, bool asPack,
                  const std::string& path, std::string& error)
{
    // A plain level file carries only the texts, so titles, author and other lines are written in
    // the pack form alone.
    if (!source.pack && !asPack)
        return replaceFile(path, levelFileBytes(records), error);
    LevelPack pack;
    pack.title = source.title;
    pack.author = source.author;
    pack.otherLines = source.otherLines;
    for (const LevelRecord& r : records)
        pack.levels.push_back(PackLevel{r.text, r.title});
    return writePack(pack, path, error);
}

// The likeness forms of a level file's records, first number each.
std::unordered_map<std::string, std::pair<std::uint32_t, LevelString>> likenessIndex(const std::string& path)
{
    std::unordered_map<std::string, std::pair<std::uint32_t, LevelString>> index;
    LevelFileContents contents;
    std::string error;
    // A missing or unreadable file gives an empty index and no message; the caller then has
    // nothing to compare with.
    if (!std::filesystem::exists(path) || !readLevelFile(path, contents, error))
        return index;
    for (const LevelRecord& r : contents.records) {
        const ParsedLevel level = parseLevel(r.text);
        // emplace leaves a form that is there already alone, so of records 3 and 7 with the same
        // form, 3 is kept. A record that does not parse has no board to compare and is passed
        // over.
        if (level.parseResult == 1)
            index.emplace(likenessForm(level.board), std::make_pair(r.number, level.normalForm));
    }
    return index;
}

} // namespace

int packCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    LevelFileContents contents;
    LevelSource source;
    std::string error;
    if (!readLevelFile(o.positional[0], contents, error, &source))
        return complain(err, error);
    const std::uint32_t count = static_cast<std::uint32_t>(contents.records.size());
    const std::uint32_t last = o.to == 0 ? count : o.to;
    // After this check 1 <= from <= last <= count, as parseOptions lets no --from below 1 through,
    // so n - 1 below stays inside the records. An empty file has last 0, which is less than any
    // from, and ends here.
    if (o.from > last || last > count)
        return complain(err,
                        o.positional[0] + " holds " + std::to_string(count) + " records: no records " +
                            std::to_string(o.from) + " to " + std::to_string(last) + " to pack");
    std::vector<LevelRecord> chosen;
    int status = ExitProven;
    for (std::uint32_t n = o.from; n <= last; ++n) {
        const LevelRecord& r = contents.records[n - 1];
        // The pack is still written without the empty record, and the levels after it move up by
        // one.
        if (r.text.empty()) {
            err << "farbstapel-levels: record " << n << " is empty and is left out\n";
            status = ExitFailed;
            continue;
        }
        chosen.push_back(r);
    }
    if (!o.title.empty())
        source.title = o.title;
    if (!o.author.empty())
        source.author = o.author;
    if (!writeRecords(chosen, source, true, o.output, error))
        return complain(err, error);
    out << "packed " << chosen.size() << " level" << (chosen.size() == 1 ? "" : "s") << " into " << o.output << "\n";
    return status;
}

int addCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    const std::string& packPath = o.positional[0];
    const std::string& levels = o.positional[1];
    LevelPack pack;
    std::string warning, error;
    if (!readPack(packPath, pack, warning, error))
        return complain(err, error);
    if (!warning.empty())
        err << "farbstapel-levels: " << warning << "\n";
    // Built once before the first level is added; the loop then enters each added level itself, so
    // levels of the same pack are compared with each other too.
    auto likes = likenessIndex(levels);
    int status = ExitProven;
    for (std::size_t i = 0; i < pack.levels.size(); ++i) {
        const std::string& text = pack.levels[i].text;
        const std::string name = "level " + std::to_string(i + 1);
        const ParsedLevel level = parseLevel(text);
        if (const std::string fault = malformation(text, level); !fault.empty()) {
            out << name << ": not added: " << fault << "\n";
            status = ExitFailed;
            continue;
        }
        // The normal form is what is stored. Each level has its own call, and nothing here takes
        // back earlier ones when a later one fails.
        const AddedLevel added = addLevel(level.normalForm, levels.c_str());
        if (added.status == AddedLevel::Failed) {
            out << name << ": not added: " << levels << " took no record (no lock within a second, or a full disk)\n";
            status = ExitFailed;
            continue;
        }
        // A level already there leaves the status alone, so adding a pack whose levels are all
        // present ends with ExitProven.
        if (added.status == AddedLevel::Stored) {
            out << name << ": there already as level " << added.level << "\n";
            continue;
        }
        out << name << ": added as level " << added.level << "\n";
        // One call looks up and inserts. When the form is taken, fresh is false and alike points
        // to the earlier level, which the warning names; the new level stays added and the status
        // unchanged.
        const auto [alike, fresh] =
            likes.emplace(likenessForm(level.board), std::make_pair(added.level, level.normalForm));
        if (!fresh)
            err << "farbstapel-levels: warning: " << name << ", added as level " << added.level << ", is like level "
                << alike->second.first << " with "
                << likenessChange(parseLevel(alike->second.second).board, level.board) << "\n";
    }
    return status;
}

int sortCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    std::vector<LevelFinding> findings;
    Examined examined;
    if (!examineAll(o, findings, examined, err))
        return ExitUsage;
    const auto proven = [](const LevelFinding& f) {
        return f.malformed.empty() && f.solution.status == SolveStatus::Optimal;
    };
    // Proven levels come first, by number of moves. Two levels that are not proven compare as
    // equal, so the stable sort keeps their file order: 12 moves, unproven, 7 moves becomes 7, 12,
    // unproven.
    std::stable_sort(findings.begin(), findings.end(), [&](const LevelFinding& a, const LevelFinding& b) {
        if (proven(a) != proven(b))
            return proven(a);
        return proven(a) && a.solution.moves.size() < b.solution.moves.size();
    });
    int status = ExitProven;
    std::vector<LevelRecord> records;
    for (const LevelFinding& f : findings) {
        if (!proven(f)) {
            err << "farbstapel-levels: level " << f.number
                << " put last: " << (f.malformed.empty() ? describeSolution(f.solution) : "malformed: " + f.malformed)
                << "\n";
            status = ExitFailed;
        }
        records.push_back(LevelRecord{f.number, f.text, f.title});
    }
    std::string error;
    if (!writeRecords(records, examined.source, false, o.output, error))
        return complain(err, error);
    out << "sorted " << records.size() << " levels into " << o.output << "\n";
    return status;
}

int sheetCommand(const Options& o, std::ostream& out, std::ostream& err)
{
    std::vector<LevelFinding> findings;
    Examined examined;
    if (!examineAll(o, findings, examined, err))
        return ExitUsage;
    std::vector<SheetLevel> levels;
    for (const LevelFinding& f : findings) {
        SheetLevel level{{f.parsed.board, f.number}, {}};
        level.caption[0] = std::to_string(f.number) + (f.title.empty() ? "" : " " + f.title);
        level.caption[1] = f.malformed.empty() ? "fewest moves: " + fewestMovesText(f) : "malformed";
        levels.push_back(level);
    }
    Image sheet;
    std::string error;
    // The PNG is written only when the sheet was drawn, and whichever step fails leaves its
    // message in error.
    if (!drawContactSheet(levels, tileFolder(o.tiles), sheet, error) ||
        !writePng(sheet, PngForm::Rgb, o.positional[1], error))
        return complain(err, error);
    out << "drew " << levels.size() << " levels on " << o.positional[1] << "\n";
    return std::none_of(findings.begin(), findings.end(), findingFails) ? ExitProven : ExitFailed;
}
