// Import under one exclusive lock: count, duplicate test, write.
#include "store/level_import.h"

#include "store/level_file.h"

// Looks the level up among the counted records and appends it only when absent; that outcome stays
// Failed until write and close both succeed.
ImportOutcome importNormalForm(std::string_view normalForm)
{
    ImportOutcome outcome;
    const OpenLevelFile file = openLevelFile(LevelAccess::Write);
    outcome.records = countRecords(file);
    if (const std::uint32_t found = findLevel(file, outcome.records, normalForm); found != 0) {
        closeLevelFile(file);
        return {ImportStatus::Duplicate, found, outcome.records};
    }
    const std::uint32_t newLevel = outcome.records + 1;
    const bool written = writeRecord(file, newLevel, normalForm);
    // Closing comes first in the test, so a failed write still closes the file and gives up its
    // lock.
    if (closeLevelFile(file) && written) {
        outcome.status = ImportStatus::Added;
        outcome.level = newLevel;
    }
    return outcome;
}
