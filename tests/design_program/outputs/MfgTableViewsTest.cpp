/*
 * Tests the manufacturing-output views: filling a grid from a table of rows, sizing the grid's
 * columns, and building a preview or printed document with its address block, notes, table, title
 * and footer. The MfgViews fixture builds a form holding a grid control and a print-preview
 * control. FakeReportHost supplies user info, file names, a fixed clock and printer confirmation.
 * KeptOutput records each print job instead of sending it anywhere. Each test fills or previews
 * SmallTable or a generated table, then checks the grid cells, or the texts and positions of the
 * items on the preview pages.
 */
#include "outputs/MfgTableViews.h"

#include "dialogs/ScriptedDialogProvider.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "grid/Grid.h"
#include "printing/PreviewControl.h"
#include "printing/PrinterOutput.h"

#include <gmock/gmock.h>

#include <QDateTime>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using cindrel::outputs::T_MFGOutputs;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Table = T_MFGOutputs::Table;
namespace mfg = cindrel::outputs::mfg;

// SetPrinter counts its calls and returns confirmPrinter, so a test can make the printer dialog
// cancel. UserInfo returns an empty string for any key missing from info, which is how the
// address-block test leaves lines out.
class FakeReportHost : public cindrel::outputs::ReportHost {
public:
    bool SetPrinter() override
    {
        ++printerDialogs;
        return confirmPrinter;
    }
    dialogs::PrinterChoice chosenPrinter() override
    {
        dialogs::PrinterChoice choice;
        choice.printerName = QStringLiteral("Shop printer");
        return choice;
    }
    std::string UserInfo(std::string_view name) override
    {
        const auto found = info.find(std::string(name));
        return found != info.end() ? found->second : std::string();
    }
    std::int32_t ShowNoShowMessage(std::string_view, std::string_view, std::int32_t) override { return 0; }
    void ShowOptionsPreferences(std::int32_t) override {}
    std::string RunNotesCaption() override { return runNotes; }
    // withFolder adds the "/designs/" prefix and withExtension adds ".cnd". For example, (true,
    // false) gives "ring.cnd", the name the title and footer tests expect.
    std::string ActiveFileName(bool withExtension, bool withFolder) override
    {
        return withFolder ? "/designs/" + std::string(withExtension ? "ring.cnd" : "ring")
                          : std::string(withExtension ? "ring.cnd" : "ring");
    }
    std::string DefaultFileName() override { return defaultFile; }
    std::string ProgramVersion() override { return "2.01.3"; }
    void BeginBusy() override {}
    void EndBusy() override {}
    // A fixed clock keeps the "Printed ..." footer line predictable, so
    // EveryPageCarriesTitleAndFooter can match it exactly.
    QDateTime Now() override { return QDateTime(QDate(2026, 3, 7), QTime(14, 5)); }
    cindrel::analyses::T_Chart* chartObject() override { return nullptr; }
    void drawShownChart(QPainter&, const QRectF&) override {}

    // The defaults confirm the printer, and set run notes to "Nothing", which the notes cases show
    // prints no NOTES section.
    bool confirmPrinter = true;
    int printerDialogs = 0;
    std::map<std::string, std::string> info;
    std::string runNotes = "Nothing";
    // Differs from the active file path unless a test sets it equal; TheNewDesignIsNamedByNoFile
    // sets it equal to make the design count as unsaved.
    std::string defaultFile = "/program/Cindrel.def";
};

// Each print call appends the document's page count and the printer's name, so a test can check
// both how many jobs ran and where they went.
class KeptOutput : public printing::PrinterOutput {
public:
    void print(const printing::ReportDocument& document, const dialogs::PrinterChoice& printer, const QString&) override
    {
        printed.push_back(document.pageCount());
        printers.push_back(printer.printerName.toStdString());
    }
    std::vector<int> printed;
    std::vector<std::string> printers;
};

// A pair row, a row with one value for the pair and a row whose layout the printout does not know.
const Table SmallTable = {
    {"Number of teeth ", "20", "40", "0"},
    {"pressure Angle (°)", "20.0000", "20.0000", "3"},
    {"Odd {row} | with\\marks", "1", "2", "9"},
};

class MfgViews : public ::testing::Test {
protected:
    // The grid and preview kinds are registered before the form loads and the controls are built,
    // because buildControl creates each control by its kind. The fixture relies on both
    // dynamic_casts succeeding.
    MfgViews() : form(QStringLiteral("frmMfgViewsTest"))
    {
        grid::registerGridKind();
        printing::registerPrintPreviewKind();
        form.load();
        form.move(0, 0, 12000, 9000);
        grid = dynamic_cast<grid::Grid*>(&forms::buildControl(
            form, {.kind = forms::ControlKind::Grid, .name = "grdMFG", .width = 10000, .height = 6000}));
        print = dynamic_cast<printing::PreviewControl*>(&forms::buildControl(
            form, {.kind = forms::ControlKind::PrintPreview, .name = "prtMFG", .width = 10000, .height = 6000}));
    }

