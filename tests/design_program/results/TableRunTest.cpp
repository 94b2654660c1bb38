/*
 * Tests for TableRun, which fills a ResultTable row by row from values computed in callbacks,
 * formats numbers with a pattern, and logs failures to a run log instead of stopping the run. Each
 * test builds a TableRun over a RecordingRunLog and checks both the cells written and the error
 * numbers logged, in order. Reads of settings (radius form, helix angle) fall back to defaults
 * when they fail. A table must be sized with size() and a row chosen with setRow() or nextRow()
 * before cells are written.
 */
#include "results/TableRun.h"

#include "design_program/shell/RecordingRunLog.h"
#include "runtime/CheckedMath.h"
#include "runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cindrel::results {
namespace {

using namespace ResultRow;

// One log is shared by the fixture's run and any TableRun a test builds, so errors from all of
// them collect in log.errors.
struct TableRunTest : ::testing::Test {
    RecordingRunLog log;
    TableRun run{"#,##0.000", log};

    // Joins every logged error number with a trailing space, e.g. "6 6 6 " for three overflows, so
    // one comparison checks both count and order.
    std::string errorNumbers() const
    {
        std::string numbers;
        for (const auto& error : log.errors)
            numbers += error.errorNumber + " ";
        return numbers;
    }
};

TEST_F(TableRunTest, RadiusFormFromTheSetting)
{
    struct Case {
        std::int32_t setting;
        std::int16_t factor;
        const char* suffix;
    };
    // Only setting 2 selects the diameter form with factor 2; 0, 1 and 3 all give radius with
    // factor 1. So radius(1.25, 25.4) is 31.75 for radius and 63.5 for diameter.
    for (const Case& c : {Case{0, 1, " (radius)"}, Case{1, 1, " (radius)"}, Case{2, 2, " (diameter)"},
                          Case{3, 1, " (radius)"}}) {
        TableRun fresh("#,##0.000", log);
        fresh.readRadiusForm([&] { return c.setting; });
        EXPECT_EQ(fresh.radiusFactor(), c.factor) << c.setting;
        EXPECT_EQ(fresh.radiusSuffix(), c.suffix) << c.setting;
        EXPECT_DOUBLE_EQ(fresh.radius(1.25, 25.4), 1.25 * 25.4 * c.factor);
    }
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(TableRunTest, FailedSettingReadsGiveRadiiAndSpurAndOneReportEach)
{
    // Both reads raise, yet the run keeps the defaults (factor 1, radius, not helical) and logs
    // one entry per read in call order: 57 for the device error, then 6 for the overflow.
    run.readRadiusForm([]() -> std::int32_t { runtime::raise(runtime::DeviceIOError); });
    run.readHelical([]() -> double { runtime::raise(runtime::Overflow); });
    EXPECT_EQ(run.radiusFactor(), 1);
    EXPECT_EQ(run.radiusSuffix(), " (radius)");
    EXPECT_FALSE(run.helical());
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_EQ(log.errors[0].module, "StateNavigator");
    EXPECT_EQ(log.errors[0].routine, "GetString");
    EXPECT_EQ(log.errors[0].errorNumber, "57");
    EXPECT_EQ(log.errors[0].description, "Device I/O error");
    EXPECT_EQ(log.errors[0].other, "");
    EXPECT_EQ(log.errors[1].errorNumber, "6");
}

TEST_F(TableRunTest, AnyHelixAngleButExactlyZeroIsHelical)
{
    // Tiny angles of either sign still count as helical; only exactly 0.0 is spur.
    for (const double psi : {0.0, 1e-9, -1e-9, 0.5}) {
        TableRun fresh("#,##0.000", log);
        fresh.readHelical([&] { return psi; });
        EXPECT_EQ(fresh.helical(), psi != 0.0) << psi;
    }
}

TEST_F(TableRunTest, RowsOfTheThreeKinds)
{
    // size(n) makes n + 1 rows, so size(2) gives three; setRow(-1) followed by nextRow() puts the
    // first write at row 0.
    run.size(2);
    run.setRow(-1);
    run.nextRow();
    // Integer pinion and gear values are stored as doubles, 20 and 41.
    run.pairRow("N", std::int32_t{20}, [] { return std::int32_t{41}; }, "Number of teeth");
    run.nextRow();
    // One formatted value fills both value columns: 41 / 20 = 2.05 under "#,##0.000" gives
    // "2.050".
    run.setValueRow("Ratio", [&] { return run.format(41.0 / 20.0); }, "Gear ratio");
    run.nextRow();
    // The text is copied to the pinion, gear and description columns, and the red, bold and italic
    // masks are left at 0.
    run.textRow("Mods", "Teeth NOT modified");
    ASSERT_TRUE(log.errors.empty()) << errorNumbers();

    const ResultTable& table = run.table();
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.at(0, Key), Cell(std::string("N")));
    EXPECT_EQ(table.at(0, PinionValue), Cell(20.0));
    EXPECT_EQ(table.at(0, GearValue), Cell(41.0));
    EXPECT_EQ(table.at(0, RowKind), Cell(RowKindPair));
    EXPECT_EQ(table.at(1, PinionValue), Cell(std::string("2.050")));
    EXPECT_EQ(table.at(1, GearValue), Cell(std::string("2.050")));
    EXPECT_EQ(table.at(1, Description), Cell(std::string("Gear ratio")));
    EXPECT_EQ(table.at(1, RowKind), Cell(RowKindSetValue));
    for (const int column : {PinionValue, GearValue, Description})
        EXPECT_EQ(table.at(2, column), Cell(std::string("Teeth NOT modified")));
    EXPECT_EQ(table.at(2, RowKind), Cell(RowKindText));
    for (const int mask : {RedMask, BoldMask, ItalicMask})
        EXPECT_EQ(table.at(2, mask), Cell(std::int16_t{0}));
}

// A "#" pattern, the user's number format or a row's own, writes 0 (and any
// value that rounds to it) with no digit: such a cell shows 0, not "." or
// nothing, which read as no result. Other values stay as the pattern writes them.
TEST(TableRunFormat, AValueWithNoDigitInItsPatternShowsZero)
{
    RecordingRunLog log;
    const TableRun hashes{"#.####", log};
    EXPECT_EQ(hashes.format(0.0), "0");
    EXPECT_EQ(hashes.format(-3e-15), "0");
    EXPECT_EQ(hashes.format(0.25), ".25");
    EXPECT_EQ(hashes.format(-1.5), "-1.5");
    EXPECT_EQ(TableRun::format(0.004, "#.##"), "0");
    EXPECT_EQ(TableRun::format(0.02, "#.#"), "0");
    EXPECT_EQ(TableRun::format(0.0, "#"), "0");
    // 0.006 rounds to .01, which has a digit and is kept; "#.0" already writes ".0", so it is not
    // replaced by 0.
    EXPECT_EQ(TableRun::format(0.006, "#.##"), ".01");
    EXPECT_EQ(TableRun::format(0.0, "#.0"), ".0");
}

TEST_F(TableRunTest, WritePastTheLastRowIsReportedOnceAndSkipped)
{
    // size(0) gives a single row, so the write after nextRow() targets row 1: it is logged once as
    // error 9 and skipped, and the table stays one row.
    run.size(0);
    run.setRow(0);
    run.cell(Key, "Face");
    run.nextRow();
    run.cell(Key, "PSI");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].errorNumber, "9");
    EXPECT_EQ(log.errors[0].description, "Subscript out of range");
    EXPECT_EQ(run.table().rowCount(), 1);
    EXPECT_EQ(run.table().at(0, Key), Cell(std::string("Face")));
}

