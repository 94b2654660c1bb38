// The boxes a step reads, against the real main window's panel rules: each is
// one the user can see and reach on the step, or is checked while hidden and
// told how to show it.
#include "MainWindowProgram.h"
#include "design_program/sequence/StepModes.h"

#include "sequence/StepHandlers.h"
#include "sequence/StepInputs.h"
#include "sequence/T_StateNavigator.h"

#include <QCoreApplication>

#include <string>

namespace {

using cindrel::sequence::mainWindowControl;
using cindrel::sequence::NumberBox;

using NumberBoxesShown = MainWindowProgram;

TEST_F(NumberBoxesShown, EveryBoxAStepReadsIsReachableOrCheckedWhileHidden)
{
    auto& navigator = *startup->gobjStateNavigator();
    const cindrel::sequence::StepHandlers handlers = cindrel::sequence::designSteps();
    for (const cindrel::sequence::testing::StepModes& c : cindrel::sequence::testing::everyStepInEveryMode()) {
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