    // Converts the page's texts to std::string so that gmock matchers and std::count can work on
    // them.
    std::vector<std::string> texts(int page)
    {
        std::vector<std::string> found;
        for (const QString& text : print->document().pageTexts(page))
            found.push_back(text.toStdString());
        return found;
    }
    // Returns the first TextItem whose text matches exactly, skipping any other item variants. It
    // returns nullopt when nothing matches, which tests use as a false check.
    std::optional<printing::TextItem> find(int page, const std::string& text)
    {
        for (const auto& item : print->document().pages.at(static_cast<std::size_t>(page)).items)
            if (const auto* found = std::get_if<printing::TextItem>(&item); found && found->text.toStdString() == text)
                return *found;
        return std::nullopt;
    }
    // Passing true renders into the preview; the printing test passes false to go through the
    // printer dialog. Failure notes are collected in failures instead of being shown.
    void preview(const std::optional<Table>& table, mfg::PrintSources sources = {})
    {
        mfg::PrintDocument(*print, table, true, report, sources, [this](const std::string& note) { failures.push_back(note); });
    }

    forms::Form form;
    grid::Grid* grid = nullptr;
    printing::PreviewControl* print = nullptr;
    FakeReportHost report;
    dialogs::ScriptedDialogProvider dialogs;
    // Installs the scripted dialogs for the fixture's lifetime. It is declared after dialogs so it
    // is destroyed first.
    dialogs::ScopedDialogProvider scopedDialogs{dialogs};
    std::vector<std::string> failures;
};

// With no table, FillGrid still gives a header row plus an empty separator row. Each header cell
// is bold at 12 points, and each of the three headers has its own alignment.
TEST_F(MfgViews, SetUpGridHasBold12PointHeadersAndAnEmptySeparatorRow)
{
    mfg::FillGrid(*grid, std::nullopt, {QStringLiteral("DejaVu Sans"), 9});
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->fixedRowCount(), 1);
    EXPECT_EQ(grid->fixedColumnCount(), 0);
    EXPECT_TRUE(grid->wordWrap());
    EXPECT_EQ(grid->cellText(0, 0), "DESCRIPTION");
    EXPECT_EQ(grid->cellText(0, 1), "PINION");
    EXPECT_EQ(grid->cellText(0, 2), "GEAR");
    EXPECT_EQ(grid->cellAlignment(0, 0), Qt::AlignRight | Qt::AlignTop);
    EXPECT_EQ(grid->cellAlignment(0, 1), Qt::AlignCenter);
    EXPECT_EQ(grid->cellAlignment(0, 2), Qt::AlignHCenter | Qt::AlignBottom);
    for (int column = 0; column < 3; ++column) {
        EXPECT_TRUE(grid->cellBold(0, column));
        EXPECT_EQ(grid->cellFontSize(0, column), 12);
        EXPECT_EQ(grid->cellText(1, column), "");
    }
    EXPECT_EQ(grid->font().family(), "DejaVu Sans");
    EXPECT_EQ(grid->font().pointSizeF(), 9);

    // The table's rows come in the grid's own size.
    mfg::FillGrid(*grid, SmallTable, {QStringLiteral("DejaVu Sans"), 9});
    EXPECT_EQ(grid->cellFontSize(0, 0), 12);
    EXPECT_EQ(grid->cellFontSize(2, 0), 9);
}

// Grid rows 2 to 4 hold SmallTable rows 0 to 2 below the header and the separator. The row whose
// fourth field is "0" stays unmerged, while the "3" and "9" rows are merged. The current row ends
// on the last row.
TEST_F(MfgViews, FillGridShowsEveryRowAndMergesTheValuesOfOneValueRows)
{
    grid->setVisible(true);
    mfg::FillGrid(*grid, SmallTable, {});
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_TRUE(grid->visible());
    EXPECT_EQ(grid->currentRow(), 4);
    for (int row = 2; row < 5; ++row) {
        const auto& cells = SmallTable[static_cast<std::size_t>(row - 2)];
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(grid->cellText(row, column).toStdString(), cells[static_cast<std::size_t>(column)]);
            EXPECT_FALSE(grid->cellBold(row, column));
            EXPECT_FALSE(grid->cellItalic(row, column));
            EXPECT_EQ(grid->cellForeColor(row, column), QColor(Qt::black));
        }
        EXPECT_EQ(grid->cellAlignment(row, 0), Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_EQ(grid->cellAlignment(row, 2), Qt::AlignCenter);
    }
    EXPECT_FALSE(grid->isRowMerged(2));
    EXPECT_TRUE(grid->isRowMerged(3));
    EXPECT_TRUE(grid->isRowMerged(4));
    // A second fill replaces the first.
    mfg::FillGrid(*grid, Table(SmallTable.begin(), SmallTable.begin() + 1), {});
    EXPECT_EQ(grid->rowCount(), 3);
}