TEST_F(TableRunTest, FailingValueLeavesItsCellAndTheCopiesEmpty)
{
    run.size(0);
    run.setRow(0);
    // Dividing by zero raises error 11 inside the callback; the key and description are still
    // written, but both value cells stay empty.
    run.setValueRow("Mod", [&] { return run.format(runtime::divide(25.4, 0.0)); }, "Transverse standard module");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].errorNumber, "11");
    const ResultTable& table = run.table();
    EXPECT_EQ(table.at(0, Key), Cell(std::string("Mod")));
    EXPECT_EQ(table.at(0, PinionValue), Cell());
    EXPECT_EQ(table.at(0, GearValue), Cell());
    EXPECT_EQ(table.at(0, Description), Cell(std::string("Transverse standard module")));
}

TEST_F(TableRunTest, NonFiniteValueFailsItsStatement)
{
    const double infinity = std::numeric_limits<double>::infinity();
    run.size(0);
    run.setRow(0);
    // Infinity, NaN formatted by the run, and infinity formatted with an explicit pattern each log
    // error 6 and leave their cell empty.
    run.cell(PinionValue, infinity);
    run.cell(GearValue, [&] { return run.format(std::nan("")); });
    run.cell(Description, [&] { return TableRun::format(infinity, "0.000"); });
    EXPECT_EQ(errorNumbers(), "6 6 6 ");
    for (const int column : {PinionValue, GearValue, Description})
        EXPECT_EQ(run.table().at(0, column), Cell());
}

