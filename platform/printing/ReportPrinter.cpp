/*
 * Builds a paged report in twips. The setters check page size, margins and font; then startDoc
 * opens a one-page document, and paragraph, text, addTable and drawPicture append items to the
 * page at page_ while moving the cursor x_/y_. layOut breaks marked-up runs into lines of
 * same-style fragments measured by font metrics, and placeLine turns each line into text items at
 * an alignment. Flowing output calls breakPage when overBottom finds the next line or row past the
 * bottom margin. Overlays reopen a finished page with that check off, and endOverlay restores the
 * page and cursor.
 */
#include "ReportPrinter.h"

#include "runtime/RuntimeError.h"
#include "runtime/ScopeExit.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>

#include <cmath>
#include <limits>

namespace printing {

namespace {

// Error number raised for each rejected value in this file.
constexpr int InvalidPropertyValue = 380;
// Room between a table cell's lines and its edges.
constexpr double CellPaddingX = 80;
constexpr double CellPaddingY = 30;
constexpr double BorderWidth = 10;
const QColor BorderColour(96, 96, 96);
// Sizes a text may take and pages may have, beyond which nothing sensible prints.
constexpr double MaximumPoints = 500;
// 1440 twips per inch times 50: 72000 twips, the longest side setPageSize accepts.
constexpr double LargestPage = 1440.0 * 50;
// Rounding in twips that is not worth a page break.
constexpr double Slack = 0.5;

// Font metrics of the styles met in one layout, measured once each.
class MetricsCache {
public:
    // Returns the metrics of an equal style, measuring a new one through twipsFont only the first
    // time it is met; the search is linear over the styles already seen.
    const QFontMetricsF& of(const TextStyle& style)
    {
        for (auto& [known, metrics] : entries_)
            if (known == style)
                return metrics;
        entries_.emplace_back(style, QFontMetricsF(twipsFont(style)));
        return entries_.back().second;
    }

private:
    // Styles paired with their metrics, in order of first use.
    std::vector<std::pair<TextStyle, QFontMetricsF>> entries_;
};

// NaN and infinities are turned away before any range check, since every comparison with NaN is
// false and would let it through.
void checkFinite(double value, const char* what)
{
    if (!std::isfinite(value))
        runtime::raise(InvalidPropertyValue, std::string("Invalid ") + what + ": not a number");
}

} // namespace

QSizeF paperTwips(const QPageSize& paper)
{
    // From the paper's own definition: its size in other units is rounded
    // (A4 in inches to 8.27 x 11.69).
    const QSizeF size = paper.definitionSize();
    switch (paper.definitionUnits()) {
    case QPageSize::Millimeter: return size * (1440 / 25.4);
    case QPageSize::Inch: return size * 1440;
    case QPageSize::Point: return size * 20;
    // Other definition units go through the paper's millimetre size.
    default: return paper.size(QPageSize::Millimeter) * (1440 / 25.4);
    }
}

// The size comes from the chosen paper, else the printer's default (the default printer's for an
// unnamed or PDF printer), else Letter, and is then turned for landscape.
QSizeF printerPageSize(const dialogs::PrinterChoice& printer)
{
    QPageSize paper = printer.paper;
    if (!paper.isValid()) {
        // The PDF printer takes the default printer's paper, as a PDF printer of the system would.
        const QPrinterInfo info = printer.printerName.isEmpty() || printer.isPdf()
                                      ? QPrinterInfo::defaultPrinter()
                                      : QPrinterInfo::printerInfo(printer.printerName);
        // An unknown printer gives an invalid size, so the next check falls back to Letter.
        paper = info.isNull() ? QPageSize() : info.defaultPageSize();
    }
    if (!paper.isValid())
        paper = QPageSize(QPageSize::Letter);
    // Letter is 8.5 x 11 inches, 12240 x 15840 twips, the same as the default pageSize_.
    QSizeF size = paperTwips(paper);
    if (printer.orientation == dialogs::PageOrientation::Landscape)
        size.transpose();
    return size;
}

// The document gets the default size at once, so margin checks and pageWidth work before any
// startDoc.
ReportPrinter::ReportPrinter() { document_.pageSize = pageSize_; }

// Only the next document's size is stored; an open document keeps its own until startDoc. Each
// side must lie in 1440..72000 twips.
void ReportPrinter::setPageSize(const QSizeF& twips)
{
    checkFinite(twips.width(), "page width");
    checkFinite(twips.height(), "page height");
    if (twips.width() < 1440 || twips.height() < 1440 || twips.width() > LargestPage || twips.height() > LargestPage)
        runtime::raise(InvalidPropertyValue, "Invalid page size: each side must be 1 to 50 inches");
    pageSize_ = twips;
}

void ReportPrinter::setPrinter(const dialogs::PrinterChoice& printer)
{
    printer_ = printer;
    // A printer's paper goes through the same range checks as a size set by hand.
    setPageSize(printerPageSize(printer));
}

void ReportPrinter::setMargins(double left, double top, double right, double bottom)
{
    // Every margin is checked before any is stored, so a bad one changes nothing.
    for (double margin : {left, top, right, bottom}) {
        checkFinite(margin, "margin");
        if (margin < 0)
            runtime::raise(InvalidPropertyValue, "Invalid margin: below 0");
    }
    // At least half an inch of the page must stay printable either way.
    const QSizeF size = open_ ? document_.pageSize : pageSize_;
    // 720 twips is half an inch: on Letter, left plus right may be at most 12240 - 720 = 11520.
    if (left + right > size.width() - 720 || top + bottom > size.height() - 720)
        runtime::raise(InvalidPropertyValue, "Invalid margins: they leave no room on the page");
    // Margins live in document_, so they apply at once to an open document and startDoc carries
    // them to the next.
    document_.margins = QMarginsF(left, top, right, bottom);
}

// Margins survive the reset; the page size is taken from pageSize_, and a continuation set for the
// last document is dropped.
void ReportPrinter::startDoc()
{
    const QMarginsF margins = document_.margins;
    continuation_ = nullptr;
    document_ = ReportDocument{};
    document_.pageSize = pageSize_;
    document_.margins = margins;
    // Margins set for a larger paper must still leave room on this one.
    if (margins.left() + margins.right() > pageSize_.width() - 720 ||
        margins.top() + margins.bottom() > pageSize_.height() - 720)
        document_.margins = QMarginsF(720, 720, 720, 720);
    // A new document always has one empty page, which page_ 0 indexes.
    document_.pages.emplace_back();
    open_ = true;
    overlay_ = false;
    page_ = 0;
    x_ = marginLeft();
    y_ = marginTop();
}

// endOverlay runs while open_ is still true, so its own callback is skipped and changed_ runs
// once.
void ReportPrinter::endDoc()
{
    if (!open_)
        return;
    endOverlay();
    open_ = false;
    if (changed_)
        changed_();
}

// Whitespace-only names are refused too; the name is stored untrimmed.
void ReportPrinter::setFontName(const QString& family)
{
    if (family.trimmed().isEmpty())
        runtime::raise(InvalidPropertyValue, "Invalid font name: it is empty");
    style_.family = family;
}

void ReportPrinter::setFontSize(double points)
{
    checkFinite(points, "font size");
    if (points < 1 || points > MaximumPoints)
        runtime::raise(InvalidPropertyValue, "Invalid font size: it must be 1 to 500 points");
    style_.points = points;
}

// Clamped to the page, not the margins: on Letter, -100 becomes 0 and 20000 becomes 12240.
void ReportPrinter::setCurrentX(double twips)
{
    checkFinite(twips, "position");
    x_ = std::clamp(twips, 0.0, document_.pageSize.width());
}

void ReportPrinter::setCurrentY(double twips)
{
    checkFinite(twips, "position");
    y_ = std::clamp(twips, 0.0, document_.pageSize.height());
}

// An overlay counts as output even after endDoc, which is how finished pages take additions.
void ReportPrinter::requireOutput() const
{
    if (!open_ && !overlay_)
        runtime::raise(runtime::InvalidProcedureCall, "No document is open: start a document first");
}

// Never true in an overlay. With a 15840 page and a 1440 bottom margin, a bottom of 14400.3 still
// fits.
bool ReportPrinter::overBottom(double bottom) const
{
    return !overlay_ && bottom > pageHeight() - marginBottom() + Slack;
}

// The limit is checked before a page is added, so the raise leaves the document as it was.
void ReportPrinter::breakPage()
{
    if (pageCount() >= MaximumPages)
        runtime::raise(runtime::OutOfMemory, "The document is longer than " + std::to_string(MaximumPages) + " pages");
    document_.pages.emplace_back();
    // The new page is always appended last and becomes current, with the cursor at the top-left
    // margin corner.
    page_ = pageCount() - 1;
    x_ = marginLeft();
    y_ = marginTop();
}

// Overlay pages are finished ones, so they cannot grow a page.
void ReportPrinter::newPage()
{
    requireOutput();
    if (overlay_)
        runtime::raise(runtime::InvalidProcedureCall, "No new page can be started on an overlay");
    breakPage();
}

// An infinite width turns wrapping off, giving one line per line break. The closing finish always
// adds a line, so the result is never empty: no runs give one empty line sized by base.
std::vector<ReportPrinter::Line> ReportPrinter::layOut(const std::vector<TextRun>& runs, double width,
                                                      const TextStyle& base) const
{
    MetricsCache metrics;
    const bool wraps = std::isfinite(width);
    std::vector<Line> lines;
    Line line;
    // Text of the same style as the line's last fragment is merged into it, so a line holds one
    // fragment per style change.
    const auto add = [&line](const QString& text, const TextStyle& style, double advance) {
        if (!line.fragments.empty() && line.fragments.back().style == style) {
            line.fragments.back().text += text;
            line.fragments.back().width += advance;
        } else {
            line.fragments.push_back({text, style, advance});
        }
        line.width += advance;
    };
    // Closes the current line. Trailing blanks are cut only when wrapping, and fragments left
    // empty are dropped. Ascent and height are the largest over the fragments, starting from the
    // first fragment's style or base.
    const auto finish = [&] {
        // Trailing blanks of a wrapped line take no room, so centred and right-aligned lines sit true.
        while (wraps && !line.fragments.empty()) {
            Fragment& last = line.fragments.back();
            qsizetype keep = last.text.size();
            while (keep > 0 && last.text[keep - 1] == u' ')
                --keep;
            if (keep == last.text.size())
                break;
            last.text.truncate(keep);
            line.width -= last.width;
            // The shortened fragment is measured again rather than having the spaces' width
            // subtracted.
            last.width = metrics.of(last.style).horizontalAdvance(last.text);
            line.width += last.width;
            if (!last.text.isEmpty())
                break;
            line.fragments.pop_back();
        }
        const TextStyle& measured = line.fragments.empty() ? base : line.fragments.front().style;
        line.ascent = metrics.of(measured).ascent();
        line.height = metrics.of(measured).lineSpacing();
        for (const Fragment& fragment : line.fragments) {
            line.ascent = std::max(line.ascent, metrics.of(fragment.style).ascent());
            line.height = std::max(line.height, metrics.of(fragment.style).lineSpacing());
        }
        lines.push_back(std::move(line));
        line = Line{};
    };
    for (const TextRun& run : runs) {
        const QFontMetricsF& font = metrics.of(run.style);
        qsizetype at = 0;
        const QString& text = run.text;
        while (at < text.size()) {
            // Every break closes a line, even an empty one: "a\n\nb" gives three lines.
            if (text[at] == u'\n' || text[at] == u'\r') {
                // CR LF is one break.
                if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
                    ++at;
                ++at;
                finish();
                continue;
            }
            // A word with the blanks after it.
            qsizetype end = at;
            while (end < text.size() && text[end] != u' ' && text[end] != u'\n' && text[end] != u'\r')
                ++end;
            qsizetype blanks = end;
            while (blanks < text.size() && text[blanks] == u' ')
                ++blanks;
            const QString word = text.mid(at, end - at);
            const QString spaces = text.mid(end, blanks - end);
            at = blanks;
            const double wordWidth = font.horizontalAdvance(word);
            // A word moves to a new line only when the line already holds something, so it never
            // leaves an empty line behind.
            if (wraps && line.width > 0 && line.width + wordWidth > width)
                finish();
            // At width 1000, a 2500-twip word is laid out a character at a time, each going on the
            // next line once it would pass 1000.
            if (wraps && wordWidth > width) {
                // A word wider than the line is cut where it reaches the edge.
                for (const QChar c : word) {
                    const double advance = font.horizontalAdvance(c);
                    if (line.width > 0 && line.width + advance > width)
                        finish();
                    add(QString(c), run.style, advance);
                }
            } else if (!word.isEmpty()) {
                add(word, run.style, wordWidth);
            }
            // Blanks are kept even past the width; finish trims them when the line ends.
            if (!spaces.isEmpty())
                add(spaces, run.style, font.horizontalAdvance(spaces));
        }
    }
    finish();
    return lines;
}

// Text goes at its baseline, top plus the line's ascent. Blank fragments add no item but still
// move x on by their width.
void ReportPrinter::placeLine(const Line& line, double left, double right, Alignment alignment, double top)
{
    double x = left;
    // A line wider than its room (one glyph larger than a cell) starts at the left edge, not before it.
    if (line.width > right - left)
        alignment = Alignment::Left;
    // Example: left 1440, right 10800, width 3000 gives x = 1440 + (9360 - 3000) / 2 = 4620.
    if (alignment == Alignment::Centre)
        x = left + (right - left - line.width) / 2;
    else if (alignment == Alignment::Right)
        x = right - line.width;
    for (const Fragment& fragment : line.fragments) {
        if (!fragment.text.trimmed().isEmpty())
            page().items.push_back(TextItem{QPointF(x, top + line.ascent), fragment.text, fragment.style});
        x += fragment.width;
    }
}

// The paragraph fills the width between the margins. A page break is taken only when y_ is below
// the top margin, so a line taller than the printable height is placed anyway instead of breaking
// without end.
void ReportPrinter::paragraph(const QString& text)
{
    requireOutput();
    const double left = marginLeft();
    const double right = pageWidth() - marginRight();
    for (const Line& line : layOut(parseRichText(text, style_), right - left, style_)) {
        if (overBottom(y_ + line.height) && y_ > marginTop() + Slack)
            breakPage();
        placeLine(line, left, right, align_, y_);
        y_ += line.height;
    }
    // Y stays below the last line; X goes back to the left margin for the next call.
    x_ = left;
}

// Splits on carriage returns. Each piece after the first moves down one line spacing of the
// current style and back to the left margin, even when the piece is empty.
void ReportPrinter::text(const QString& text)
{
    requireOutput();
    const QStringList pieces = text.split(u'\r');
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        if (index > 0) {
            // The spacing is the current style's, not that of the tallest fragment on the piece
            // before.
            y_ += QFontMetricsF(twipsFont(style_)).lineSpacing();
            x_ = marginLeft();
        }
        QString piece = pieces[index];
        piece.remove(u'\n');
        if (piece.isEmpty())
            continue;
        // The piece holds no line break and the width is infinite, so the layout is exactly one
        // line.
        const Line line = layOut(parseRichText(piece, style_), std::numeric_limits<double>::infinity(), style_).front();
        if (overBottom(y_ + line.height) && y_ > marginTop() + Slack)
            breakPage();
        const double left = marginLeft();
        const double right = pageWidth() - marginRight();
        // Left aligned, the line is placed from X in room exactly its width and X moves past it,
        // so successive calls continue one line. Other alignments use the margins and leave X
        // alone.
        if (align_ == Alignment::Left) {
            placeLine(line, x_, x_ + line.width, Alignment::Left, y_);
            x_ += line.width;
        } else {
            placeLine(line, left, right, align_, y_);
        }
    }
}