// When the rows fit, the 10000 width splits 6000/2000/2000.
TEST_F(MfgViews, ColumnsTakeSixtyTwentyTwentyLessTheScrollBarWhenRowsOverflow)
{
    mfg::FillGrid(*grid, SmallTable, {});
    ASSERT_LT(mfg::SumRowHeights(*grid), 6000);
    mfg::ResizeGrid(grid);
    EXPECT_EQ(grid->columnWidth(0), 6000);
    EXPECT_EQ(grid->columnWidth(1), 2000);
    EXPECT_EQ(grid->columnWidth(2), 2000);

    double rows = 0;
    for (int row = 0; row < grid->rowCount(); ++row)
        rows += grid->rowHeight(row);
    EXPECT_EQ(mfg::SumRowHeights(*grid), static_cast<std::int32_t>(rows));

    // One unit less than the summed row heights makes the rows overflow, so 320 is taken for the
    // scroll bar before the 0.6/0.2/0.2 split.
    grid->setHeight(rows - 1);
    mfg::ResizeGrid(grid);
    // (10000 - 320) x 0.6 and x 0.2.
    EXPECT_EQ(grid->columnWidth(0), 5808);
    EXPECT_EQ(grid->columnWidth(1), 1936);
    EXPECT_EQ(grid->columnWidth(2), 1936);

    // A null grid must be ignored. A zero width then gives zero-width columns.
    mfg::ResizeGrid(nullptr);
    grid->setWidth(0);
    mfg::ResizeGrid(grid);
    EXPECT_EQ(grid->columnWidth(0), 0);
}

// The 8500-wide table is centred on a 12240-wide page, so tableLeft = 1870. The one-value
// "20.0000" must land between 7370 and 10370, and the gear's "40" past 8870. The layout-9 row
// prints nothing.
TEST_F(MfgViews, PrintoutHasOneHeaderLineAndPairAndSetRowsInTheirLayouts)
{
    preview(SmallTable);
    ASSERT_EQ(print->pageCount(), 1);
    EXPECT_TRUE(failures.empty());
    const std::vector<std::string> body = texts(0);
    EXPECT_EQ(std::count(body.begin(), body.end(), "Description"), 1);
    EXPECT_EQ(std::count(body.begin(), body.end(), "Pinion"), 1);
    EXPECT_EQ(std::count(body.begin(), body.end(), "Set variable"), 0);
    // The one-value row prints its value once, centred over 3000 twips right of the 5500 description.
    EXPECT_EQ(std::count(body.begin(), body.end(), "20.0000"), 1);
    const auto value = find(0, "20.0000");
    ASSERT_TRUE(value);
    const double tableLeft = (12240 - 8500) / 2.0;
    EXPECT_GT(value->baseline.x(), tableLeft + 5500);
    EXPECT_LT(value->baseline.x(), tableLeft + 8500);
    const auto gearTeeth = find(0, "40");
    ASSERT_TRUE(gearTeeth);
    EXPECT_GT(gearTeeth->baseline.x(), tableLeft + 7000);
    // A layout index outside 0 to 7 adds no table.
    EXPECT_THAT(body, ::testing::Not(::testing::Contains(HasSubstr("Odd"))));
    EXPECT_DOUBLE_EQ(print->zoom(), 60);
    EXPECT_TRUE(print->visible());
}

// Without ZipCode the whole city line is dropped, so the phone number becomes the third line. With
// a zip code the line reads City, State, two spaces, zip.
TEST_F(MfgViews, AddressBlockLeavesOutEmptyLinesAndTheCityLineWithoutZip)
{
    report.info = {{"CompanyName", "Gearworks {North}"}, {"UserName", "A. Fitter"}, {"City", "Leeds"},
                   {"State", "WY"}, {"PhoneNumber", "555 0100"}};
    preview(SmallTable);
    std::vector<std::string> body = texts(0);
    EXPECT_THAT(std::vector<std::string>(body.begin(), body.begin() + 3),
                ElementsAre("Gearworks {North}", "A. Fitter", "555 0100"));
    report.info["ZipCode"] = "82001";
    preview(SmallTable);
    body = texts(0);
    EXPECT_EQ(body[2], "Leeds, WY  82001");
    EXPECT_TRUE(find(0, "Gearworks {North}")->style.bold);
}

