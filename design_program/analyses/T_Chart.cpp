#include "analyses/T_Chart.h"

#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "runtime/NumberFormat.h"
#include "runtime/RuntimeError.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <exception>
#include <limits>

namespace cindrel::analyses {

namespace {

// Rows 2 to 25 of the scoring table are plotted; rows 1 and 26 lie outside
// the active profile.
constexpr int FirstScoringRow = 2, LastScoringRow = 25, ScoringPoints = 24;
constexpr int ShearPoints = 53;
constexpr int DeflectionPoints = 26, FirstKeyRow = 22, LastKeyRow = 26;
constexpr int MarkerSeries = 5;

// A graph asked for before its analysis ever ran.
template <typename Table>
const Table& given(const std::optional<Table>& table)
{
    if (!table)
        runtime::raise(runtime::TypeMismatch, "The analysis has not handed its table to the chart");
    return *table;
}

// A value the single-precision annotation can hold.
bool annotatable(double value) { return std::isfinite(value) && std::fabs(value) <= FLT_MAX; }

// The key points of the path of contact, numbered as the analyses mark them.
constexpr int StartOfContact = 1, LowestSingleContact = 2, PitchPoint = 3, HighestSingleContact = 4, PinionTip = 5;
constexpr std::array<const char*, 6> keyPointNames{"", "The_LC", "LPSTC", "PitchCircle", "HPSTC", "The_OD"};

// The key point a scoring row is marked as, or 0 for an ordinary point.
int keyPointOf(double marker)
{
    return marker >= StartOfContact && marker <= PinionTip && marker == std::floor(marker) ? static_cast<int>(marker)
                                                                                            : 0;
}

// Single tooth contact is a stretch of the path only while the path is more
// than one base pitch long and less than two: at a contact ratio of 2 or
// more its lowest point lies at or beyond its highest, and below 1 they are
// clamped onto (or lie beyond) the ends of the path. Then neither exists.
bool singleContactExists(double startOfContact, double lowest, double highest, double tip)
{
    return startOfContact < lowest && lowest < highest && highest < tip;
}

// An axis title: the quantity and the unit label it is shown in, without
// the label's trailing blank.
std::string titled(const std::string& quantity, std::string unit)
{
    while (!unit.empty() && unit.back() == ' ')
        unit.pop_back();
    return unit.empty() ? quantity : quantity + " " + unit;
}

// Keeps the chart from repainting while a graph changes it; released only
// when the graph is complete, so a failed graph leaves the last one shown.
class RepaintHold {
public:
    explicit RepaintHold(ChartSurface& chart) : chart_(chart) { chart_.holdRepaint(true); }
    void release() { chart_.holdRepaint(false); }

private:
    ChartSurface& chart_;
};

} // namespace

std::int32_t gearIntExtOf(const model::T_Set& Oset)
{
    if (!Oset.oGear)
        runtime::raise(runtime::ObjectVariableNotSet);
    return Oset.oGear->IntExt;
}

T_Chart::T_Chart(std::unique_ptr<ChartHost> host) : host_(std::move(host)), chart_(host_->surface())
{
    host_->writeRunNote("initializing T_Chart");
    bindButton("cmdGraphTemp", "cmdTemp_click", &T_Chart::cmdTemp_click);
    bindButton("cmdGraphSlide", "cmdSlide_click", &T_Chart::cmdSlide_click);
    bindButton("cmdGraphFilm", "cmdFilm_click", &T_Chart::cmdFilm_click);
    bindButton("cmdGraphLoad", "cmdLoad_click", &T_Chart::cmdLoad_click);
    bindButton("cmdGraphShear", "cmdSubShear_click", &T_Chart::cmdSubShear_click);
    bindButton("cmdGraphBHN", "cmdBHN_click", &T_Chart::cmdBHN_click);
    bindButton("cmdGraphDeflection", "cmdDeflection_click", &T_Chart::cmdDeflection_click);
}

T_Chart::~T_Chart()
{
    // The buttons must stop calling in before the rest goes.
    buttons_.clear();
}

// A click comes from the event loop: a failed graph is reported there and
// goes no further.
void T_Chart::bindButton(std::string_view button, std::string_view routine, void (T_Chart::*click)())
{
    buttons_.push_back(host_->bindClick(button, [this, routine, click] {
        try {
            (this->*click)();
        } catch (const std::exception& error) {
            // A failure that carries no number is logged as error 0.
            const auto [number, description] = runtime::errorTextOf(error, 0);
            host_->reportError(routine, number, description);
        }
    }));
}

int T_Chart::smallerFont(int less) const
{
    return fs_ < std::numeric_limits<int>::min() + less ? std::numeric_limits<int>::min() : fs_ - less;
}

void T_Chart::ScoreData(const ScoringTable& data)
{
    scoreUnits_ = host_->units();
    score_ = data;
}

void T_Chart::ShearData(const SubShearTable& data)
{
    shearUnits_ = host_->units();
    shear_ = data;
}

void T_Chart::LaunchChart()
{
    fs_ = host_->Graphfontsize();
    switch (GraphMode_) {
    case None: cmdTemp_click(); break;
    case SubShear: cmdSubShear_click(); break;
    case Hardness: cmdBHN_click(); break;
    case Sliding: cmdSlide_click(); break;
    case Load: cmdLoad_click(); break;
    case Temperature: cmdTemp_click(); break;
    case Film: cmdFilm_click(); break;
    case Deflection: cmdDeflection_click(); break;
    default: break;
    }
}

void T_Chart::showGraph(std::int32_t mode)
{
    if (mode == None) {
        GraphMode_ = None;
        return;
    }
    draw(mode);
}

void T_Chart::draw(std::int32_t mode)
{
    if (mode == SubShear || mode == Hardness)
        DrawSubShearGraph(mode);
    else if (mode == Deflection)
        DrawDeflectionGraph();
    else
        DrawScoringGraph(mode);
    GraphMode_ = mode;
}

void T_Chart::DrawScoringGraph(std::int32_t m)
{
    const ScoringTable& S = given(score_);
    const ChartUnits& units = scoreUnits_;

    // The first plotted row of each key point. Each label goes on its own
    // point, whatever order the points take along the path (the pitch point
    // may lie below the lowest or above the highest point of single contact).
    std::array<int, PinionTip + 1> rowOf{};
    for (int r = FirstScoringRow; r <= LastScoringRow; ++r) {
        const int key = keyPointOf(S(r, 8));
        if (key != 0 && rowOf[key] == 0)
            rowOf[key] = r;
    }
    const auto angleOf = [&](int key) { return S(rowOf[key], 1); };
    const bool singleContact =
        rowOf[StartOfContact] != 0 && rowOf[LowestSingleContact] != 0 && rowOf[HighestSingleContact] != 0 &&
        rowOf[PinionTip] != 0 &&
        singleContactExists(angleOf(StartOfContact), angleOf(LowestSingleContact), angleOf(HighestSingleContact),
                            angleOf(PinionTip));
    const auto shown = [&](int key) {
        return key != 0 && (singleContact || (key != LowestSingleContact && key != HighestSingleContact));
    };

    RepaintHold hold(chart_);
    chart_.setAxisTitle(ChartAxis::X, "Roll Angle of Pinion\xC2\xB0");
    chart_.setAxisFontSize(ChartAxis::X, smallerFont(1));
    chart_.setAxisFontSize(ChartAxis::Y, smallerFont(1));
    // The numbers as plotted: load and temperature in the run's display
    // units, sliding and specific film as ratios. The film is divided by the
    // roughness held as RMS whatever the unit system.
    switch (m) {
    case Sliding: chart_.setAxisTitle(ChartAxis::Y, "Specific Sliding (Vs / Vr)"); break;
    case Load: chart_.setAxisTitle(ChartAxis::Y, titled("Tangential Load", units.ForceUnits)); break;
    case Temperature: chart_.setAxisTitle(ChartAxis::Y, titled("Flash Temperature", units.TempUnits)); break;
    default: chart_.setAxisTitle(ChartAxis::Y, "Film Thickness / RMS Roughness"); break;
    }

    chart_.setPointCount(ScoringPoints);
    ChartSeriesStyle line;
    line.lineWidth = curveWidth();
    for (int series : {1, 2})
        chart_.setSeriesStyle(series, line);

    const ChartPointStyle keyPoint{ChartSymbol::KeyPoint, Black, 60};
    for (int r = FirstScoringRow; r <= LastScoringRow; ++r) {
        const int p = r - 1;
        chart_.setX(p, S(r, 1));
        if (shown(keyPointOf(S(r, 8)))) {
            chart_.setPointStyle(1, p, keyPoint);
            chart_.setPointStyle(2, p, keyPoint);
        } else {
            chart_.setPointStyle(1, p, {ChartSymbol::Disc, Black, 6});
            chart_.setPointStyle(2, p, {ChartSymbol::Square, Black, 6});
        }
    }

    chart_.holdUpdates(true);
    chart_.setSeriesCount(m == Sliding ? 2 : 1);
    chart_.setPointCount(ScoringPoints);
    for (int r = FirstScoringRow; r <= LastScoringRow; ++r) {
        chart_.setY(1, r - 1, S(r, m));
        // The gear's sliding is stored negated.
        if (m == Sliding)
            chart_.setY(2, r - 1, S(r, 9));
    }
    chart_.holdUpdates(false);

    // Named by key point; the ends keep their anchors and the middle ones
    // take theirs in order along the path, so that neighbours lean apart.
    static constexpr std::array<ChartAnchor, 3> middleAnchors{ChartAnchor::SouthWest, ChartAnchor::South,
                                                              ChartAnchor::SouthEast};
    chart_.removeLabels();
    std::size_t middle = 0;
    for (int r = FirstScoringRow; r <= LastScoringRow; ++r) {
        const int key = keyPointOf(S(r, 8));
        if (!shown(key) || rowOf[key] != r)
            continue;
        ChartAnchor anchor = ChartAnchor::SouthEast;
        if (key == PinionTip)
            anchor = ChartAnchor::NorthWest;
        else if (key != StartOfContact)
            anchor = middleAnchors[std::min(middle++, middleAnchors.size() - 1)];
        chart_.addLabel({keyPointNames[static_cast<std::size_t>(key)], S(r, 1), S(r, m), anchor, true, 10,
                         smallerFont(1)});
    }

    if (m == Sliding) {
        chart_.addLabel({"Pinion", S(4, 1), S(4, 4), ChartAnchor::East, true, 20, fs_});
        chart_.addLabel({"Gear", S(24, 1), S(24, 9), ChartAnchor::West, true, 20, fs_});
    }

    std::string header;
    switch (m) {
    case Sliding: header = "Specific Sliding (Slip Ratio)"; break;
    case Load: header = "Tangential Load Distribution " + units.ForceUnits; break;
    case Temperature: header = "Temperature " + units.TempUnits; break;
    // The film is divided by the RMS roughness in both unit systems (the
    // metric box takes Ra and is converted to RMS before the analysis).
    default: header = "Specific Film Thickness(FilmThickness / (RMS) )"; break;
    }
    chart_.setHeader(header, fs_, true);

    hold.release();
    host_->writeRunNote("done with the scoring graphs.");
}

void T_Chart::DrawSubShearGraph(std::int32_t m)
{
    const SubShearTable& T = given(shear_);
    const ChartUnits& units = shearUnits_;

    RepaintHold hold(chart_);
    chart_.holdUpdates(true);
    chart_.setAxisTitle(ChartAxis::X, "Sub-Surface Depth" + units.LengthUnits);
    chart_.setAxisFontSize(ChartAxis::X, smallerFont(1));
    // Its own, so that no scoring graph's title stays on it.
    chart_.setAxisTitle(ChartAxis::Y, m == SubShear ? titled("Shear Stress", units.PressureUnits)
                                                    : std::string("Required Hardness (BHN)"));

    ChartSeriesStyle line;
    line.lineWidth = curveWidth();
    chart_.setSeriesStyle(1, line);
    chart_.setPointCount(ShearPoints);
    for (int i = 1; i <= ShearPoints; ++i) {
        chart_.setX(i, T(i, 1));
        chart_.setPointStyle(1, i, {ChartSymbol::Disc, Black, 5});
    }

    // Single precision, as the annotation shows them, and compared as kept:
    // only a strictly greater value replaces the maximum, so of equal maxima
    // the shallowest stays (a double against its own rounding would always
    // win). Values that are not finite take no part, as they cannot be shown.
    chart_.setSeriesCount(1);
    chart_.setPointCount(ShearPoints);
    float M = 0, D = 0;
    for (int i = 1; i <= ShearPoints; ++i) {
        const double value = T(i, m);
        chart_.setY(1, i, value);
        if (annotatable(value) && annotatable(T(i, 1)) && static_cast<float>(value) > M) {
            M = static_cast<float>(value);
            D = static_cast<float>(T(i, 1));
        }
    }
    double H = 0;
    if (m == SubShear) {
        for (int i = 1; i <= ShearPoints; ++i)
            if (std::isfinite(T(i, 3)) && T(i, 3) > H)
                H = T(i, 3);
    }

    chart_.removeLabels();
    std::string text;
    if (m == SubShear)
        text = "max stress =" + runtime::formatNumber(M, "#") + units.PressureUnits + ", at: " +
               runtime::formatNumber(D, "0.#####") + units.LengthUnits + "\r\nrequired hardness =" +
               runtime::formatNumber(H, "#") + " BHN";
    else
        text = "required hardness =" + runtime::formatNumber(M, "#") + " BHN, at: " +
               runtime::formatNumber(D, "0.####") + units.LengthUnits;
    chart_.addLabel({text, D, M, ChartAnchor::East, true, 40, smallerFont(2)});

    chart_.holdUpdates(false);
    chart_.setHeader(m == SubShear ? "Subsurface Shear Stress " + units.PressureUnits : "Required Hardness", fs_, true);
    host_->writeRunNote("done with the subshear graphs.");
    hold.release();
}

void T_Chart::DrawDeflectionGraph()
{
    const DeflectionTable& V = given(deflection_);
    const ChartUnits units = host_->units();
    const bool internal = host_->gearIntExt() == -1;

    RepaintHold hold(chart_);
    chart_.removeLabels();
    chart_.setHeader(internal ? "Routines cannot evaluate internal gear" : "Tooth Deflection " + units.LengthUnits, fs_,
                     true);
    chart_.setAxisTitle(ChartAxis::X, "Roll Angle of Pinion (\xC2\xB0)");
    chart_.setAxisFontSize(ChartAxis::X, smallerFont(1));
    chart_.setAxisFontSize(ChartAxis::Y, smallerFont(1));
    chart_.setAxisTitle(ChartAxis::Y, titled("Deflection", units.LengthUnits));

    chart_.resetSeriesStyles();
    chart_.removePointStyles();
    chart_.setMissingValue(MissingValue);
    chart_.setSeriesCount(MarkerSeries);
    chart_.setPointCount(DeflectionPoints);

    ChartSeriesStyle style;
    style.lineWidth = curveWidth();
    style.symbolSize = 5;
    for (int series = 1; series <= MarkerSeries; ++series) {
        style.lineShown = series != MarkerSeries;
        chart_.setSeriesStyle(series, style);
    }

    for (int i = 1; i <= DeflectionPoints; ++i)
        chart_.setX(i, V(i, 0));
    // A missing deflection stays missing in any unit system; scaled, the
    // mark would turn into a plotted value.
    const auto shown = [&units](double inches) {
        return inches == MissingValue ? MissingValue : inches * units.LengthFactor;
    };
    for (int i = 1; i <= DeflectionPoints; ++i) {
        for (int series = 1; series <= 4; ++series)
            chart_.setY(series, i, shown(V(i, 4 + series)));
        // The mark series holds values at the key points only.
        chart_.setY(MarkerSeries, i, MissingValue);
    }

    const ChartRange range = chart_.axisRange(ChartAxis::Y);
    const double Ym = (range.minimum + range.maximum) / 2;

    struct KeyLabel {
        const char* text;
        int offset;
    };
    // Staggered so that neighbouring names do not overlap.
    static constexpr std::array<KeyLabel, 5> keyLabels{{
        {"The_LC", 125}, {"LPSTC", 140}, {"PitchCircle", 125}, {"HPSTC", 140}, {"The_OD", 125},
    }};
    // Rows 22 to 26 hold the key points in order; the two of single tooth
    // contact are left out where the path has none.
    const bool singleContact = singleContactExists(V(FirstKeyRow, 0), V(FirstKeyRow + 1, 0),
                                                   V(FirstKeyRow + 3, 0), V(LastKeyRow, 0));
    for (int i = FirstKeyRow; i <= LastKeyRow; ++i) {
        const int point = i - FirstKeyRow + StartOfContact;
        if (!singleContact && (point == LowestSingleContact || point == HighestSingleContact))
            continue;
        chart_.setY(MarkerSeries, i, Ym);
        chart_.setPointStyle(MarkerSeries, i, {ChartSymbol::KeyPoint, Black, 230});
        const KeyLabel& key = keyLabels[static_cast<std::size_t>(i - FirstKeyRow)];
        chart_.addLabel({key.text, chart_.x(i), Ym, ChartAnchor::North, true, key.offset, smallerFont(2)});
    }

    struct CurveLabel {
        const char* text;
        int series;
        int point;
    };
    static constexpr std::array<CurveLabel, 4> curveLabels{{
        {"Pinion", 1, 16}, {"Gear", 2, 5}, {"Hertz", 3, 2}, {"Total Deflection", 4, 12},
    }};
    for (const CurveLabel& curve : curveLabels)
        chart_.addLabel({curve.text, chart_.x(curve.point), chart_.y(curve.series, curve.point), ChartAnchor::North,
                         true, 15, smallerFont(2)});

    hold.release();
}

} // namespace cindrel::analyses