// One list of lines per format column: missing cells are empty and cells beyond the columns are
// dropped. Text wraps in the width less both paddings, at least 20: a 1000-twip column gives 840.
ReportPrinter::Row ReportPrinter::tableRow(const QStringList& cells, const std::vector<TableColumn>& columns,
                                           const TextStyle& base, const QColor& fill, bool header) const
{
    Row row;
    row.fill = fill;
    row.header = header;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const QString text = column < static_cast<std::size_t>(cells.size()) ? cells[static_cast<qsizetype>(column)] : QString();
        const double room = std::max(columns[column].width - 2 * CellPaddingX, 20.0);
        row.cells.push_back(layOut(parseRichText(text, base), room, base));
    }
    return row;
}

// Draws the border of the part of a table on one page, from top to bottom. Styles 1 and 2 draw
// only the bottom or top line, 3 both, 4 a box, 5 inner column lines only, 6 inner lines with top
// and bottom, and 7 everything plus a line under each row.
void ReportPrinter::frameSegment(double left, const std::vector<TableColumn>& columns, double top, double bottom,
                                 const std::vector<double>& rowBottoms)
{
    // A segment with no rows (a break before any was placed) draws nothing.
    if (border_ == TableBorder::None || bottom <= top)
        return;
    double width = 0;
    for (const TableColumn& column : columns)
        width += column.width;
    const int style = static_cast<int>(border_);
    const auto line = [this](double x1, double y1, double x2, double y2) {
        page().items.push_back(LineItem{QLineF(x1, y1, x2, y2), BorderColour, BorderWidth});
    };
    const bool top_ = style == 2 || style == 3 || style == 4 || style == 6 || style == 7;
    const bool bottom_ = style == 1 || style == 3 || style == 4 || style == 6 || style == 7;
    const bool sides = style == 4 || style == 7;
    const bool inner = style == 5 || style == 6 || style == 7;
    if (top_)
        line(left, top, left + width, top);
    if (bottom_)
        line(left, bottom, left + width, bottom);
    if (sides) {
        line(left, top, left, bottom);
        line(left + width, top, left + width, bottom);
    }
    if (inner) {
        double x = left;
        for (std::size_t column = 0; column + 1 < columns.size(); ++column) {
            x += columns[column].width;
            line(x, top, x, bottom);
        }
    }
    // A row ending at the segment's bottom is skipped, as the bottom line already lies there.
    if (style == 7)
        for (double y : rowBottoms)
            if (y < bottom - Slack)
                line(left, y, left + width, y);
}

