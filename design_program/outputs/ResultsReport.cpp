// The printed results report of the outputs object: the address block, the
// notes and one section per done step, framed on every page.
#include "outputs/clsQXOutputs.h"
#include "outputs/PrintedTexts.h"

#include "sequence/StateCollection.h"
#include "sequence/T_State.h"

#include "dialogs/CommonDialogs.h"
#include "forms/Forms.h"
#include "printing/PreviewControl.h"
#include "printing/PrinterOutput.h"
#include "runtime/RuntimeError.h"
#include "runtime/CheckedMath.h"
#include "runtime/ScopeExit.h"

#include <QLocale>

#include <cmath>
#include <set>

namespace cindrel::outputs {

namespace {

using printing::Alignment;
using namespace printed;

// Text colours for the tables. Rows flagged red print in Red, and Black is restored after each
// section.
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);

// The report's tables: every one 8900 twips wide.
const std::string SectionHeadingFormat = "<+8900";
const std::string SectionHeadingHeader = "";
// 1400 + 7500 = 8900, and the set-value (1400 + 3000 + 4500) and pair (1400 + 1500 + 1500 + 4500)
// formats give the same total.
const std::string TextFormat = ">+1400|^+7500";
const std::string SetValueFormat = ">+1400|^+3000|<+4500";
const std::string SetValueHeader = "{\\b Variable}|{\\b gear set }|{\\b Description};";
const std::string PairFormat = ">+1400|^+1500|^+1500|<+4500";
const std::string PairHeader = "{\\b Variable}|{\\b Pinion}|{\\b Gear}|{\\b Description};";

// Only after the section whose Name equals this text does the charts page follow.
const std::string ScoringStep = "Scoring and SubShear Inputs";
// The name under which windows_ holds the preview form that supplies the print control.
const QString PreviewWindow = QStringLiteral("frmPrintPreview");
const std::string NoOutputs = "There are no outputs calculated at this time to print.";
const std::string UserInfoQuestion = "It is highly recommended to fill out the User Information tab "
                                     "in the Options Dialog Box from 'Name' through 'Phone Number'.  "
                                     "This information will be printed on "
                                     "the hard copy print outs. \r\n\r\n"
                                     "Would you like to enter that information now?";
// Passed to ShowNoShowMessage as the button set, and the reply is compared with Yes.
constexpr std::int32_t YesNo = 6;
constexpr std::int32_t Yes = 2;
// Zoom given to the print control before the report is built in it.
constexpr int ReportZoom = 75;
// Added to currentY after the address block, after the notes and after each section.
constexpr double SectionGap = 250;
// The height of a heading, a header line and a row of two lines, in twips.
constexpr double KeepWithHeading = 1300;

// An int16 cell is taken as it is. A double is rounded half to even, so 2.5 gives 2 and 3.5 gives
// 4, but only when its magnitude is below 2e9. A larger double, or any other kind of cell, gives
// 0.
int wholeNumber(const results::Cell& cell)
{
    if (const auto* number = std::get_if<std::int16_t>(&cell))
        return *number;
    if (const auto* number = std::get_if<double>(&cell))
        return std::fabs(*number) < 2e9 ? static_cast<int>(runtime::roundHalfEven(*number)) : 0;
    return 0;
}

} // namespace

// The unnamed parameter receives the red mask and is not read here. Bit `bit` of each mask makes
// that cell bold or italic. For example, with ColumnBitKey set in BoldMask, the key prints as "{\b
// key}|".
std::string clsQXOutputs::FormatReportRow(const std::string& Key, const std::string& PinionValue,
                                          const std::string& GearValue, const std::string& Description,
                                          std::int32_t RowKind, std::int32_t, std::int32_t BoldMask,
                                          std::int32_t ItalicMask)
{
    const auto cell = [BoldMask, ItalicMask](const std::string& text, int bit, const char* separator) {
        const bool bold = (BoldMask & bit) != 0;
        const bool italic = (ItalicMask & bit) != 0;
        if (!bold && !italic)
            return cellPlain(text) + separator;
        // A cell that is both bold and italic opens with "{\b\i ", so both switches share one
        // group.
        return std::string("{") + (bold ? "\\b" : "") + (italic ? "\\i" : "") + " " + cellPlain(text) + "}" + separator;
    };
    using namespace results;
    // Pair rows get four cells and set-value rows three, with the gear value dropped. Every other
    // kind gets only key and description.
    if (RowKind == RowKindPair)
        return cell(Key, ColumnBitKey, "|") + cell(PinionValue, ColumnBitPinion, "|") + cell(GearValue, ColumnBitGear, "|") +
               cell(Description, ColumnBitDescription, "");
    if (RowKind == RowKindSetValue)
        return cell(Key, ColumnBitKey, "|") + cell(PinionValue, ColumnBitPinion, "|") +
               cell(Description, ColumnBitDescription, "");
    return cell(Key, ColumnBitKey, "|") + cell(Description, ColumnBitDescription, "");
}

