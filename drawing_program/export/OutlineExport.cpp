#include "export/OutlineExport.h"

#include "runtime/AtomicFile.h"
#include "runtime/ResumeNext.h"
#include "runtime/CheckedMath.h"
#include "runtime/NumberText.h"
#include "runtime/RegularFile.h"
#include "runtime/RuntimeError.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <string>

namespace vantrope {

namespace {

void writeLines(OutlineStream& TS, std::initializer_list<std::string_view> lines)
{
    for (std::string_view line : lines)
        TS.WriteLine(line);
}

void writeDxfPolylineHeader(OutlineStream& TS)
{
    writeLines(TS, {"0", "POLYLINE", "8", "0", "66", "1"});
}

void writeDxfVertex(OutlineStream& TS, double x, double y)
{
    writeLines(TS, {"  0", "VERTEX", "8", "0", "10", outlineNumber(x), "20", outlineNumber(y), "30", "0.0"});
}

void writeDxfPolylineEnd(OutlineStream& TS)
{
    writeLines(TS, {"0", "SEQEND", "8", "0"});
}

std::string joined(std::initializer_list<std::string_view> parts)
{
    std::string line;
    for (std::string_view part : parts)
        line += part;
    return line;
}

// The points of one polyline as written, less each that repeats the point
// written before it. Where the fillet, the flank and the edge break (or a
// sharp tip) meet, each piece holds the joint, so it comes twice, equal up
// to the rounding of the two computations (a few units in the 15th digit,
// which the file's precision may or may not show); a tool path offset
// through such a zero-length segment goes astray. A point counts as a
// repeat when it lies within a billionth of the outline's size of the last
// one written: far below any real step between points, far above rounding.
class WrittenPoints {
public:
    // `size` bounds every coordinate written, the element centre's offset
    // included, so the rounding of the offset is covered as well.
    explicit WrittenPoints(double size) : tolerance_(SameFraction * size) {}

