/*
 * Stands in for the AGMA factors window in tests: attach binds the Next and Previous clicks to
 * CommitFactors. CommitFactors copies the boxes' factors into the set's AGMA model and, only if
 * that raised no caught error, asks the navigator to move. commit reads through navigator_, so
 * attach must come first. rateAtDesignLoad commits without moving, and QueryUnload commits with
 * direction 0 when the user closes the window.
 */
#include "AgmaFactorsStandIn.h"

#include "sequence/StepInputs.h"
#include "sequence/T_StateNavigator.h"

#include "model/MMath.h"
#include "model/T_AGMA1.h"
#include "model/T_Set.h"
#include "runtime/NumberText.h"
#include "runtime/RuntimeError.h"

#include <new>
#include <string>

namespace cindrel::sequence {

AgmaFactorsStandIn::AgmaFactorsStandIn(Controls& controls) : controls_(controls) {}

AgmaFactorsStandIn::~AgmaFactorsStandIn() = default;

void AgmaFactorsStandIn::attach(T_StateNavigator& navigator)
{
    navigator_ = &navigator;
    next_ = controls_.bindClick(agmaWindowControl("cmdNext"), [this] { CommitFactors(1); });
    previous_ = controls_.bindClick(agmaWindowControl("cmdPrevious"), [this] { CommitFactors(2); });
}

void AgmaFactorsStandIn::commit(bool handPowers)
{
    model::T_Set& Oset = navigator_->Oset();
    // A set without AGMA factors raises ObjectVariableNotSet, which CommitFactors reports instead
    // of moving.
    if (!Oset.oAGMA1)
        runtime::raise(runtime::ObjectVariableNotSet);
    model::T_AGMA1& factors = *Oset.oAGMA1;
    const auto box = [this](const char* name, int index = -1) { return controls_.value(agmaWindowControl(name, index)); };
    factors.Km(box("txtKm"));
    factors.Kv(box("txtKV"));
    factors.Ko(box("txtKo"));
    factors.Kr(box("txtKr"));
    factors.Kt(box("txtKt"));
    factors.Ks(box("txtKs"));
    factors.Cf(box("txtCf"));
    // Each of these factors is read from two indexed boxes, 0 and 1.
    for (int i = 0; i < 2; ++i) {
        factors.Ch(i, box("txtCh", i));
        factors.Kb(i, box("txtKb", i));
        factors.SF(i, box("txtSf", i));
        factors.Sh(i, box("txtSh", i));
        factors.Yn(i, box("txtYn", i));
        factors.Zn(i, box("txtZn", i));
    }
    // Pinion cycles, gear cycles and hours for the factors table.
    for (int i = 0; i < 3; ++i) {
        // Each life box is read as digits and written to the main window's label as number text.
        const double life = model::MMath::NumberFromDigits(box("txtLife", i));
        controls_.setValue(mainWindowControl("lblGearLife", i), runtime::numberText(life));
    }
    controls_.setValue(mainWindowControl("lblKmString"), "");
    // rateAtDesignLoad passes false, so the navigator's All4Horsepowers is left as it is.
    if (handPowers)
        navigator_->All4Horsepowers.reset();
}

void AgmaFactorsStandIn::CommitFactors(std::int32_t direction)
{
    // Before attach, or while events are stopped, a click does nothing.
    if (navigator_ == nullptr || stopTheEvents_)
        return;
    // Reported from a button's handler: nothing may escape to the window.
    const auto report = [this](int number, const std::string& description) {
        try {
            navigator_->ports().runLog.reportError("frmAGMA", "CommitFactors", std::to_string(number), description,
                                                   "");
            navigator_->ports().messages.show(0, "Error " + std::to_string(number) +
                                                     " in the AGMA factors: " + description);
        } catch (...) {
        }
    };
    // Only RuntimeError and bad_alloc are caught here; after either, the navigator is not moved.
    try {
        commit(true);
    } catch (const runtime::RuntimeError& error) {
        report(error.number(), error.description());
        return;
    } catch (const std::bad_alloc&) {
        report(runtime::OutOfMemory, runtime::errorDescription(runtime::OutOfMemory));
        return;
    }
    navigator_->PushNextButton(direction);
}

bool AgmaFactorsStandIn::rateAtDesignLoad()
{
    // The count goes up even when the rating is refused.
    ++ratings;
    if (refuseRating)
        return false;
    // Before attach, or with events stopped, nothing is committed but true is still returned.
    if (navigator_ != nullptr && !stopTheEvents_)
        commit(false);
    return true;
}

bool AgmaFactorsStandIn::QueryUnload(bool byUser)
{
    // A close not made by the user returns false, so it goes ahead with no commit.
    if (!byUser)
        return false;
    CommitFactors(0);
    return true;
}

} // namespace cindrel::sequence