printing::ReportPrinter& clsQXOutputs::reportPrinter()
{
    // Once a print control has been taken, everything is drawn into its printer. Until then the
    // object's own printer is used.
    return printControl_ != nullptr ? printControl_->printer() : ownPrinter_;
}

// Only the address is kept, so the control must stay alive until dropPrintControl is called.
void clsQXOutputs::takePrintControl(printing::PreviewControl& control) { printControl_ = &control; }

void clsQXOutputs::dropPrintControl() { printControl_ = nullptr; }

// A step that raises a std::exception is logged as a run note and the report goes on, so one
// failed line or table does not lose the rest of the printout.
void clsQXOutputs::reportStep(const char* what, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        host_.WriteRunNote(std::string("PrintDocument, ") + what + ": " + error.what());
    }
}

void clsQXOutputs::AddReportTable(const std::string& format, const std::string& header, const std::string& body,
                                  const QColor& headerFill, const QColor& bodyFill, bool headerOmitted)
{
    reportPrinter().addTable(q(format), q(header), q(body), headerFill, bodyFill, headerOmitted);
}

void clsQXOutputs::printAddressBlock()
{
    printing::ReportPrinter& printer = reportPrinter();
    // Without a report host every item reads empty, and the block then prints only the gap.
    const auto info = [this](const char* name) { return reportHost_ != nullptr ? reportHost_->UserInfo(name) : std::string(); };
    const std::string company = info("CompanyName");
    // The company line carries its own size markup, and the size is set to 8 only afterwards, for
    // the lines below it.
    if (!company.empty())
        reportStep("company", [&] { printer.paragraph(q("{\\b\\fs20 " + plain(company) + "}")); });
    reportStep("font", [&] { printer.setFontSize(8); });
    // Each line has its own step, so a failure drops only that line.
    for (const char* name : {"UserName", "AddressLine1", "AddressLine2"})
        if (const std::string line = info(name); !line.empty())
            reportStep(name, [&] { printer.paragraph(q(plain(line))); });
    const std::string city = info("City");
    const std::string state = info("State");
    const std::string zip = info("ZipCode");
    // The city line prints only when city, state and zip are all present, as "city, state  zip"
    // with two spaces before the zip.
    if (!city.empty() && !state.empty() && !zip.empty())
        reportStep("city", [&] { printer.paragraph(q(plain(city + ", " + state + "  " + zip))); });
    for (const char* name : {"PhoneNumber", "EMail", "WebSite"})
        if (const std::string line = info(name); !line.empty())
            reportStep(name, [&] { printer.paragraph(q(plain(line))); });
    reportStep("gap", [&] { printer.setCurrentY(printer.currentY() + SectionGap); });
}

void clsQXOutputs::printNotes()
{
    printing::ReportPrinter& printer = reportPrinter();
    const std::string caption = reportHost_ != nullptr ? reportHost_->RunNotesCaption() : std::string();
    // The caption "Nothing" skips the notes and the gap. An empty caption still leaves the gap.
    if (caption == "Nothing")
        return;
    if (!caption.empty()) {
        reportStep("notes", [&] {
            printer.setTextAlign(Alignment::Left);
            printer.setFontSize(8);
            printer.paragraph(QStringLiteral("{\\b\\fs24\\ul NOTES:}"));
            // The "~dblquotes" placeholder becomes a real quote before escaping, so the quote is
            // printed as text.
            printer.paragraph(q(plain(replaceAll(caption, "~dblquotes", "\""))));
        });
    }
    reportStep("gap", [&] { printer.setCurrentY(printer.currentY() + SectionGap); });
}

