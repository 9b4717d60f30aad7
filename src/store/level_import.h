// Adding a level to the end of the level file unless it is stored already:
// what the import command does, and what the game does with a level it is
// given in play.
#pragma once

#include <cstdint>
#include <string_view>

enum class ImportStatus {
    Added,     // written as the new last record
    Duplicate, // a record holds the same normal form; nothing written
    Failed,    // no lock in time, or the write did not take
};

struct ImportOutcome {
    ImportStatus status = ImportStatus::Failed;
    std::uint32_t level = 0;   // the record added or found; 0 on failure
    std::uint32_t records = 0; // whole records before the import
};

// normalForm is a level string as formatLevelString writes it. One
// exclusive lock spans the count, the duplicate test and the write, so an
// import running beside this one can neither take the same record number
// nor store the same level.
ImportOutcome importNormalForm(std::string_view normalForm);