void ReportPrinter::addTable(const QString& format, const QString& header, const QString& body, const QColor& headerFill,
                             const QColor& bodyFill, bool headerOmitted)
{
    const std::vector<TableColumn> columns = parseTableFormat(format);
    requireOutput();
    const std::vector<QStringList> headerCells = headerOmitted ? std::vector<QStringList>{} : parseTableHeader(header);
    const std::vector<QStringList> bodyCells = parseTableBody(body);
    if (headerCells.empty() && bodyCells.empty())
        return;

    double width = 0;
    for (const TableColumn& column : columns)
        width += column.width;
    const double printable = pageWidth() - marginLeft() - marginRight();
    // Example: printable 9360 and a table of 6000 start 1680 twips right of the margin; a wider
    // table starts at the margin.
    const double left = marginLeft() + std::max(0.0, (printable - width) / 2);

    TextStyle headerStyle = style_;
    headerStyle.bold = true;
    headerStyle.color = Qt::black;
    std::vector<Row> headerRows;
    for (const QStringList& cells : headerCells)
        headerRows.push_back(tableRow(cells, columns, headerStyle, headerFill, true));
    // Header rows come first and are placed like body rows. Only body rows trigger a repeated
    // header.
    std::vector<Row> rows = headerRows;
    for (const QStringList& cells : bodyCells)
        rows.push_back(tableRow(cells, columns, style_, bodyFill, false));

    // A row is as tall as its tallest cell's lines plus the padding above and below.
    const auto rowHeightOf = [](const Row& row) {
        double tallest = 0;
        for (const auto& lines : row.cells) {
            double height = 0;
            for (const Line& line : lines)
                height += line.height;
            tallest = std::max(tallest, height);
        }
        return tallest + 2 * CellPaddingY;
    };
    double headerHeight = 0;
    for (const Row& row : headerRows)
        headerHeight += rowHeightOf(row);
    // A header taller than half a page is not repeated: it would leave no room for the rows.
    const bool repeatable = headerHeight <= (pageHeight() - marginTop() - marginBottom()) / 2;
    double segmentTop = y_;
    std::vector<double> rowBottoms;
    // Whether the page just begun opened with the caller's continuation.
    bool continued = false;
    // Closes the frame on the old page, then breaks. The continuation runs only when none is
    // already running, and continuing_ is cleared even if it raises; it may add its own tables,
    // whose breaks do not run it again.
    const auto pageBreak = [&] {
        frameSegment(left, columns, segmentTop, y_, rowBottoms);
        rowBottoms.clear();
        breakPage();
        continued = false;
        if (continuation_ && !continuing_) {
            continuing_ = true;
            auto done = runtime::onScopeExit([this] { continuing_ = false; });
            continuation_();
            continued = true;
        }
        segmentTop = y_;
    };
    // Places the lines of a row from `from` on, as many as fit; returns true once all are placed.
    const auto place = [&](const Row& row, std::vector<std::size_t>& from, bool force) {
        const double room = pageHeight() - marginBottom() - y_ - 2 * CellPaddingY;
        std::vector<std::size_t> until(row.cells.size());
        double tallest = 0;
        bool any = false;
        for (std::size_t cell = 0; cell < row.cells.size(); ++cell) {
            const auto& lines = row.cells[cell];
            double height = 0;
            std::size_t line = from[cell];
            while (line < lines.size() && (overlay_ || height + lines[line].height <= room + Slack ||
                                           (force && line == from[cell]))) {
                height += lines[line].height;
                ++line;
            }
            // A cell already fully placed counts as progress.
            any = any || line > from[cell] || from[cell] >= lines.size();
            until[cell] = line;
            tallest = std::max(tallest, height);
        }
        bool partial = false;
        bool split = false;
        for (std::size_t cell = 0; cell < row.cells.size(); ++cell) {
            // partial means some unfinished cell could place none of its lines, which would leave
            // an uneven row.
            partial = partial || (until[cell] < row.cells[cell].size() && until[cell] == from[cell]);
            split = split || until[cell] < row.cells[cell].size();
        }
        if (!any || (partial && !force))
            return false;
        // A row that a fresh page can hold whole is not split.
        if (split && !force && from == std::vector<std::size_t>(row.cells.size(), 0) &&
            rowHeightOf(row) <= pageHeight() - marginTop() - marginBottom())
            return false;
        // The part placed is as tall as its tallest cell's share plus padding; the fill covers the
        // whole table width.
        const double rowHeight = tallest + 2 * CellPaddingY;
        if (row.fill.isValid())
            page().items.push_back(RectItem{QRectF(left, y_, width, rowHeight), row.fill});
        double x = left;
        for (std::size_t cell = 0; cell < row.cells.size(); ++cell) {
            double top = y_ + CellPaddingY;
            for (std::size_t line = from[cell]; line < until[cell]; ++line) {
                placeLine(row.cells[cell][line], x + CellPaddingX, x + columns[cell].width - CellPaddingX,
                          columns[cell].alignment, top);
                top += row.cells[cell][line].height;
            }
            x += columns[cell].width;
            from[cell] = until[cell];
        }
        y_ += rowHeight;
        // Each placed part's bottom is kept for the row lines of style 7.
        rowBottoms.push_back(y_);
        for (std::size_t cell = 0; cell < row.cells.size(); ++cell)
            if (from[cell] < row.cells[cell].size())
                return false;
        return true;
    };
    // Breaks and places again until the row is done. Once on a fresh page force is set, so a row
    // taller than a page continues part by part.
    const auto placeWhole = [&](const Row& row, bool repeatHeader) {
        std::vector<std::size_t> from(row.cells.size(), 0);
        // On a page holding nothing but the repeated header the row must go, whether it fits or not.
        bool fresh = y_ <= marginTop() + Slack;
        for (;;) {
            if (place(row, from, fresh))
                return;
            pageBreak();
            fresh = true;
            // The header heads the rest of the table on the new page, unless the continuation did.
            if (repeatHeader && !continued)
                for (const Row& head : headerRows) {
                    // Repeated headers are at most half a page, so placing them with force ends on
                    // this page.
                    std::vector<std::size_t> all(head.cells.size(), 0);
                    while (!place(head, all, true)) {
                    }
                }
        }
    };
    for (const Row& row : rows)
        placeWhole(row, !row.header && !headerRows.empty() && repeatable);
    // Closes the last page's frame; X goes back to the margin and Y stays under the table.
    frameSegment(left, columns, segmentTop, y_, rowBottoms);
    x_ = marginLeft();
}