void clsQXOutputs::printSection(sequence::T_State& step)
{
    printing::ReportPrinter& printer = reportPrinter();
    // A heading goes with its header line and first row: one left alone at the foot of a page starts the next.
    reportStep("keep together", [&] {
        // For example, with a page height of 15840, a bottom margin of 1440 and currentY at 13200:
        // 13200 + 1300 = 14500 > 14400, so a new page starts. The second test keeps a page that is
        // still at its top from being thrown again.
        if (printer.currentY() + KeepWithHeading > printer.pageHeight() - printer.marginBottom() &&
            printer.currentY() > printer.marginTop())
            printer.newPage();
    });
    reportStep("heading", [&] {
        printer.setFontSize(8);
        // The heading is a one-cell table with its header omitted, so only the bold heading text
        // shows.
        AddReportTable(SectionHeadingFormat, SectionHeadingHeader, "{\\b\\fs24 " + cellPlain(step.PrintHeading) + "}", White,
                       White, true);
    });
    if (step.StateString) {
        const results::ResultTable& table = *step.StateString;
        const results::CaptionReader caption = [this](const results::LabelRef& label) { return host_.labelCaption(label); };
        // The header line stands once, above the first row printed, and
        // again under the heading on each page the section runs onto.
        bool headed = false;
        // Each row repoints these to static constants. The continuation callback therefore repeats
        // the header of the latest row, and the pointers stay valid while the callback can run.
        const std::string* pageFormat = &PairFormat;
        const std::string* pageHeader = &PairHeader;
        printer.setTableContinuation([&] {
            // The current colour is saved and restored, so a red row that breaks across pages
            // stays red after the black repeated heading and header.
            const QColor colour = printer.style().color;
            printer.setTextColor(Black);
            auto recoloured = runtime::onScopeExit([&] { printer.setTextColor(colour); });
            AddReportTable(SectionHeadingFormat, SectionHeadingHeader,
                           "{\\b\\fs24 " + cellPlain(step.PrintHeading) + " (continued)}", White, White, true);
            AddReportTable(*pageFormat, *pageHeader, "", White, White, false);
        });
        // Cleared on every exit, raising included, so a later section never repeats this section's
        // heading.
        auto noContinuation = runtime::onScopeExit([&printer] { printer.setTableContinuation(nullptr); });
        bool ended = false;
        // Rows run from 0 to lastRow inclusive, unless a row without a key stops them early.
        for (int row = 0; row <= table.lastRow() && !ended; ++row) {
            reportStep("row", [&] {
                const auto text = [&](int column) { return results::cellText(table.at(row, column), caption); };
                const std::string key = text(results::ResultRow::Key);
                // As on the grid, the first row without a key ends the table.
                if (key.empty()) {
                    ended = true;
                    return;
                }
                const int kind = wholeNumber(table.at(row, results::ResultRow::RowKind));
                const int red = wholeNumber(table.at(row, results::ResultRow::RedMask));
                const std::string body = FormatReportRow(
                    key, text(results::ResultRow::PinionValue), text(results::ResultRow::GearValue),
                    text(results::ResultRow::Description), kind, red, wholeNumber(table.at(row, results::ResultRow::BoldMask)),
                    wholeNumber(table.at(row, results::ResultRow::ItalicMask)));
                // Text rows use the two-column format. They still take the pair header, because
                // their header table is printed separately below.
                const std::string& format =
                    kind == results::RowKindSetValue ? SetValueFormat : kind == results::RowKindText ? TextFormat : PairFormat;
                const std::string& header = kind == results::RowKindSetValue ? SetValueHeader : PairHeader;
                // A text row leaves the page header on the four-column pair layout, matching the
                // header it printed.
                pageFormat = kind == results::RowKindSetValue ? &SetValueFormat : &PairFormat;
                pageHeader = &header;
                printer.setTextColor(red != 0 ? Red : Black);
                // A text row has two columns: the header naming both members' columns stands in its own table.
                if (!headed && kind == results::RowKindText) {
                    AddReportTable(PairFormat, PairHeader, "", White, White, false);
                    headed = true;
                }
                // Only the first table of the section carries its header; later rows pass headed
                // and omit it.
                AddReportTable(format, header, body, White, White, headed);
                headed = true;
            });
        }
    }
    // Red is not carried into the next section's heading.
    reportStep("colour", [&] { printer.setTextColor(Black); });
    // A design whose analyses never ran has no graphs to print, so no empty page either.
    if (step.Name == ScoringStep && reportHost_ != nullptr && reportHost_->chartObject() != nullptr)
        reportStep("graphs", [&] {
            // The charts start on a page of their own, after the tables.
            printer.newPage();
            PrintChartsPage();
        });
    reportStep("gap", [&] { printer.setCurrentY(printer.currentY() + SectionGap); });
}

