#pragma once

#include "analyses/AnalysisTables.h"
#include "model/PairAnalyses.h"

#include <optional>
#include <string>

namespace cindrel::model {
class ModelShell;
class T_Set;
} // namespace cindrel::model

namespace cindrel::analyses {

// Rows 1 to 26 (ascending pinion roll angle), columns 1 to 9: roll angle
// (degrees), pinion and gear radius of curvature (inch), pinion specific
// sliding, load of one tooth pair (display force), flash temperature
// (display temperature), specific film thickness, key-point marker 1 to 5,
// gear specific sliding (v_G - v_P) / v_G, the sign the chart shows.
using ScoringTable = NumberTable<1, 26, 1, 9>;

// Rows 0 to 4: largest pinion and gear specific sliding (each member's own
// (v_member - v_mate) / v_member, sign kept), largest load,
// highest flash temperature, smallest specific film thickness; columns: the
// value, the pinion roll angle in radians, the label. A row with no value
// holds empty cells in columns 0 and 1.
using ScoringExtremes = CellTable<5, 3>;

// The lubricant's pressure-viscosity exponent (in²/lb) the analysis takes
// when none is typed (0).
inline constexpr double DefaultPressureExponent = 8E-05;

// Contact below a base circle: the tips of one member reach past the point
// where the line of action touches the mate's base circle, so that end of the
// path of contact runs off the mate's involute.
struct TipsBelowBaseCircle {
    bool gearTips = false;   // the gear's tips reach below the pinion's base circle
    bool pinionTips = false; // the pinion's tips reach below the gear's base circle
    bool any() const { return gearTips || pinionTips; }
};

// What the user is told about it; empty when neither member's tips do.
std::string tipsBelowBaseCircleNotice(const TipsBelowBaseCircle& tips);

// Scoring risk along the line of action: kinematics, sliding, load sharing,
// flash temperature, film thickness and power loss at 26 contact points.
class T_Scoring : public model::ScoringAnalysis {
public:
    T_Scoring(model::T_Set& pair, model::ModelShell& shell);

    // Runs the whole analysis on the pair's current inputs and returns the
    // table. A run that raises returns nothing, leaves MaxValues empty and
    // writes no report.
    ScoringTable GoScoring();

    // The extremes of the last complete run; nothing before one.
    std::optional<ScoringExtremes> MaxValues() const { return maxValues_; }

    // Contact below a base circle found by the last complete run; none
    // before one.
    TipsBelowBaseCircle tipsBelowBaseCircle() const { return tips_; }

private:
    struct Run;

    model::T_Set& pair_;
    model::ModelShell& shell_;
    std::optional<ScoringExtremes> maxValues_;
    TipsBelowBaseCircle tips_;
};

} // namespace cindrel::analyses
