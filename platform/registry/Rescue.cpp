#include "registry/Rescue.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace registry::detail {

namespace {

// Row numbers beyond this are not probed: a damaged counter could be anything.
constexpr std::int64_t MostRowsProbed = 1'000'000;
// Longest chain of keys from a root; a longer one is a loop in damaged data.
constexpr int DeepestKey = 512;

class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement_);
            statement_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ready() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }

    // Steps once with `row` bound to ?1 (when given): SQLITE_ROW, SQLITE_DONE or an error.
    int step(std::optional<std::int64_t> row = std::nullopt)
    {
        if (!statement_)
            return SQLITE_ERROR;
        sqlite3_reset(statement_);
        if (row)
            sqlite3_bind_int64(statement_, 1, *row);
        return sqlite3_step(statement_);
    }

    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    bool isText(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_TEXT; }
    bool isInteger(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_INTEGER; }
    std::string text(int column) const
    {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
        const int size = sqlite3_column_bytes(statement_, column);
        return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

struct KeyRow {
    std::int64_t parent = 0;
    std::string name;
};

struct ValueRow {
    std::int64_t seq = 0;
    std::int64_t keyId = 0;
    std::string name;
    std::int64_t type = 0;
    std::string data;
};

// The largest row number worth probing in a table: what the table's counter,
// its last row and a scan from its start say, whichever of them can be read.
std::int64_t lastRowNumber(sqlite3* db, const std::string& table)
{
    std::int64_t last = 0;
    const std::string counter = "SELECT seq FROM sqlite_sequence WHERE name = '" + table + "'";
    const std::string maximum = "SELECT max(rowid) FROM " + table;
    for (const std::string& sql : {counter, maximum}) {
        Statement query(db, sql.c_str());
        if (query.step() == SQLITE_ROW)
            last = std::max(last, query.integer(0));
    }
    const std::string scan = "SELECT rowid FROM " + table;
    Statement rows(db, scan.c_str());
    if (rows.ready())
        while (sqlite3_step(rows.get()) == SQLITE_ROW)
            last = std::max(last, rows.integer(0));
    return std::min(last, MostRowsProbed);
}

std::map<std::int64_t, KeyRow> readableKeys(sqlite3* db)
{
    std::map<std::int64_t, KeyRow> keys;
    Statement select(db, "SELECT parent, name FROM registry_keys WHERE id = ?1");
    const std::int64_t last = lastRowNumber(db, "registry_keys");
    for (std::int64_t id = 1; id <= last; ++id)
        if (select.step(id) == SQLITE_ROW && select.isInteger(0) && select.isText(1) && !select.text(1).empty())
            keys[id] = {select.integer(0), select.text(1)};
    return keys;
}

// True when the key's chain of parents reaches a root (parent 0) through readable keys.
bool reachesRoot(const std::map<std::int64_t, KeyRow>& keys, std::int64_t id)
{
    for (int depth = 0; depth < DeepestKey; ++depth) {
        const auto found = keys.find(id);
        if (found == keys.end())
            return false;
        if (found->second.parent == 0)
            return true;
        id = found->second.parent;
    }
    return false;
}

// Adds the keys to the target in id order, a parent always before its
// children; a key whose name its parent already has merges with that key.
// Returns the target's id for each old id.
std::map<std::int64_t, std::int64_t> addKeys(sqlite3* target, const std::map<std::int64_t, KeyRow>& keys, bool keepIds)
{
    std::map<std::int64_t, std::int64_t> placed;
    Statement existing(target, "SELECT id FROM registry_keys WHERE parent = ?1 AND folded = ?2");
    // Ids are kept in a new store; in one with keys of its own they are new.
    Statement insert(target, keepIds ? "INSERT INTO registry_keys(id, parent, name, folded) VALUES (?1, ?2, ?3, ?4)"
                                     : "INSERT INTO registry_keys(id, parent, name, folded) VALUES (NULL, ?2, ?3, ?4)");
    // Parents may have larger ids than children only in damaged data: place
    // in rounds until nothing more can be placed.
    for (bool progress = true; progress;) {
        progress = false;
        for (const auto& [id, key] : keys) {
            if (placed.contains(id) || !reachesRoot(keys, id))
                continue;
            std::int64_t parent = 0;
            if (key.parent != 0) {
                const auto parentPlaced = placed.find(key.parent);
                if (parentPlaced == placed.end())
                    continue;
                parent = parentPlaced->second;
            }
            const std::string folded = foldCase(key.name);
            sqlite3_reset(existing.get());
            sqlite3_bind_int64(existing.get(), 1, parent);
            sqlite3_bind_text(existing.get(), 2, folded.c_str(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(existing.get()) == SQLITE_ROW) {
                placed[id] = existing.integer(0);
                progress = true;
                continue;
            }
            sqlite3_reset(insert.get());
            sqlite3_bind_int64(insert.get(), 1, id);
            sqlite3_bind_int64(insert.get(), 2, parent);
            sqlite3_bind_text(insert.get(), 3, key.name.c_str(), static_cast<int>(key.name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.get(), 4, folded.c_str(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(insert.get()) == SQLITE_DONE) {
                placed[id] = keepIds ? id : sqlite3_last_insert_rowid(target);
                progress = true;
            }
        }
    }
    return placed;
}

bool addValue(Statement& upsert, const ValueRow& value, std::int64_t keyId)
{
    sqlite3_stmt* statement = upsert.get();
    const std::string folded = foldCase(value.name);
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, value.seq);
    sqlite3_bind_int64(statement, 2, keyId);
    sqlite3_bind_text(statement, 3, value.name.c_str(), static_cast<int>(value.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 4, folded.c_str(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 5, value.type);
    sqlite3_bind_blob(statement, 6, value.data.data(), static_cast<int>(value.data.size()), SQLITE_TRANSIENT);
    return sqlite3_step(statement) == SQLITE_DONE;
}

// Why the target could not take the values, for the log.
std::string writeFailureOf(sqlite3* target)
{
    const int error = sqlite3_system_errno(target);
    if (error == ENOSPC || error == EDQUOT || error == EFBIG || sqlite3_errcode(target) == SQLITE_FULL)
        return "the disk is full";
    return sqlite3_errmsg(target);
}

} // namespace

std::string foldCase(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

RescueResult rescueInto(sqlite3* target, sqlite3* source, bool addOnly)
{
    RescueResult result;
    Statement values(source, "SELECT key_id, name, type, data FROM registry_values WHERE seq = ?1");
    const std::map<std::int64_t, KeyRow> keys = readableKeys(source);
    result.readable = values.ready() && !keys.empty();
    if (!result.readable)
        return result;

    if (sqlite3_exec(target, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        result.writeFailure = writeFailureOf(target);
        // Counted, so that the log says how many were lost.
        Statement count(source, "SELECT count(*) FROM registry_values");
        result.lostValues = count.step() == SQLITE_ROW ? static_cast<int>(count.integer(0)) : 0;
        return result;
    }
    const std::map<std::int64_t, std::int64_t> placed = addKeys(target, keys, !addOnly);
    Statement upsert(target, addOnly ? "INSERT INTO registry_values(seq, key_id, name, folded, type, data) "
                                       "VALUES (NULL, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(key_id, folded) DO NOTHING"
                                     : "INSERT INTO registry_values(seq, key_id, name, folded, type, data) "
                                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(key_id, folded) "
                                       "DO UPDATE SET type = excluded.type, data = excluded.data");
    // The values the table's index still lists: one the table no longer
    // gives up was there, and is lost, not "never there".
    std::set<std::int64_t> listed;
    {
        Statement index(source, "SELECT seq FROM registry_values INDEXED BY sqlite_autoindex_registry_values_1");
        if (index.ready())
            while (sqlite3_step(index.get()) == SQLITE_ROW)
                listed.insert(index.integer(0));
    }
    const std::int64_t last = std::max(lastRowNumber(source, "registry_values"),
                                       listed.empty() ? std::int64_t{0} : std::min(*listed.rbegin(), MostRowsProbed));
    for (std::int64_t seq = 1; seq <= last; ++seq) {
        const int code = values.step(seq);
        if (code == SQLITE_DONE) {
            // Never there, or deleted, unless the index lists it.
            if (listed.contains(seq))
                ++result.lostValues;
            continue;
        }
        if (code != SQLITE_ROW || !values.isInteger(0) || !values.isText(1) || !values.isInteger(2)) {
            ++result.lostValues;
            continue;
        }
        const ValueRow value{seq, values.integer(0), values.text(1), values.integer(2), values.text(3)};
        const auto key = placed.find(value.keyId);
        if (key == placed.end() || !addValue(upsert, value, key->second))
            ++result.lostValues;
        else if (addOnly && sqlite3_changes(target) == 0)
            ++result.presentValues;
        else
            ++result.keptValues;
    }
    if (sqlite3_exec(target, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        result.writeFailure = writeFailureOf(target);
        sqlite3_exec(target, "ROLLBACK", nullptr, nullptr, nullptr);
        result.lostValues += result.keptValues;
        result.keptValues = 0;
    }
    return result;
}

} // namespace registry::detail