// Runs after endDoc, when pageCount is final, and draws over each page, so "Page n of m" knows m.
void clsQXOutputs::PrintPageFrames()
{
    printing::ReportPrinter& printer = reportPrinter();
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(10);
    const std::string fileName =
        reportHost_ != nullptr ? printed::designFileNameOrUnsaved(*reportHost_) : std::string("not saved");
    std::string title = "Cindrel results:";
    if (reportHost_ != nullptr) {
        if (const std::string name = printed::designFileName(*reportHost_, false); !name.empty())
            title.append(" ").append(name);
    }
    const QDateTime now = reportHost_ != nullptr ? reportHost_->Now() : QDateTime::currentDateTime();
    const QString printed = printedStamp(now);
    const std::string version = versionNumbers(reportHost_ != nullptr ? reportHost_->ProgramVersion() : std::string());
    const int pages = printer.pageCount();
    for (int page = 1; page <= pages; ++page) {
        printer.startOverlay(page);
        // The header line.
        printer.setCurrentX(printer.marginLeft());
        // The header line is placed at a fixed Y of 500 on every page.
        printer.setCurrentY(500);
        printer.setTextAlign(Alignment::Left);
        printer.setFontSize(10);
        printer.setFontBold(false);
        printer.text(QString());
        printer.setTextAlign(Alignment::Centre);
        printer.setFontSize(16);
        printer.setFontBold(true);
        printer.setFontItalic(true);
        printer.text(q(plain(title)));
        printer.setFontItalic(false);
        printer.setFontBold(false);
        printer.setTextAlign(Alignment::Right);
        printer.setFontSize(10);
        printer.text(QStringLiteral("\r"));
        // The footer, two lines.
        printer.setCurrentX(printer.marginLeft());
        // The footer sits below the bottom margin. With a page height of 15840 and a margin of
        // 1440, it starts at 14400 + 900 = 15300.
        printer.setCurrentY(printer.pageHeight() - printer.marginBottom() + 900);
        printer.setTextAlign(Alignment::Left);
        printer.text(printed);
        printer.setTextAlign(Alignment::Right);
        printer.text(q(plain("File: " + fileName)));
        printer.setTextAlign(Alignment::Left);
        // The leading carriage return starts the footer's second line.
        printer.text(q("\rZRK, Inc.: rev;" + version));
        printer.setTextAlign(Alignment::Centre);
        printer.setFontSize(6);
        printer.text(QString());
        printer.setTextAlign(Alignment::Right);
        printer.setFontSize(8);
        printer.text(QStringLiteral("Page %1 of %2").arg(page).arg(pages));
        printer.endOverlay();
    }
    // Left alignment is restored for whatever prints next.
    printer.setTextAlign(Alignment::Left);
}

