#pragma once

#include <string>
#include <string_view>

struct sqlite3;

// Copying what can still be read out of a damaged store. Internal to the store.
namespace registry::detail {

// Key and value names compared without regard to ASCII letter case.
std::string foldCase(std::string_view name);

struct RescueResult {
    // False when not even the store's tables could be found in the file.
    bool readable = false;
    int keptValues = 0;
    // Values the target had already (added only where it had none).
    int presentValues = 0;
    // Values whose row, or the row of a key above them, could not be read.
    int lostValues = 0;
    // Why none was kept: the transaction adding them could not be begun or
    // committed (and was rolled back), every value found counted as lost.
    std::string writeFailure;
};

// Reads every key and value that can still be read from the damaged store
// open (in memory) as `source` and adds them to the new store open in
// `target`, whose tables must exist: keys keep their ids and values their
// order. Rows are read one by one by their row number, so a damaged page or
// index costs only the rows on it.
// With `addOnly`, the target is a store in use: its keys keep their ids,
// the others' get new ones, and a value it has already stays as it is.
RescueResult rescueInto(sqlite3* target, sqlite3* source, bool addOnly = false);

} // namespace registry::detail
