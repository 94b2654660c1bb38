#include "ProportionsFixture.h"

#include "model/T_Gear.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <set>

namespace cindrel::sequence {
namespace {

using namespace testing;
using model::testing::PairInputs;

struct Message {
    int number;
    const char* text = nullptr; // checked when given
};

struct CheckCase {
    const char* name;
    PairInputs pair;
    // Panel entries: control, value, index.
    std::vector<std::tuple<const char*, const char*, int>> panel;
    std::vector<Message> messages; // every box of the walk, in order
    const char* endsOn;            // where the walk stops
    bool metric = false;
    // Changes the model between the check and the table of "Gear Hob".
    std::function<void(model::T_Set&)> beforeGearHobTable = {};
    // Both members' least and greatest standard normal thickness, where given.
    std::optional<std::array<double, 2>> thickness = std::nullopt;
    // The operating centre distance (in), where not the standard one.
    std::optional<double> distance = std::nullopt;
};

// Teeth 0.150 and 0.155 in thick, both members.
constexpr std::array<double, 2> toleratedThickness = {0.150, 0.155};

PairInputs pair(int pinionTeeth, int gearTeeth)
{
    PairInputs in;
    in.pinionTeeth = pinionTeeth;
    in.gearTeeth = gearTeeth;
    return in;
}

PairInputs helical(double face)
{
    PairInputs in = model::testing::helicalPairInputs();
    in.pinionFace = face;
    in.gearFace = face;
    return in;
}

// 20/40 at module 0.4 mm (Pd 63.5): pitch radii 4 and 8 mm.
PairInputs fineModule()
{
    PairInputs in;
    in.normalDiametralPitch = 63.5;
    return in;
}

// Both members' addenda typed as 0.3 / Pd.
const std::vector<std::tuple<const char*, const char*, int>> shortAddenda = {{"txtODDim", "0.3", 0},
                                                                           {"txtODDim", "0.3", 1}};

// A tip radius of 0 at both addenda: the top land cannot be worked out and
// the J routines fail (-999).
void tipsAtTheCentre(model::T_Set& Oset, bool pinion, bool gear)
{
    for (int i : {0, 1}) {
        model::T_Gear& member = Oset.member(i);
        if (i == 0 ? pinion : gear)
            for (int limit : {0, 1})
                member.aaAddendumFactor(limit, -member.Rp_s() * Oset.Pd_n());
    }
}

// 6/60 with the gear's addendum at 1.5 (dedenda 1.55 and 1.25 keep the tips
// clear): the pinion's radius of curvature at its lowest point of single
// contact is negative, and so is I (-0.018).
const std::vector<std::tuple<const char*, const char*, int>> negativeI = {
    {"txtODDim", "1.5", 1}, {"lblWholeDepthHowInput", "1", 0}, {"txtWholeDepth", "1.55", 0},
    {"lblWholeDepthHowInput", "1", 1}, {"txtWholeDepth", "1.25", 1}};

std::vector<std::tuple<const char*, const char*, int>> with(std::vector<std::tuple<const char*, const char*, int>> panel,
                                                         std::initializer_list<std::tuple<const char*, const char*, int>> more)
{
    panel.insert(panel.end(), more);
    return panel;
}

// The clearance in the unit shown: -0.005 in, or -0.005 x 25.4 = -0.127 mm.
const char* const noClearancePinion =
    "There is no clearance between the top of the Pinion teeth and the roots of the Gear teeth (clearance -0.0050 in)";
const char* const noClearanceGearMetric =
    "There is no clearance between the top of the Gear teeth and the roots of the Pinion teeth (clearance -0.1270 mm)";

// The walks, each from the start with the fixture's 20/40 design changed as
// listed. Clearances: the tip of one member at addendum factor 1.3 against
// the other's dedendum factor 1.25 at Pd 10 leaves -0.005 in.
const CheckCase checkCases[] = {
    {"NothingToSay", pair(20, 40), {}, {}, "Agma on Main"},
    {"PinionMinimumAboveMaximum", pair(20, 40), {{"TxtAddTol", "-0.01", 0}}, {{3045}}, "Tooth Proportions"},
    {"GearMinimumAboveMaximum", pair(20, 40), {{"TxtAddTol", "-0.01", 1}}, {{3046}}, "Tooth Proportions"},
    {"HobbedInternalGear", model::testing::internalPairInputs(), {{"txtODDim", "0.8", 1}, {"lblFilletType", "1", 1}},
     {{3040, "Cannot hob internal gear: the gear's Root Form box holds \"Hobbed (Trochoidal)\", and a hob cannot cut "
             "the teeth of an internal gear. Choose \"Full Circular\" in the gear's Root Form box and give its root "
             "in the Dedendum box above it (as a whole depth, a dedendum, a root radius or a root diameter)."}},
     "Tooth Proportions"},
    {"GearBaseAboveTip", pair(20, 40), {{"txtODDim", "-2", 1}}, {{3006}}, "Tooth Proportions"},
    {"PinionBaseAboveTip", pair(20, 40), {{"txtODDim", "-1", 0}}, {{3007}}, "Tooth Proportions"},
    {"PinionTipWithoutClearance",
     pair(20, 40),
     {{"txtODDim", "1.3", 0}, {"lblWholeDepthHowInput", "1", 0}, {"txtWholeDepth", "1.25", 0}},
     {{3010, noClearancePinion}},
     "Agma on Main"},
    // A hobbed root is told on its hob's step, worked from the root the hob
    // cuts: fed in to teeth 0.150 and 0.155 in thick, a hob pi/20 thick with
    // a 0.125 in addendum cuts the gear's root at 2 + (pi/20 + t - pi/10) /
    // (2 tan 20) - 0.125 = 1.8652744 and 1.8721431 in. Against the pinion's
    // 1.13 in tip that leaves 0.0047 in at the thinnest teeth, but -0.0021 in
    // at the thickest: 1.2715 / Pd clears both.
    {"PinionTipAgainstAHobbedRootAtTheThickestTeeth",
     pair(20, 40),
     {{"txtODDim", "1.3", 0}, {"lblWholeDepthHowInput", "1", 0}, {"txtWholeDepth", "1.25", 0}, {"lblFilletType", "1", 1}},
     {{3010, "There is no clearance between the top of the Pinion teeth and the roots of the Gear teeth (clearance "
             "-0.0021 in where the pinion's tips reach furthest against the gear's shallowest roots, 0.0047 in where "
             "they reach least against its deepest). Gear Hob: a Hob Addendum of 1.2715 or more cuts the gear's roots "
             "clear of the pinion's tips."}},
     "Agma on Main", false, {}, toleratedThickness},
    // A hob addendum of 0.1271031 in cuts the shallower root at 2 - 0.0028569
    // - 0.1271031 = 1.8700400 in: 3 - 1.87004 - 1.13 = -0.00004 in, which
    // four decimals would show as -0.0000; the deeper, 1.8631713 in, leaves
    // 0.0068 in.
    {"PinionTipAHairPastAHobbedRootIsToldWithItsSign",
     pair(20, 40),
     {{"txtODDim", "1.3", 0}, {"lblWholeDepthHowInput", "1", 0}, {"txtWholeDepth", "1.25", 0}, {"lblFilletType", "1", 1},
      {"txtHobAddendum", "1.271031", 1}},
     {{3010, "There is no clearance between the top of the Pinion teeth and the roots of the Gear teeth (clearance "
             "-0.00004 in where the pinion's tips reach furthest against the gear's shallowest roots, 0.0068 in where "
             "they reach least against its deepest). Gear Hob: a Hob Addendum of 1.2715 or more cuts the gear's roots "
             "clear of the pinion's tips."}},
     "Agma on Main", false, {}, toleratedThickness},
    {"PinionTipClearOfAHobbedRoot",
     pair(20, 40),
     {{"txtODDim", "1.3", 0}, {"lblWholeDepthHowInput", "1", 0}, {"txtWholeDepth", "1.25", 0}, {"lblFilletType", "1", 1},
      {"txtHobAddendum", "1.2715", 1}},
     {},
     "Agma on Main", false, {}, toleratedThickness},
    // Internal 20/60, C 2, the ring's tips at 3 - 0.08 = 2.92 in, reach
    // outward to 2.92 - 2 = 0.92 in from the pinion's centre. A pinion hob
    // with a 0.05 in addendum cuts its roots at 1 + (pi/20 + t - pi/10) /
    // (2 tan 20) - 0.05 = 0.9402744 and 0.9471431 in: -0.0203 and -0.0271 in
    // of clearance; 0.7715 / Pd clears. The standard 1.25 leaves 0.0479 in.
    {"InternalRingTipsPastTheHobbedPinionRoot", model::testing::internalPairInputs(),
     {{"txtODDim", "0.8", 1}, {"lblFilletType", "1", 0}, {"txtHobAddendum", "0.5", 0}},
     {{3011, "There is no clearance between the top of the Gear teeth and the roots of the Pinion teeth (clearance "
             "-0.0271 in where the gear's tips reach furthest against the pinion's shallowest roots, -0.0203 in where "
             "they reach least against its deepest). Pinion Hob: a Hob Addendum of 0.7715 or more cuts the pinion's "
             "roots clear of the gear's tips."},
      // The short hob leaves the form high: h = 0.03 (1 - sin 20), x = -0.0034342 in at the thicker tooth.
      // With x = -0.0028569 in the form lies 0.245191 in from the tangent point, radius 0.971154 in: the
      // ring's tips stay on it rolling at least 2 sin 20 + 0.245191 in, a tip of 2.968277 in, its largest
      // addendum factor then 0.3172 (contact ratio 1.11).
      {0, "Pinion Hob: contact on the fillet. The pinion's hob cuts its involute only down to a radius of 0.9712 in "
          "(its thicker tooth), but the gear's tips reach down to a radius of 0.9428 in on it (at their largest "
          "addendum): the teeth would run on the fillet. Any one of these cures it: a Hob Addendum of at least "
          "1.0753; a Hob Tooth Thickness of at most 1.152 (the hob is then fed deeper for the same tooth); an "
          "Addendum Factor of at most 0.3172 for the gear at Tooth Proportions."}},
     "Agma on Main", false, {}, toleratedThickness},
    // A pinion hob 0.08 in long, pi/20 thick, edge radius 0.065 in: root
    // 0.92 in, 3 - 0.92 - 2.1 = -0.02 in of clearance; 0.1 in clears. Its
    // half flat, pi/40 - a tan 20 - 0.065 (1 - sin 20) / cos 20, is 0.0039
    // in at 0.08 but -0.0034 in at 0.1, past the -0.0003 in of a point.
    {"HobbedRootCureThatPointsTheHobSaysSo", pair(20, 40),
     {{"lblFilletType", "1", 0}, {"txtHobAddendum", "0.8", 0}, {"txtHobEdgeRad", "0.65", 0}},
     {{3011, "There is no clearance between the top of the Gear teeth and the roots of the Pinion teeth (clearance "
             "-0.0200 in). Pinion Hob: a Hob Addendum of 1 or more cuts the pinion's roots clear of the gear's tips. "
             "With it the hob's edge radii meet at a point: lower the Hob Edge Radius as well."},
      // The form: h = 0.065 (1 - sin 20), L = sin 20 - (0.08 - h) / sin 20 = 0.233163, radius 0.968190 in;
      // the gear's tips at 2.1 in reach L = 3 sin 20 - sqrt(2.1^2 - Rb^2) = 0.089070, radius 0.943905 in.
      // No edge radius reaches (it would be negative), and a longer or thinner hob is pointed. The gear's
      // tips reach only that far when they roll 3 sin 20 - 0.233163 = 0.792902 in: a tip of 2.039798 in,
      // an addendum factor of 0.3979 (the contact ratio then 1.147).
      {0, "Pinion Hob: contact on the fillet. The pinion's hob cuts its involute only down to a radius of 0.9682 in, "
          "but the gear's tips reach down to a radius of 0.9439 in on it (at their largest addendum): the teeth would "
          "run on the fillet. Any one of these cures it: an Addendum Factor of at most 0.3979 for the gear at Tooth "
          "Proportions."}},
     "Agma on Main"},
    // The gear's addendum at 15 / Pd puts its tips at 3.5 in, past the
    // pinion's centre 3 in away: so long a tooth runs with more than two
    // pairs in mesh, and the pair stops before any hob is asked to cut it.
    {"TipsPastTheCentreLeaveNoHobAddendumToClear", pair(20, 40),
     {{"txtODDim", "15", 1}, {"lblWholeDepthHowInput", "1", 1}, {"txtWholeDepth", "1.25", 1}, {"lblFilletType", "1", 0}},
     {{3039}}, "Tooth Proportions"},
    {"InternalRingTipsClearOfTheStandardPinionHob", model::testing::internalPairInputs(),
     {{"txtODDim", "0.8", 1}, {"lblFilletType", "1", 0}}, {}, "Agma on Main", false, {}, toleratedThickness},
    // 20/40 at Pd 10, the gear's tips at 2.1 in, against a pinion hob typed
    // in millimetres (2.286 mm addendum, 3.98982 mm thick): roots at
    // 0.9002743 and 0.9071430 in, -0.0070 and -0.1814 mm of clearance;
    // (0.09 + 0.0071430) x 25.4 = 2.46743 mm, the cure in the box's unit.
    {"HobbedRootAndItsCureInTheActualUnitTyped", pair(20, 40),
     {{"lblFilletType", "1", 0}, {"lblHobNormalVsActual", "1", 0}, {"txtHobAddendum", "2.286", 0},
      {"txtHobTThk", "3.98982", 0}, {"txtHobEdgeRad", "0.762", 0}},
     {{3011, "There is no clearance between the top of the Gear teeth and the roots of the Pinion teeth (clearance "
             "-0.1814 mm where the gear's tips reach furthest against the pinion's shallowest roots, -0.0070 mm where "
             "they reach least against its deepest). Pinion Hob: a Hob Addendum of 2.4675 mm or more cuts the "
             "pinion's roots clear of the gear's tips."},
      {0, "Pinion Hob: contact on the fillet. The pinion's hob cuts its involute only down to a radius of 24.0894 mm "
          "(its thicker tooth), but the gear's tips reach down to a radius of 23.9752 mm on it (at their largest "
          "addendum): the teeth would run on the fillet. Any one of these cures it: a Hob Addendum of at least "
          "2.6261 mm; a Hob Edge Radius of at most 0.2451 mm; a Hob Tooth Thickness of at most 3.7422 mm (the hob is "
          "then fed deeper for the same tooth); an Addendum Factor of at most 0.8282 for the gear at Tooth "
          "Proportions."}},
     "Agma on Main",
     true, {}, toleratedThickness},
    // The pinion's addendum 1.27 / Pd less 0.003 in: tips at 1.127 and
    // 1.124 in against the gear's root at 2 - 0.125 = 1.875 in leave 3 -
    // 1.875 - 1.127 = -0.002 in at the largest tip, +0.001 in at the least.
    {"PinionTipPastATypedRootAtItsGreatestAddendum",
     pair(20, 40),
     {{"txtODDim", "1.27", 0}, {"TxtAddTol", "0.003", 0}, {"lblWholeDepthHowInput", "1", 0}, {"txtWholeDepth", "1.25", 0},
      {"lblWholeDepthHowInput", "1", 1}, {"txtWholeDepth", "1.25", 1}},
     {{3010, "There is no clearance between the top of the Pinion teeth and the roots of the Gear teeth (clearance "
             "-0.0020 in where the pinion's tips reach furthest against the gear's shallowest roots, 0.0010 in where "
             "they reach least against its deepest)"}},
     "Agma on Main"},
    {"GearTipWithoutClearanceInMillimetres",
     pair(20, 40),
     {{"txtODDim", "1.3", 1}, {"lblWholeDepthHowInput", "1", 1}, {"txtWholeDepth", "1.25", 1}},
     {{3011, noClearanceGearMetric}},
     "Agma on Main",
     true},
    {"ContactBelowThePinionsBase", pair(10, 60), {}, {{3022}}, "Agma on Main"},
    {"ContactBelowBothBases", pair(10, 10), {}, {{3022}, {3023}}, "Agma on Main"},
    // The mate's tip that reaches furthest is the one of largest addendum.
    // Worked by hand, Pd 10, 20 degrees, no edge breaks: a tip reaches below
    // the member's base circle when it lies beyond the member's base tangent
    // point, at a distance sqrt(Rb_mate^2 + (C sin 20)^2) from the mate's
    // centre. Addenda typed as factors with a tolerance in inches.
    // Internal 20/60, C 2: sqrt((3 cos 20)^2 + (2 sin 20)^2) = 2.90088 in;
    // the ring's tips at 3 - 0.099 = 2.901 clear it, at 3 - 0.100 = 2.900 not.
    {"InternalLargestAddendumBelowThePinionsBase", model::testing::internalPairInputs(),
     {{"txtODDim", "1", 1}, {"TxtAddTol", "0.001", 1}}, {{3022}}, "Agma on Main"},
    // Addenda 0.098 / 0.099 in: tips at 2.902 and 2.901 in.
    {"InternalAddendaClearOfThePinionsBase", model::testing::internalPairInputs(),
     {{"txtODDim", "0.99", 1}, {"TxtAddTol", "0.001", 1}}, {}, "Agma on Main"},
    // External 14/60, C 3.7: sqrt((3 cos 20)^2 + (3.7 sin 20)^2) = 3.090085 in;
    // gear tips at 3.085 (addendum 0.085) clear, at 3.100 (0.100) not.
    {"ExternalLargestAddendumBelowThePinionsBase", pair(14, 60), {{"TxtAddTol", "0.015", 1}}, {{3022}},
     "Agma on Main"},
    // Addenda 0.085 / 0.090 in: tips at 3.085 and 3.090 in.
    {"ExternalAddendaClearOfThePinionsBase", pair(14, 60), {{"txtODDim", "0.9", 1}, {"TxtAddTol", "0.005", 1}}, {},
     "Agma on Main"},
    // 12/12, C 1.2: sqrt((0.6 cos 20)^2 + (1.2 sin 20)^2) = 0.697378 in; tips
    // at 0.695 (addendum 0.095) clear, at 0.700 (0.100) not, on both members.
    {"LargestAddendaBelowBothBases", pair(12, 12), {{"TxtAddTol", "0.005", 0}, {"TxtAddTol", "0.005", 1}},
     {{3022}, {3023}}, "Agma on Main"},
    // An internal gear's tips point inwards: addenda 0.17 / 0.19 in put them
    // at 2.83 and 2.81 in, the second inside its base circle, 3 cos 20 =
    // 2.819078 in.
    {"InternalGearTipInsideItsBase", model::testing::internalPairInputs(),
     {{"txtODDim", "1.9", 1}, {"TxtAddTol", "0.02", 1}}, {{3006}}, "Tooth Proportions"},
    // The ring's root lies outside its pitch circle: a dedendum factor of
    // -0.9 puts it at 3 - 0.09 = 2.91 in, inside its tips at 3 - 0.08 = 2.92;
    // -0.5 puts it at 2.95 in, 0.03 in beyond them, and passes on to the
    // pinion's tip, which reaches 2 + 1.1 = 3.1 in, and the J routine.
    {"InternalRingRootInsideItsTip", model::testing::internalPairInputs(),
     {{"txtODDim", "0.8", 1}, {"lblWholeDepthHowInput", "1", 1}, {"txtWholeDepth", "-0.9", 1}},
     {{0, "Tooth Proportions: a root cannot be cut there.\r\nThe gear's Dedendum factor -0.9 puts its root at a "
          "diameter of 5.8200 in, at or beyond its tip diameter of 5.8400 in: the root diameter must be at least "
          "0.0500 in (2 x 0.25 / Pd) more than the tip diameter."}},
     "Tooth Proportions"},
    // Roots that fall short of the limit by less than its radial 0.025 in on
    // the diameter: the notice says all on diameters, so that the root and
    // tip it names lie closer than the limit it names. The pinion's root at a
    // typed 2.16 in, 0.04 in inside its 2.2 in tip (0.02 in on the radius);
    // the ring's at 3 + 0.065 = 2.935 in, 0.03 in beyond its 5.84 in tip.
    {"PinionRootWithinItsTipByLessThanTheRadialLimitOnTheDiameter",
     pair(20, 40),
     {{"lblWholeDepthHowInput", "5", 0}, {"txtWholeDepth", "2.16", 0}},
     {{0, "Tooth Proportions: a root cannot be cut there.\r\nThe pinion's Root Diameter 2.16 in puts its root at a "
          "diameter of 2.1600 in, within 0.0500 in of its tip diameter of 2.2000 in: the root diameter must be at "
          "least 0.0500 in (2 x 0.25 / Pd) less than the tip diameter."}},
     "Tooth Proportions"},
    {"InternalRingRootWithinItsTipByLessThanTheRadialLimitOnTheDiameter", model::testing::internalPairInputs(),
     {{"txtODDim", "0.8", 1}, {"lblWholeDepthHowInput", "1", 1}, {"txtWholeDepth", "-0.65", 1}},
     {{0, "Tooth Proportions: a root cannot be cut there.\r\nThe gear's Dedendum factor -0.65 puts its root at a "
          "diameter of 5.8700 in, within 0.0500 in of its tip diameter of 5.8400 in: the root diameter must be at "
          "least 0.0500 in (2 x 0.25 / Pd) more than the tip diameter."}},
     "Tooth Proportions"},
    // In millimetres: 2.16 in is 54.864 mm, 2.2 in 55.88 mm, 0.05 in 1.27 mm.
    {"PinionRootWithinItsTipInMillimetres",
     pair(20, 40),
     {{"lblWholeDepthHowInput", "5", 0}, {"txtWholeDepth", "54.864", 0}},
     {{0, "Tooth Proportions: a root cannot be cut there.\r\nThe pinion's Root Diameter 54.864 mm puts its root at "
          "a diameter of 54.8640 mm, within 1.2700 mm of its tip diameter of 55.8800 mm: the root diameter must be "
          "at least 1.2700 mm (2 x 0.25 x module) less than the tip diameter."}},
     "Tooth Proportions",
     true},
    {"PinionRootPastItsCentre", pair(20, 40), {{"lblWholeDepthHowInput", "5", 0}, {"txtWholeDepth", "-0.1", 0}},
     {{0, "Tooth Proportions: a root cannot be cut there.\r\nThe pinion's Root Diameter -0.1 in puts its root past its "
          "centre (root radius -0.0500 in)."}},
     "Tooth Proportions"},
    {"InternalRingRootBeyondItsTip", model::testing::internalPairInputs(),
     {{"txtODDim", "0.8", 1}, {"lblWholeDepthHowInput", "1", 1}, {"txtWholeDepth", "-0.5", 1}}, {{3010}, {4114}},
     "Agma on Main"},
    // 40/80 at addendum factor 1.4 (dedendum 1.65): tips at 2.14 and 4.14 in
    // roll sqrt(2.14^2 - (2 cos 20)^2) = 1.023480 and sqrt(4.14^2 - (4 cos
    // 20)^2) = 1.735293 in along the line of action, 6 sin 20 = 2.052121 in
    // between the tangent points: Z = 0.706652 in over pb = 0.295213 in, 2.3937.
    // Wider apart the ratio falls: to 2 where the tangent points lie 2.758773
    // - 0.590426 = 2.168347 in apart, C = sqrt(2.168347^2 + 5.638156^2) =
    // 6.040739 in, and to 1 at 2.463560 in, C = 6.152880 in; no tip then
    // reaches a base tangent point or a root (5.8 in of tip and root). The
    // middle, 6.096810 in, is offered.
    {"HighContactRatioStops",
     pair(40, 80),
     {{"txtODDim", "1.4", 0},
      {"txtODDim", "1.4", 1},
      {"lblWholeDepthHowInput", "1", 0},
      {"lblWholeDepthHowInput", "1", 1},
      {"txtWholeDepth", "1.65", 0},
      {"txtWholeDepth", "1.65", 1}},
     {{3039, "You have designed a High Contact Ratio Gear which this version cannot calculate; (Mp > 2;  Z / Pb > "
             "2).  You can increase the pressure angle, or decrease the tooth number while increasing the size of "
             "the teeth. This pair's contact ratio is 2.3937 (length of action 0.7067 in over base pitch 0.2952 in): "
             "two or more pairs of teeth always share the load, so there is no point of single tooth contact, where "
             "the I and J factors and the stresses rated from them put the whole load on one tooth. Nothing is rated "
             "past this step. The pair meshes with a contact ratio from 1 to 2, no tip reaching below the mate's base "
             "circle or into its root, at center distances from 6.0408 in to 6.1528 in; the middle of that range is 6.0969 in."}},
     "Tooth Proportions"},
    // At addendum factor 1.1: Z = 0.959172 + 1.662451 - 2.052121 = 0.569503
    // in, 1.9291, rated. So long a tip reaches each full circular fillet,
    // whose warnings PointedAndFilletContactTest works out.
    {"ContactRatioJustUnderTwoIsRated",
     pair(40, 80),
     {{"txtODDim", "1.1", 0}, {"txtODDim", "1.1", 1}},
     {{0}, {0}},
     "Agma on Main"},
    // Internal 20/60 at Pd 10, the pinion's addendum 0.3 / Pd, the ring's
    // 0.8 / Pd: tip roll lengths sqrt(1.03^2 - 0.939693^2) = 0.421756 and
    // sqrt(2.92^2 - 2.819078^2) = 0.761051 in, base radii 2.819078 - 0.939693
    // = 1.879385 in apart. A ring pair's contact grows with the distance:
    // Z = 0.421756 - 0.761051 + sqrt(C^2 - 1.879385^2), at 2 - 0.1 = 1.9 in
    // -0.060168 in. A ratio of 1 (pb = 0.295213 in) where the tangent points
    // lie 0.634508 in apart, C = 1.983606 in, a deviation of -0.016394 in;
    // the ring's tips stay short of the pinion's base tangent point up to
    // 0.761051 in apart, C = 2.027631 in. The middle, 2.005618 in, is offered.
    {"RingTeethThatDoNotMeetAreToldTheSmallestDistanceThatMeshes", model::testing::internalPairInputs(),
     {{"txtODDim", "0.3", 0}, {"txtODDim", "0.8", 1}, {"lblOCDHowInput", "2", -1}, {"txtOCD", "-0.1", -1}},
     {{0, "Tooth Proportions: the teeth do not meet at this center distance, 1.9000 in. The length of action is "
          "-0.0602 in: the tip circles of the two members do not overlap along the line of action, so no tooth ever "
          "touches a tooth of the mate, and nothing can be rated. The pair meshes with a contact ratio from 1 to 2, "
          "no tip reaching below the mate's base circle or into its root, at center distances from 1.9837 in to "
          "2.0276 in; the middle of that range is 2.0057 in (a deviation of 0.0057 in)."}},
     "Tooth Proportions", false, {}, std::nullopt, 1.9},
    // At the deviation offered, 2.0057 in: Z = 0.421756 - 0.761051 +
    // sqrt(2.0057^2 - 1.879385^2) = 0.361236 in, a contact ratio of 1.2236,
    // rated with nothing to tell.
    {"RingTeethAtTheDistanceOfferedAreRated", model::testing::internalPairInputs(),
     {{"txtODDim", "0.3", 0}, {"txtODDim", "0.8", 1}, {"lblOCDHowInput", "2", -1}, {"txtOCD", "0.0057", -1}},
     {},
     "Agma on Main", false, {}, std::nullopt, 2.0057},
    // Contact ratios below 1, worked by hand from the involute geometry:
    // Z = sqrt(Rop^2 - Rbp^2) + IntExt sqrt(Rog^2 - Rbg^2) - IntExt C sin phi_t
    // over the base pitch pi cos phi_t / Pd_t. At addenda 0.3 / Pd (the least
    // addenda, no tolerance) one pair leaves contact before the next engages.
    // 20/40, Pd 10, 20 degrees: Z = 0.163035 in, pb = 0.295213 in, 0.5523.
    {"ContactRatioBelowOneWarns", pair(20, 40), shortAddenda,
     {{0, "The contact ratio is 0.5523, less than 1: one pair of teeth leaves contact before the next pair takes up "
          "the load, and the gears will not run smoothly. Lengthen the addenda or shorten the edge breaks."}},
     "Agma on Main"},
    // Internal 20/60, the ring's addendum at 0.5 / Pd: its tips at 3 - 0.05
    // in; Z = 0.236716 in, 0.8018.
    {"InternalContactRatioBelowOneWarns", model::testing::internalPairInputs(),
     {{"txtODDim", "0.3", 0}, {"txtODDim", "0.5", 1}},
     {{0, "The contact ratio is 0.8018, less than 1: one pair of teeth leaves contact before the next pair takes up "
          "the load, and the gears will not run smoothly. Lengthen the addenda or shorten the edge breaks."}},
     "Agma on Main"},
    // The pinion's addendum at 1 / Pd, the ring's at 0.8 / Pd: 1.6761, nothing to say.
    {"InternalContactRatioAboveOne", model::testing::internalPairInputs(), {{"txtODDim", "0.8", 1}}, {},
     "Agma on Main"},
    // Helical 25/50, Pd_n 8, 20 degrees normal, 15 degrees helix: phi_t =
    // 20.6469 degrees, transverse ratio 0.5293; face ratio F tan 15 Pd_t / pi
    // = 0.3295 on a 0.5 in face (Z = 0.201366 in, pb = 0.380440 in). The
    // total decides.
    {"HelicalTotalContactRatioBelowOneWarns", helical(0.5), shortAddenda,
     {{0, "The total contact ratio is 0.8588 (transverse 0.5293 + face 0.3295), less than 1: one pair of teeth "
          "leaves contact before the next pair takes up the load, and the gears will not run smoothly. Lengthen the "
          "addenda or shorten the edge breaks, or widen the face or increase the helix angle."}},
     "Agma on Main"},
    // A 1 in face: 0.5293 + 0.6591 = 1.1884, the face overlap carries the load on.
    {"HelicalFaceOverlapMakesUpForTheTransverseRatio", helical(1.0), shortAddenda, {}, "Agma on Main"},
    // 6/60 at Pd 10: the pinion's tip, 0.4 in, rolls sqrt(0.4^2 - 0.281908^2)
    // = 0.283774 in along the line of action, less than the base pitch
    // 0.295213 in: its lowest point of single contact lies 0.011439 in past
    // the tangent point of its base circle, where the I factor would take a
    // negative radius of curvature. Refused before any hob or I.
    {"ContactPastThePinionsBaseIsRefused", pair(6, 60), negativeI,
     {{0, "Tooth Proportions: the contact stress of this pair cannot be rated. The pinion's lowest point of single "
          "tooth contact, one base pitch (0.2952 in) below where its tips leave contact, lies 0.0114 in beyond the "
          "point where the line of action touches the pinion's base circle: the pinion's flank has no involute there "
          "to carry the load. Give the pinion more teeth, a larger pressure angle, or a longer addendum (shortening "
          "the gear's to match). The gear's tips reach below the pinion's base circle: the pair interferes, and the "
          "gear's tips would cut into the pinion's flanks."}},
     "Tooth Proportions"},
    // 12/12 at Pd 10, addenda 1.3 / 0.3: the gear's tip, 0.63 in, rolls
    // sqrt(0.63^2 - 0.563816^2) = 0.281091 in, short of the base pitch
    // 0.295213 in by 0.014122 in; the pinion's, 0.73 in, rolls 0.463694 in,
    // past the 1.2 sin 20 = 0.410424 in to the gear's tangent point.
    {"ContactPastTheGearsBaseIsRefused", pair(12, 12), {{"txtODDim", "1.3", 0}, {"txtODDim", "0.3", 1}},
     {{0, "Tooth Proportions: the contact stress of this pair cannot be rated. The gear's lowest point of single "
          "tooth contact, one base pitch (0.2952 in) below where its tips leave contact, lies 0.0141 in beyond the "
          "point where the line of action touches the gear's base circle: the gear's flank has no involute there to "
          "carry the load. Give the gear a longer addendum (shortening the pinion's to match), or the pair a larger "
          "pressure angle. The pinion's tips reach below the gear's base circle: the pair interferes."}},
     "Tooth Proportions"},
    {"ContactPastThePinionsBaseIsRefusedBeforeItsHobs", pair(6, 60),
     with(negativeI, {{"lblFilletType", "1", 0}, {"lblFilletType", "1", 1}}), {{0}}, "Tooth Proportions"},
    {"PinionHobWithoutAddendum", pair(20, 40), {{"lblFilletType", "1", 0}, {"txtHobAddendum", "0", 0}}, {{3009}},
     "Pinion Hob"},
    {"PinionHobWithNegativeThickness", pair(20, 40), {{"lblFilletType", "1", 0}, {"txtHobTThk", "-1.5", 0}},
     {{3009}}, "Pinion Hob"},
    {"GearHobWithoutThickness", pair(20, 40), {{"lblFilletType", "1", 1}, {"txtHobTThk", "0", 1}}, {{3008}},
     "Gear Hob"},
    // The hob for a module of 1 typed as actual millimetres at module 0.4:
    // 1.5708 mm is wider than the pitch, 0.4 pi = 1.2566 mm; the root, 4 +
    // (1.5708 + 0.2 pi - 0.4 pi) / (2 tan 20) - 1.25 = 4.0447 mm, lies clear
    // of the 4.4 mm tip. Times 0.4 the hob fits: its root lies at 3.5 mm.
    {"MetricHobPerModuleTypedAsActual", fineModule(),
     {{"lblFilletType", "1", 0}, {"lblHobNormalVsActual", "1", 0}, {"txtHobTThk", "1.5708", 0}},
     {{0, "Pinion Hob: this hob cannot cut the pinion's teeth.\r\nHob Tooth Thickness 1.5708 mm is not less than the "
          "normal circular pitch, 1.2566 mm: the hob's teeth leave no space between them.\r\nThese look like the "
          "values per unit of pitch (the Normalized form, for a module of 1) typed as actual dimensions. For this "
          "pair's normal module of 0.4 mm that hob is: Hob Addendum 0.5 mm, Hob Tooth Thickness 0.62832 mm, Hob "
          "Edge Radius 0.12 mm, Hob Protuberance 0 mm."}},
     "Pinion Hob",
     true},
    // Edge radius 0.06 in on a 0.125 in addendum: the half flat is -0.009 in.
    {"PointedPinionHobWarns", pair(20, 40), {{"lblFilletType", "1", 0}, {"txtHobEdgeRad", "0.6", 0}}, 
     // h = 0.06 (1 - sin 20): L = sin 20 - (0.125 - h) / sin 20 = 0.091975, radius 0.944183 in, just past
     // the gear's lowest contact at 0.943905 in. Tips rolling 1.026064 - 0.091975 in, 2.098716 in across:
     // an addendum factor of 0.9871 (contact ratio 1.63).
     {{3015},
      {0, "Pinion Hob: contact on the fillet. The pinion's hob cuts its involute only down to a radius of 0.9442 in, "
          "but the gear's tips reach down to a radius of 0.9439 in on it (at their largest addendum): the teeth would "
          "run on the fillet. Any one of these cures it: an Addendum Factor of at most 0.9871 for the gear at Tooth "
          "Proportions."}},
     "Agma on Main"},
    {"BothHobbedFindingsOnlyWarn",
     pair(20, 40),
     {{"lblFilletType", "1", 0}, {"lblFilletType", "1", 1}},
     {{4115}, {4116}, {4113}, {4114}},
     "Agma on Main",
     false,
     [](model::T_Set& Oset) { tipsAtTheCentre(Oset, true, true); }},
    {"GearOnlyRefusesAtTheFirstFinding",
     pair(20, 40),
     {{"lblFilletType", "1", 1}},
     {{4115}},
     "Tooth Thickness",
     false,
     [](model::T_Set& Oset) { tipsAtTheCentre(Oset, true, false); }},
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

struct ProportionChecksTest : ::testing::TestWithParam<CheckCase>, ProportionsFixture {
    // Next from the start until the AGMA step, a step that stays, or a step
    // back onto a step already passed.
    void walk()
    {
        std::set<std::string> passed;
        for (int presses = 0; presses < 12; ++presses) {
            const std::string before = current();
            if (before == "Agma on Main" || before == "AGMA Factors")
                return;
            passed.insert(before);
            next();
            if (current() == before || passed.count(current()) != 0)
                return;
        }
    }
};

TEST_P(ProportionChecksTest, MessagesInOrderAndWhereTheStepEnds)
{
    const CheckCase& c = GetParam();
    model::testing::setUpPair(Oset, c.pair);
    if (c.distance)
        Oset.aaOperatingCenterDistance(0, *c.distance);
    if (c.thickness)
        for (const int member : {0, 1})
            for (const int limit : {0, 1})
                Oset.member(member).aaToothThickness(1, limit, 1, 0, 0, (*c.thickness)[limit]);
    for (const auto& [name, value, index] : c.panel)
        set(name, value, index);
    metric = c.metric;
    StepHandlers handlers = proportionSteps();
    if (c.beforeGearHobTable) {
        StepHandler gearHob = gearHobStep();
        gearHob.check = [check = gearHob.check, change = c.beforeGearHobTable](T_StateNavigator& navigator, T_State& state) {
            const bool passed = check(navigator, state);
            change(navigator.Oset());
            return passed;
        };
        handlers.set("Gear Hob", gearHob);
    }
    startSteps(std::move(handlers));
    walk();

    std::vector<int> expected;
    for (const Message& m : c.messages)
        expected.push_back(m.number);
    EXPECT_EQ(shownNumbers(), expected) << ::testing::PrintToString(messages.shown);
    for (std::size_t i = 0; i < c.messages.size() && i < messages.shown.size(); ++i) {
        if (c.messages[i].text != nullptr) {
            EXPECT_EQ(messages.shown[i].second, c.messages[i].text);
        }
    }
    EXPECT_EQ(current(), c.endsOn);
}

INSTANTIATE_TEST_SUITE_P(Walks, ProportionChecksTest, ::testing::ValuesIn(checkCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace cindrel::sequence

namespace cindrel::sequence {
namespace {

// A clearance keeps four decimals, and as many more as show its first digit
// that is not zero; one within the arithmetic's noise reads as none.
TEST(ClearanceTextTest, ShowsTheSignOfAClearanceNearZero)
{
    const std::pair<double, const char*> cases[] = {
        {-0.0021431, "-0.0021"}, {0.0047, "0.0047"}, {-0.000040028, "-0.00004"}, {0.000040028, "0.00004"},
        {-0.00000123, "-0.000001"}, {-0.00005, "-0.0001"}, {-1.5e-9, "-0.000000002"}, {-1e-12, "0.0000"},
        {0.0, "0.0000"}, {-1234.56789, "-1,234.5679"},
    };
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(clearanceText(value), shown) << value;
}

// Whatever a proportion or hob box holds, a walk ends in a message or on the
// AGMA step: no error escapes, the AGMA factors window reacts again, and the
// sequence can be walked back to the start.
TEST(ProportionInputsTest, AnyTypedTextEndsInAMessageOrTheNextStep)
{
    const char* const boxes[] = {"txtODDim", "TxtAddTol", "txtWholeDepth", "lblODHowInput", "lblWholeDepthHowInput",
                                 "lblFilletType", "txtHobAddendum", "txtHobEdgeRad", "txtHobPA", "txtHobTThk",
                                 "txtHobProtuberance", "lblHobNormalVsActual"};
    const char* const texts[] = {"", "abc", "-1", "0", "1e308", "-1e308", "1e400", "&HFFFF", "3.5", "9e15"};
    for (const char* box : boxes) {
        for (const int member : {0, 1}) {
            for (const char* text : texts) {
                SCOPED_TRACE(std::string(box) + "(" + std::to_string(member) + ") = \"" + text + "\"");
                ProportionsFixture f;
                f.set("lblFilletType", "1", 0);
                f.set("lblFilletType", "1", 1);
                f.set(box, text, member);
                f.startSteps();
                for (int presses = 0; presses < 8 && f.current() != "Agma on Main"; ++presses)
                    f.next();
                EXPECT_FALSE(f.agmaWindow.stopTheEvents);
                const std::string where = f.current();
                EXPECT_TRUE(where == "Agma on Main" || !f.messages.shown.empty()) << where;
                f.navigator->BeginNew();
                EXPECT_EQ(f.current(), "Startup Screen");
            }
        }
    }
}

} // namespace
} // namespace cindrel::sequence