void ReportPrinter::drawPicture(const QRectF& twips, const PaintCallback& paint)
{
    requireOutput();
    for (double value : {twips.x(), twips.y(), twips.width(), twips.height()})
        checkFinite(value, "picture rectangle");
    if (twips.width() <= 0 || twips.height() <= 0)
        runtime::raise(InvalidPropertyValue, "Invalid picture rectangle: it is empty");
    // The logical size is in pixels at 15 twips each: 1440 x 720 twips give 96 x 48.
    PictureItem item{twips, QPicture(), QSizeF(twips.width() / TwipsPerPixel, twips.height() / TwipsPerPixel)};
    QPainter painter(&item.picture);
    auto endPainting = runtime::onScopeExit([&painter] { painter.end(); });
    if (paint)
        paint(painter, QRectF(QPointF(0, 0), item.logical));
    // The recording is complete only once the painter ends, so it ends before the item is moved
    // into the page; the guard also ends it when paint raises.
    endPainting.runNow();
    page().items.push_back(std::move(item));
}

// Pages count from 1. A running overlay is closed first, so the saved cursor is the document's own
// and not an overlay's.
void ReportPrinter::startOverlay(int page)
{
    if (page < 1 || page > pageCount())
        runtime::raise(runtime::SubscriptOutOfRange,
                       "There is no page " + std::to_string(page) + " of " + std::to_string(pageCount()));
    if (overlay_)
        endOverlay();
    overlay_ = true;
    savedPage_ = page_;
    savedX_ = x_;
    savedY_ = y_;
    page_ = page - 1;
    x_ = marginLeft();
    y_ = marginTop();
}

// Page and cursor return to where flowing output left them. With the document already ended, each
// closed overlay runs changed_ for a redraw.
void ReportPrinter::endOverlay()
{
    if (!overlay_)
        return;
    overlay_ = false;
    page_ = savedPage_;
    x_ = savedX_;
    y_ = savedY_;
    if (!open_ && changed_)
        changed_();
}

} // namespace printing