TEST_F(TableRunTest, FailingConditionRunsItsThenBranch)
{
    // A condition that raises logs its error and yields true, so the then branch runs.
    EXPECT_TRUE(run.condition([]() -> bool { runtime::raise(runtime::DivisionByZero); }));
    EXPECT_FALSE(run.condition([] { return false; }));
    EXPECT_EQ(errorNumbers(), "11 ");
}

TEST_F(TableRunTest, RowCounterOverflowsAt32767)
{
    // The row counter stops at 32767: 32766 + 1 is allowed, the next increment logs overflow 6 and
    // leaves the row unchanged.
    run.setRow(32766);
    run.nextRow();
    EXPECT_EQ(run.row(), 32767);
    run.nextRow();
    EXPECT_EQ(run.row(), 32767);
    EXPECT_EQ(errorNumbers(), "6 ");
}

TEST_F(TableRunTest, SizingEmptiesTheTable)
{
    // Resizing discards cells already written, so "Km" is gone after size(1), and the table now
    // has two rows. A TableRun that was never sized has no table.
    run.size(3);
    run.setRow(0);
    run.cell(Key, "Km");
    run.size(1);
    EXPECT_EQ(run.table().rowCount(), 2);
    EXPECT_EQ(run.table().at(0, Key), Cell());
    EXPECT_FALSE(TableRun("0.0", log).hasTable());
}

TEST(CellText, EveryKindOfCell)
{
    // Renders a label as name#index so the test can see which label cellText looked up.
    const CaptionReader caption = [](const LabelRef& label) { return label.name + "#" + std::to_string(label.index); };
    EXPECT_EQ(cellText(Cell(), caption), "");
    EXPECT_EQ(cellText(Cell(std::string("1,234.500")), caption), "1,234.500");
    EXPECT_EQ(cellText(Cell(std::int16_t{20}), caption), "20");
    // Doubles print without trailing zeros, and small magnitudes switch to exponent form with a
    // two-digit exponent, as in "-2.5E-05".
    EXPECT_EQ(cellText(Cell(20.0), caption), "20");
    EXPECT_EQ(cellText(Cell(0.5), caption), "0.5");
    EXPECT_EQ(cellText(Cell(-2.5e-5), caption), "-2.5E-05");
    EXPECT_EQ(cellText(Cell(LabelRef{"frmMain", "lblMaterial", 1}), caption), "lblMaterial#1");
    // Without a caption reader, a label cell gives empty text.
    EXPECT_EQ(cellText(Cell(LabelRef{"frmMain", "lblMaterial", 1}), nullptr), "");
}

} // namespace
} // namespace cindrel::results