    // True when (x, y) is to be written; false for a repeat.
    bool take(double x, double y)
    {
        if (any_ && std::hypot(x - x_, y - y_) <= tolerance_)
            return false;
        any_ = true;
        x_ = x;
        y_ = y;
        return true;
    }

private:
    static constexpr double SameFraction = 1e-9;
    double tolerance_;
    bool any_ = false;
    double x_ = 0.0;
    double y_ = 0.0;
};

// The largest magnitude any written coordinate of these points can have.
template <typename Rows>
double outlineSize(const Rows& rows, std::size_t x, std::size_t y, double gearSizer, double middleX)
{
    double size = 0.0;
    for (const auto& row : rows)
        size = std::max(size, std::fabs(row[x]) + std::fabs(row[y]));
    return size * std::fabs(gearSizer) + std::fabs(middleX);
}

} // namespace

void OutlineStream::WriteLine(std::string_view line)
{
    text_ += line;
    text_ += "\r\n";
}

std::string outlineNumber(double value)
{
    return runtime::numberText(value);
}

void writeDxfStart(OutlineStream& TS)
{
    writeLines(TS, {"  0", "SECTION", "  2", "ENTITIES"});
}

void writeDxfEnd(OutlineStream& TS)
{
    writeLines(TS, {"0", "ENDSEC", "0", "EOF"});
}

void WriteCircles(OutlineStream& TS, double MiddleX, double MiddleY, double Radius, bool DXF)
{
    const std::string x = outlineNumber(MiddleX);
    const std::string y = outlineNumber(MiddleY);
    const std::string r = outlineNumber(Radius);
    if (DXF)
        writeLines(TS, {"0", "CIRCLE", "8", "0", "39", "0", "10", x, "20", y, "30", "0.0", "40", r});
    else
        TS.WriteLine(joined({"Circle, X = ,", x, ", Y = ,", y, ", R = ,", r}));
}

void WriteLoaPolyline(OutlineStream& TS, const LoaPointTable& points, double MiddleX, double gearSizer, double Rb,
                      bool dots, bool DXF)
{
    OutlineStream line;
    if (DXF)
        writeDxfPolylineHeader(line);
    // Two contact points may coincide (the lowest point of single tooth
    // contact at the pitch point): written once, under the first row.
    WrittenPoints written(outlineSize(points, 1, 2, gearSizer, MiddleX));
    for (std::size_t row = 1; row <= 5; ++row) {
        const double x = points[row][1] * gearSizer + MiddleX;
        const double y = points[row][2] * gearSizer;
        if (!written.take(x, y))
            continue;
        if (DXF)
            writeDxfVertex(line, x, y);
        else
            line.WriteLine(joined({"Line of Action: segment ,", std::to_string(row), ", ", outlineNumber(x), ", ",
                                   outlineNumber(y)}));
    }
    if (DXF)
        writeDxfPolylineEnd(line);
    TS.append(line);
    if (!dots)
        return;
    const double radius = Rb / 100.0 * gearSizer;
    for (std::size_t row = 1; row <= 5; ++row)
        WriteCircles(TS, points[row][1] * gearSizer + MiddleX, points[row][2] * gearSizer, radius, DXF);
}

void Tooth2TS(OutlineStream& TS, const clsTooth& tooth, double MidX, double gearSizer, bool DXF,
              std::int16_t toothNumb)
{
    OutlineStream outline;
    if (DXF)
        writeDxfPolylineHeader(outline);
    const PointArray& pts = tooth.points();
    const std::string number = std::to_string(toothNumb);
    // The points written are numbered without gaps, as a reader of the file
    // counts them.
    WrittenPoints written(outlineSize(pts, 0, 1, gearSizer, MidX));
    std::size_t numbered = 0;
    for (const auto& point : pts) {
        const double x = point[0] * gearSizer + MidX;
        const double y = point[1] * gearSizer;
        if (!written.take(x, y))
            continue;
        if (DXF)
            writeDxfVertex(outline, x, y);
        else
            outline.WriteLine(
                joined({number, ", ", std::to_string(numbered), ", ", outlineNumber(x), ", ", outlineNumber(y)}));
        ++numbered;
    }
    if (DXF)
        writeDxfPolylineEnd(outline);
    TS.append(outline);
}

double outputCentreX(const clsGear& gear, double gearSizer)
{
    return runtime::checkFinite(runtime::divide(gear.MidX() - gear.ScreenOffsetX(), gear.ScaleFactor()) * gearSizer);
}

void WriteGear(OutlineStream& TS, const clsGear& gear, const clsSettings& settings,
               const std::optional<LoaPointTable>& loa, bool DXF, runtime::ErrorReporter& log)
{
    if (gear.N == 0)
        return;
    try {
        const double G = settings.GearSizer;
        const double X = outputCentreX(gear, G);
        const std::pair<int, double> circles[] = {
            {option::BaseRadius, gear.Rb},
            {option::PitchRadius, gear.Rp()},
            {option::TangentRadius, gear.R_Tangent()},
            {option::TipRadius, gear.R_tip},
            {option::PlaceholderRadius, gear.Rb / 5.0},
        };
        for (const auto& [number, radius] : circles)
            if (settings.Element(number).DrawThis)
                WriteCircles(TS, X, 0.0, radius * G, DXF);
        if (gear.Name == element::Pinion && gear.meshIndex() == 1 &&
            settings.Element(option::LineOfAction).DrawThis) {
            // The element computes no points when none of its line-of-action
            // options is on; with option 11 on, missing points are a fault.
            if (!loa)
                runtime::raise(runtime::TypeMismatch);
            WriteLoaPolyline(TS, *loa, X, G, gear.Rb, settings.Element(option::LineOfActionDots).DrawThis, DXF);
        }
        if (settings.Element(gear.Name).DrawThis) {
            std::int16_t number = 0;
            for (const auto& tooth : gear.Teeth())
                Tooth2TS(TS, *tooth, X, G, DXF, ++number);
        }
    } catch (const runtime::RuntimeError&) {
        runtime::reportError(log, "clsGear", "WriteTeeth", std::current_exception());
    }
}

ExportResult WriteTextFile(const MeshOutline& mesh, bool DXFSTyle, const AskFileName& askFileName,
                           const clsSettings& settings, const TraceLog& trace, runtime::ErrorReporter& log)
{
    auto failed = [&](int number, const std::string& description, const std::string& extra) {
        trace.write("Bottom of sub WriteTextFile, errored out, un-successful");
        log.reportError("clsMesh", "WriteTextFile", std::to_string(number), description, extra);
        return ExportResult::Failed;
    };
    try {
        trace.write("Top of sub WriteTextFile");
        const std::string fileName = askFileName(std::string(DXFSTyle ? DxfFilter : TextFilter));
        if (fileName.empty())
            return ExportResult::Cancelled;
        trace.write("Opening FSO and setting TextStream");
        trace.write("FSO set, now setting TextStream");
        OutlineStream TS;
        trace.write("Opened FSO and have set TextStream");
        if (DXFSTyle)
            writeDxfStart(TS);
        WriteGear(TS, mesh.first, settings, mesh.firstLoa, DXFSTyle, log);
        WriteGear(TS, mesh.second, settings, mesh.secondLoa, DXFSTyle, log);
        if (DXFSTyle)
            writeDxfEnd(TS);
        runtime::Placed placed = runtime::Placed::Nothing;
        if (const int error = runtime::writeFileAtomically(fileName, TS.text(), {}, nullptr, &placed); error != 0) {
            const int number = runtime::fileErrorNumber(error);
            if (placed == runtime::Placed::Nothing)
                return failed(number, runtime::errorDescription(number), runtime::cannotWriteDetail(fileName, error));
            // Written, only not yet on disk: told where its failures are, as
            // what happened (no error number), and written.
            log.reportError("clsMesh", "WriteTextFile", "",
                            "The file was written: " + runtime::notFlushedDetail(fileName, error, placed) + ".", "");
        }
        trace.write("Bottom of sub WriteTextFile, successful");
        return ExportResult::Written;
    } catch (const runtime::RuntimeError& error) {
        const auto [number, description] = runtime::errorTextOf(error);
        return failed(number, description, "");
    } catch (const std::bad_alloc& error) {
        const auto [number, description] = runtime::errorTextOf(error);
        return failed(number, description, "");
    }
}

} // namespace vantrope
