/*
 * Holds the materials as rows of text fields, each tied to a source key, and answers cells through
 * fieldOrEmpty. cell() range-checks before calling it. MaterialRecord::text relies on record()
 * having checked the row.
 */
#include "MaterialsTable.h"

#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

namespace cindrel::agma {

namespace {
// Missing fields return a reference to this, so it outlives every caller.
const std::string emptyText;
}

const std::string& MaterialRecord::text(int column) const { return table_->fieldOrEmpty(row_, column); }

double MaterialRecord::leadingNumber(int column) const { return runtime::leadingNumber(text(column)); }

const std::string& MaterialsTable::fieldOrEmpty(int row, int column) const {
    const Row& r = rows_[static_cast<std::size_t>(row)];
    // Any negative column gives the row's source key. The index is used as addRow stored it, so
    // sources must be added before their rows.
    if (column < 0)
        return sources_[static_cast<std::size_t>(r.source)];
    if (static_cast<std::size_t>(column) >= r.fields.size())
        return emptyText;
    return r.fields[static_cast<std::size_t>(column)];
}

const std::string& MaterialsTable::cell(int row, int column) const {
    // A column up to the widest row's last is accepted even on a shorter row, and gives empty text
    // there.
    if (row < 0 || row >= rowCount() || column < -1 || column > lastColumn_)
        runtime::raise(runtime::SubscriptOutOfRange);
    return fieldOrEmpty(row, column);
}

MaterialRecord MaterialsTable::record(int row) const {
    if (row < 0 || row >= rowCount())
        runtime::raise(runtime::SubscriptOutOfRange);
    return MaterialRecord(*this, row);
}

int MaterialsTable::addSource(std::string key) {
    sources_.push_back(std::move(key));
    return static_cast<int>(sources_.size()) - 1;
}

void MaterialsTable::addRow(int source, std::vector<std::string> fields) {
    // A row with no fields gives -1 and leaves lastColumn_ unchanged.
    const int last = static_cast<int>(fields.size()) - 1;
    if (last > lastColumn_)
        lastColumn_ = last;
    rows_.push_back({source, std::move(fields)});
}

} // namespace cindrel::agma
