// The boxes a step reads, against the real main window's panel rules: each is
// one the user can see and reach on the step, or is checked while hidden and
// told how to show it.
#include "MainWindowProgram.h"

#include "sequence/StepHandlers.h"
#include "sequence/StepInputs.h"
#include "sequence/T_StateNavigator.h"

#include <QCoreApplication>

#include <string>
#include <tuple>
#include <vector>

namespace {

using cindrel::sequence::mainWindowControl;
using cindrel::sequence::NumberBox;
namespace steps = cindrel::sequence::steps;

// Mode labels set in this order, as a design file or the method lists set them.
using Modes = std::vector<std::tuple<const char*, int, const char*>>;

struct StepModes {
    std::string_view step;
    Modes labels;
};

std::vector<StepModes> everyStepInEveryMode()
{
    std::vector<StepModes> cases;
    for (const char* orientation : {"0", "1"})
        for (const char* helix : {"0", "1", "2"})
            for (const char* pressure : {"0", "1", "2"})
                cases.push_back({steps::MainInputs,
                                 {{"lblToothOrient", -1, orientation},
                                  {"lblHAHowMeasured", -1, helix},
                                  {"lblPAHowMeasured", -1, pressure}}});
    for (const char* mode : {"0", "1", "2"})
        cases.push_back({steps::CenterDistance, {{"lblOCDHowInput", -1, mode}}});
    // The backlash shows or hides by the member set last: both orders.
    for (const char* first : {"0", "1", "2", "3", "4"})
        for (const char* second : {"0", "1", "2", "3", "4"})
            for (const int firstMember : {0, 1})
                cases.push_back({steps::ToothThickness,
                                 {{"lblTThkHowInput", firstMember, first}, {"lblTThkHowInput", 1 - firstMember, second}}});
    for (const char* addendum : {"0", "1", "2", "3"})
        for (const char* depth : {"0", "1", "2", "3", "4", "5"})
            cases.push_back({steps::ToothProportions,
                             {{"lblODHowInput", 0, addendum},
                              {"lblODHowInput", 1, addendum},
                              {"lblWholeDepthHowInput", 0, depth},
                              {"lblWholeDepthHowInput", 1, depth}}});
    for (const std::string_view hob : {steps::PinionHob, steps::GearHob})
        for (const char* normalised : {"0", "1"})
            cases.push_back({hob, {{"lblHobNormalVsActual", 0, normalised}, {"lblHobNormalVsActual", 1, normalised}}});
    for (const char* load : {"0", "1", "2"})
        cases.push_back({steps::HorsepowerAndCP, {{"lblPowerHowInput", -1, load}}});
    cases.push_back({steps::AgmaOnMain, {}});
    cases.push_back({steps::ScoringInputs, {}});
    return cases;
}

using NumberBoxesShown = MainWindowProgram;

TEST_F(NumberBoxesShown, EveryBoxAStepReadsIsReachableOrCheckedWhileHidden)
{
    auto& navigator = *startup->gobjStateNavigator();
    const cindrel::sequence::StepHandlers handlers = cindrel::sequence::designSteps();
    for (const StepModes& c : everyStepInEveryMode()) {
        std::string modes;
        for (const auto& [name, index, mode] : c.labels) {
            setMode(name, mode, index);
            modes += std::string(name) + "(" + std::to_string(index) + ")=" + mode + " ";
        }
        QCoreApplication::processEvents();
        const cindrel::sequence::T_State& state = navigator.state(c.step);
        for (const NumberBox& box : handlers.find(c.step)->numberBoxes(navigator, state)) {
            const bool reachable =
                navigator.ports().controls.reachableOn(mainWindowControl(box.name, box.index), state.AssociatedView);
            EXPECT_TRUE(reachable || !box.readWhileHidden.empty())
                << c.step << " reads " << box.name << "(" << box.index << ") hidden and unchecked; " << modes;
        }
    }
}

} // namespace