// With PrintDoc false, a printer is chosen and the finished document is sent to it. With PrintDoc
// true, the document is only built in the print control. The result is 0 on every path.
std::int16_t clsQXOutputs::PrintDocument(bool PrintDoc)
{
    const std::int16_t result = 0;
    // Returns before anything is built when the user declines the printer choice or there is no
    // report host. Past this point, !PrintDoc therefore implies a non-null reportHost_.
    if (!PrintDoc && (reportHost_ == nullptr || !reportHost_->SetPrinter()))
        return result;
    if (reportHost_ != nullptr) {
        reportStep("user information", [&] {
            bool missing = false;
            // Any one of the seven fields left empty triggers the question.
            for (const char* name : {"UserName", "CompanyName", "AddressLine1", "City", "State", "ZipCode", "PhoneNumber"})
                missing = missing || reportHost_->UserInfo(name).empty();
            if (missing && reportHost_->ShowNoShowMessage(UserInfoQuestion, "PrintUserInfo", YesNo) == Yes)
                reportHost_->ShowOptionsPreferences(4);
        });
        // The file the user agreed to replace is the one there after the
        // last question: the user's editor may have saved it meanwhile.
        if (!PrintDoc)
            dialogs::retakeAgreedPdfTarget();
        // Busy is begun only with a host, and the guard below checks the host again before ending
        // it.
        reportHost_->BeginBusy();
    }
    // Ended on every way out: a step that raises must not leave the wait cursor.
    auto endBusy = runtime::onScopeExit([this] {
        if (reportHost_ != nullptr)
            reportHost_->EndBusy();
    });
    // Loading the preview window hands its print control over, hidden.
    reportStep("preview window", [&] {
        if (forms::Form* preview = windows_.find(PreviewWindow); preview != nullptr && !preview->isLoaded())
            preview->load();
    });
    printing::ReportPrinter& printer = reportPrinter();
    reportStep("set-up", [&] {
        // Relies on the early return above for reportHost_ to be non-null here.
        if (!PrintDoc)
            printer.setPrinter(reportHost_->chosenPrinter());
        if (printControl_ != nullptr) {
            printControl_->setZoom(ReportZoom);
            // The control stays hidden while the report is drawn into it and is shown again after
            // the page frames.
            printControl_->setVisible(false);
        }
        printer.setFontName(QStringLiteral("Arial"));
        printer.setFontSize(10);
        printer.setFontBold(false);
        printer.setFontItalic(false);
        printer.setFontUnderline(false);
        printer.setTextColor(Black);
        // Equal margins of 1440 on all four sides.
        printer.setMargins(1440, 1440, 1440, 1440);
        printer.startDoc();
        printer.setTextAlign(Alignment::Centre);
    });
    printAddressBlock();
    printNotes();
    reportStep("table settings", [&] { printer.setTableBorder(printing::TableBorder::All); });

    // The path starts at the done step with no step before it.
    sequence::T_State* first = nullptr;
    if (const sequence::StateCollection* states = host_.doneSteps(); states != nullptr) {
        const std::vector<sequence::T_State*> items = states->Items();
        for (sequence::T_State* step : items)
            if (step->PreviousState == nullptr) {
                first = step;
                break;
            }
        // When every step has a predecessor, the path begins at the last item instead.
        if (first == nullptr && !items.empty())
            first = items.back();
    }
    reportStep("alignment", [&] { printer.setTextAlign(Alignment::Centre); });
    if (first == nullptr) {
        reportStep("no outputs", [&] { printer.paragraph(q(NoOutputs)); });
    } else {
        // Links that turn back on themselves end the path rather than repeat it.
        std::set<const sequence::T_State*> printed;
        // The set stops the walk at the first step seen twice. For example, A→B→A prints A and B,
        // then ends.
        for (sequence::T_State* step = first; step != nullptr && printed.insert(step).second; step = step->NextState)
            if (step->PrintVariables)
                printSection(*step);
    }
    reportStep("end", [&] { printer.endDoc(); });
    // Frames come after endDoc, so the page count they print is complete.
    reportStep("page frames", [&] { PrintPageFrames(); });
    if (printControl_ != nullptr)
        printControl_->setVisible(true);
    if (!PrintDoc) {
        try {
            printing::printDocument(printer.document(), reportHost_->chosenPrinter(), QStringLiteral("Cindrel results"));
        } catch (const std::exception& error) {
            // A report that did not reach the printer is not passed over in silence: the user is
            // told why, whether run notes are kept or not.
            const auto [number, description] = runtime::errorTextOf(error, printing::PrinterError);
            // The failure goes to the error handler as well as to the message box below, so it is
            // recorded even when it is not printed.
            host_.MainErrHandler("clsQXOutput", "PrintDocument", std::to_string(number), description, "");
            tellNotPrinted("The results report", error);
        }
    }
    // The busy state ends here, before the preview page is set, rather than at scope exit.
    endBusy.runNow();
    if (printControl_ != nullptr) {
        // A new report opens on its first page.
        printControl_->setPreviewPage(1);
        // The button handler is chosen by whether a path of steps was found at all.
        if (first != nullptr)
            cmdPreviousPage_Click();
        else
            showPageButtons();
    }
    return result;
}

} // namespace cindrel::outputs