TEST_F(MfgViews, NotesComeFromTheNotesBoxOrTheGearSetNotes)
{
    struct Case {
        bool useBox;
        std::string box, runNotes;
        std::optional<std::string> printed;
    };
    // Cases: box text "MFG notes" or an empty box prints no notes, as do run notes of "Nothing".
    // The "~dblquotes" token is printed as a double quote.
    const Case cases[] = {
        {true, "MFG notes", "Other", std::nullopt},
        {true, "", "Other", std::nullopt},
        {true, "Grind after heat treat", "Other", "Grind after heat treat"},
        {false, "Box", "Nothing", std::nullopt},
        {false, "Box", "See ~dblquotesQ7~dblquotes", "See \"Q7\""},
    };
    for (const Case& c : cases) {
        report.runNotes = c.runNotes;
        preview(SmallTable, {c.useBox, c.box});
        const std::vector<std::string> body = texts(0);
        const bool headed = std::find(body.begin(), body.end(), "NOTES:") != body.end();
        EXPECT_EQ(headed, c.printed.has_value()) << c.box << " / " << c.runNotes;
        if (c.printed) {
            EXPECT_THAT(body, ::testing::Contains(*c.printed));
        }
    }
}

// The new design, read from the default design (the program's read-only
// template), is named as the main window's caption names it: by no file.
TEST_F(MfgViews, TheNewDesignIsNamedByNoFile)
{
    // With the active file equal to the default file, the title carries no file name and the
    // data-file line reads "not saved".
    report.defaultFile = "/designs/ring.cnd";
    preview(SmallTable);
    EXPECT_TRUE(find(0, "Cindrel manufacturing outputs"));
    EXPECT_TRUE(find(0, "Data File Name: not saved"));
    for (const std::string& text : texts(0))
        EXPECT_EQ(text.find("ring.cnd"), std::string::npos) << text;
}

// 150 rows, every odd one a layout-3 one-value row, span at least three pages. Title and footer
// repeat on every page, but the column header "Description" appears once in the whole document.
TEST_F(MfgViews, EveryPageCarriesTitleAndFooter)
{
    Table many;
    for (int row = 0; row < 150; ++row)
        many.push_back({"Row " + std::to_string(row), "1.0000", "2.0000", row % 2 != 0 ? "3" : "0"});
    preview(many);
    ASSERT_GE(print->pageCount(), 3);
    for (int page = 0; page < print->pageCount(); ++page) {
        const auto title = find(page, "Cindrel manufacturing outputs: ring.cnd");
        ASSERT_TRUE(title) << "page " << page + 1;
        EXPECT_DOUBLE_EQ(title->style.points, 14);
        EXPECT_TRUE(title->style.bold);
        EXPECT_TRUE(find(page, "Printed March 7, 2026 - 2:05 PM"));
        EXPECT_TRUE(find(page, "Data File Name: ring.cnd"));
        EXPECT_TRUE(find(page, "ZRK Inc.: rev;2.1.3"));
        EXPECT_TRUE(find(page, "Manufacturing Outputs"));
    }
    const std::vector<std::string> all = [&] {
        std::vector<std::string> texts;
        for (int page = 0; page < print->pageCount(); ++page)
            for (const std::string& text : this->texts(page))
                texts.push_back(text);
        return texts;
    }();
    EXPECT_EQ(std::count(all.begin(), all.end(), "Row 149"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Description"), 1);
}

// A cancelled printer dialog prints nothing and leaves the earlier preview intact: same page
// count, and its "20.0000" item is still present. Once confirmed, one one-page job goes to the
// chosen printer.
TEST_F(MfgViews, PrintingAsksForThePrinterAndACancelKeepsThePreviousDocument)
{
    KeptOutput kept;
    printing::ScopedPrinterOutput scope(kept);
    preview(SmallTable);
    const int pages = print->pageCount();
    report.confirmPrinter = false;
    mfg::PrintDocument(*print, Table{}, false, report, {}, {});
    EXPECT_EQ(report.printerDialogs, 1);
    EXPECT_TRUE(kept.printed.empty());
    EXPECT_EQ(print->pageCount(), pages);
    EXPECT_TRUE(find(0, "20.0000"));

    report.confirmPrinter = true;
    mfg::PrintDocument(*print, SmallTable, false, report, {}, {});
    EXPECT_THAT(kept.printed, ElementsAre(1));
    EXPECT_THAT(kept.printers, ElementsAre("Shop printer"));
}

// A missing table still yields one page framed by its footer, with no table header.
TEST_F(MfgViews, NoTableStillGivesAFramedPage)
{
    preview(std::nullopt);
    ASSERT_EQ(print->pageCount(), 1);
    EXPECT_TRUE(find(0, "Manufacturing Outputs"));
    EXPECT_FALSE(find(0, "Description"));
}

} // namespace
