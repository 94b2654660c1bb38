/*
 * Builds the cases for tests that drive each number-reading step through every combination of its
 * panel's mode labels. Each case is a step name and the (label, index, value) triples to set in
 * order, with index -1 for a label that is not an array. The list holds 104 cases.
 */
#pragma once

// Every step that reads number boxes, in every mode its panel offers: the
// mode labels set in order, as a design file or the method lists set them.

#include "sequence/StepHandlers.h"

#include <string_view>
#include <tuple>
#include <vector>

namespace cindrel::sequence::testing {

// step names a step; labels lists the mode settings to apply before that step reads its boxes.
struct StepModes {
    std::string_view step;
    std::vector<std::tuple<const char*, int, const char*>> labels;
};

inline std::vector<StepModes> everyStepInEveryMode()
{
    std::vector<StepModes> cases;
    // 2 orientations × 3 helix modes × 3 pressure modes = 18 cases.
    for (const char* orientation : {"0", "1"})
        for (const char* helix : {"0", "1", "2"})
            for (const char* pressure : {"0", "1", "2"})
                cases.push_back({steps::MainInputs,
                                 {{"lblToothOrient", -1, orientation},
                                  {"lblHAHowMeasured", -1, helix},
                                  {"lblPAHowMeasured", -1, pressure}}});
    for (const char* mode : {"0", "1", "2"})
        cases.push_back({steps::CenterDistance, {{"lblOCDHowInput", -1, mode}}});
    // The panel shows the backlash by the member set last: both orders.
    for (const char* first : {"0", "1", "2", "3", "4"})
        for (const char* second : {"0", "1", "2", "3", "4"})
            for (const int firstMember : {0, 1})
                cases.push_back({steps::ToothThickness,
                                 {{"lblTThkHowInput", firstMember, first},
                                  {"lblTThkHowInput", 1 - firstMember, second}}});
    // 4 × 6 = 24 cases, with both members given the same addendum and depth mode.
    for (const char* addendum : {"0", "1", "2", "3"})
        for (const char* depth : {"0", "1", "2", "3", "4", "5"})
            cases.push_back({steps::ToothProportions,
                             {{"lblODHowInput", 0, addendum},
                              {"lblODHowInput", 1, addendum},
                              {"lblWholeDepthHowInput", 0, depth},
                              {"lblWholeDepthHowInput", 1, depth}}});
    // Two hob steps × two modes, with both members set alike.
    for (const std::string_view hob : {steps::PinionHob, steps::GearHob})
        for (const char* normalised : {"0", "1"})
            cases.push_back({hob, {{"lblHobNormalVsActual", 0, normalised}, {"lblHobNormalVsActual", 1, normalised}}});
    for (const char* load : {"0", "1", "2"})
        cases.push_back({steps::HorsepowerAndCP, {{"lblPowerHowInput", -1, load}}});
    // These steps take no mode label, so each has one case with nothing to set.
    cases.push_back({steps::AgmaOnMain, {}});
    cases.push_back({steps::ScoringInputs, {}});
    return cases;
}

} // namespace cindrel::sequence::testing
