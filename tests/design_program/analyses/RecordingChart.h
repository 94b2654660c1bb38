/*
 * Test doubles for the chart code: RecordingSurface stores every value, title and style it is
 * given in public fields that tests read back. RecordingHost answers the chart's questions from a
 * Shared struct owned by the test, and records run notes, errors and button handlers there.
 * Because both the host and each binding keep references to Shared, it must outlive them. A
 * binding removes its button's handler when it is destroyed, so clicking that button afterwards
 * throws.
 */
#pragma once

#include "analyses/T_Chart.h"
#include "runtime/RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cindrel::analyses::testing {

// A chart control that keeps what it is told, scales "Y" to the finite
// values that are not the missing mark, and counts its repaints.
class RecordingSurface : public ChartSurface {
public:
    struct Header {
        std::string text;
        int fontSize = 0;
        bool bold = false;
    };

    Header header;
    std::map<ChartAxis, std::string> axisTitles;
    std::map<ChartAxis, int> axisFontSizes;
    // Stays at -1e300 until setMissingValue is called; axisRange skips any Y equal to it.
    double missing = -1e300;
    int seriesCount = 0;
    int pointCount = 0;
    std::map<int, double> xs;
    std::map<std::pair<int, int>, double> ys;
    std::map<int, ChartSeriesStyle> seriesStyles;
    std::map<std::pair<int, int>, ChartPointStyle> pointStyles;
    std::vector<ChartLabel> labels;
    bool held = false;
    // Only a change from held to released counts: holdRepaint(true) then holdRepaint(false) gives
    // one repaint, while two calls of holdRepaint(false) give none.
    int repaints = 0; // releases of a hold, each a repaint
    int seriesStyleResets = 0;
    bool failOnHeader = false;

    void holdRepaint(bool hold) override
    {
        if (held && !hold)
            ++repaints;
        held = hold;
    }
    void holdUpdates(bool) override {}
    void setHeader(const std::string& text, int fontSize, bool bold) override
    {
        // Lets a test make the header call fail with InvalidProcedureCall, leaving the previous
        // header in place.
        if (failOnHeader)
            throw runtime::RuntimeError(runtime::InvalidProcedureCall);
        header = {text, fontSize, bold};
    }
    void setAxisTitle(ChartAxis axis, const std::string& title) override { axisTitles[axis] = title; }
    void setAxisFontSize(ChartAxis axis, int fontSize) override { axisFontSizes[axis] = fontSize; }
    ChartRange axisRange(ChartAxis) override
    {
        // Starts inverted so the first accepted value sets both ends. Entries beyond the current
        // series or point count are skipped, because ys keeps values from earlier, larger counts.
        // Example: with seriesCount 1, {1,1}=2 and {2,1}=5 give {2,2}.
        ChartRange range{1e300, -1e300};
        for (const auto& [at, value] : ys) {
            if (at.first > seriesCount || at.second > pointCount || value == missing || !std::isfinite(value))
                continue;
            range.minimum = std::min(range.minimum, value);
            range.maximum = std::max(range.maximum, value);
        }
        // When no value qualifies, the range stays inverted and {0, 1} is returned instead.
        return range.minimum <= range.maximum ? range : ChartRange{0, 1};
    }
    void setMissingValue(double value) override { missing = value; }
    void setSeriesCount(int series) override { seriesCount = series; }
    void setPointCount(int points) override { pointCount = points; }
    void setX(int point, double value) override { xs[point] = value; }
    // Throws std::out_of_range for a point that was never set; y behaves the same way.
    double x(int point) override { return xs.at(point); }
    void setY(int series, int point, double value) override { ys[{series, point}] = value; }
    double y(int series, int point) override { return ys.at({series, point}); }
    void resetSeriesStyles() override
    {
        // Counted so that tests can check the styles were reset and not just overwritten.
        ++seriesStyleResets;
        seriesStyles.clear();
    }
    void setSeriesStyle(int series, const ChartSeriesStyle& style) override { seriesStyles[series] = style; }
    void setPointStyle(int series, int point, const ChartPointStyle& style) override
    {
        pointStyles[{series, point}] = style;
    }
    void removePointStyles() override { pointStyles.clear(); }
    void removeLabels() override { labels.clear(); }
    void addLabel(const ChartLabel& label) override { labels.push_back(label); }
    int labelCount() override { return static_cast<int>(labels.size()); }
};

// The program around the chart: settings, units and pair readings as set,
// run-log lines, reported errors and the bound buttons, clickable.
class RecordingHost : public ChartHost {
public:
    struct Shared {
        RecordingSurface surface;
        std::int32_t fontSize = 10;
        ChartUnits units;
        std::int32_t gearIntExt = 1;
        std::vector<std::string> runNotes;
        std::vector<std::string> errors; // "routine number description"
        std::vector<std::string> boundButtons;
        std::map<std::string, std::function<void()>> handlers;

        // Throws std::out_of_range when no handler is bound under that name, including after its
        // binding was destroyed.
        void click(const std::string& button) { handlers.at(button)(); }
    };

    explicit RecordingHost(Shared& shared) : shared_(shared) {}

    ChartSurface& surface() override { return shared_.surface; }
    std::int32_t Graphfontsize() override { return shared_.fontSize; }
    ChartUnits units() override { return shared_.units; }
    std::int32_t gearIntExt() override { return shared_.gearIntExt; }
    void writeRunNote(std::string_view note) override { shared_.runNotes.emplace_back(note); }
    void reportError(std::string_view routine, int number, std::string_view description) override
    {
        // Example: routine "Draw", number 5 and description "bad" are stored as "Draw 5 bad".
        shared_.errors.push_back(std::string(routine) + " " + std::to_string(number) + " " + std::string(description));
    }
    std::unique_ptr<ChartButtonBinding> bindClick(std::string_view button, std::function<void()> handler) override
    {
        shared_.boundButtons.emplace_back(button);
        // Binding the same name again replaces the handler, but boundButtons keeps one entry per
        // call.
        shared_.handlers[std::string(button)] = std::move(handler);
        return std::make_unique<Released>(shared_, std::string(button));
    }

private:
    class Released : public ChartButtonBinding {
    public:
        Released(Shared& shared, std::string button) : shared_(shared), button_(std::move(button)) {}
        // Erases by button name, removing whichever handler is stored under that name at that
        // moment.
        ~Released() override { shared_.handlers.erase(button_); }

    private:
        Shared& shared_;
        std::string button_;
    };

    Shared& shared_;
};

inline ChartUnits metricChartUnits()
{
    return {25.4, "(mm) ", "(MPa) ", "(N) ", "(\xC2\xB0" "C) "};
}

} // namespace cindrel::analyses::testing
