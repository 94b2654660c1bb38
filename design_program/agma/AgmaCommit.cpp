/*
 * Checks and commits the texts of the AGMA factors window to a gear pair. unreadableBox walks the
 * Set Inputs, the factors, the material data, the lives and the contacts in a fixed order and
 * returns the first box that is not a number or is below 0, along with its tab, and then nothing
 * is committed. Otherwise commitFactors sets the pair's factors and its members' speed, power,
 * elastic data and allowable stresses. It also records the texts the main window should show as a
 * list of writes. Each step reports its errors under its own step number. boxDescription and the
 * message builders give boxes their names in messages.
 */
#include "AgmaCommit.h"

#include "BoxNumber.h"
#include "StressCycles.h"

#include "model/FactorText.h"
#include "model/MMath.h"
#include "model/T_AGMA1.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "runtime/NumberFormat.h"
#include "runtime/NumberText.h"
#include "runtime/ResumeNext.h"
#include "runtime/RuntimeError.h"

#include <cmath>
#include <new>
#include <tuple>
#include <functional>
#include <iterator>

namespace cindrel::agma {

namespace {

// Ra to RMS roughness of a ground or cut flank.
constexpr double RaToRms = 1.1;
// Horsepower to kilowatts, used only when the power is shown in metric units.
constexpr float KilowattsPerHorsepower = 0.7457f;

// An empty or unreadable box counts as 0.
double numberOrZero(const std::optional<double>& value) { return value ? *value : 0; }

// Tab numbers of the window, returned with a refusal to mark the tab that holds the faulty box.
constexpr int CfShSfChTab = 7, KmTab = 4, KoKrKsKtTab = 5, KvTab = 2, KbTab = 3, YnZnTab = 6, MaterialsTab = 1,
              SetInputsTab = 0;

// perMember adds "of the pinion" for index 0 and "of the gear" for index 1. factor makes
// numberInBox read the box with model::factorNumber.
struct BoxName {
    const char* name;
    const char* what;
    bool perMember;    // the index is the member's
    bool factor = false; // a rating factor: read as the rating reads it
};

// What the window's messages call a box.
constexpr BoxName BoxNames[] = {
    {"txtCf", "Cf, the surface condition factor", false, true},
    {"txtKm", "Km, the load distribution factor", false, true},
    {"txtKo", "Ko, the overload factor", false, true},
    {"txtKr", "Kr, the reliability factor", false, true},
    {"txtKs", "Ks, the size factor", false, true},
    {"txtKt", "Kt, the temperature factor", false, true},
    {"txtKV", "Kv, the dynamic factor", false, true},
    {"txtCh", "Ch, the hardness ratio factor", true, true},
    {"txtKb", "Kb, the rim thickness factor", true, true},
    {"txtSf", "Sf, the bending safety factor", true, true},
    {"txtSh", "Sh, the pitting safety factor", true, true},
    {"txtYn", "Yn, the bending stress cycle factor", true, true},
    {"txtZn", "Zn, the pitting stress cycle factor", true, true},
    {"txtYoungs", "The modulus of elasticity", true},
    {"txtPoissons", "Poisson's ratio", true},
    {"txtSAC", "The allowable contact stress (SAC)", true},
    {"txtSAT", "The allowable bending stress (SAT)", true},
    {"txtContacts", "The contacts per revolution", true},
    {"txtJay", "J, the bending geometry factor", true},
    {"txtEye", "I, the pitting geometry factor", false},
    {"txtCP", "Cp, the elastic coefficient", false},
    {"txtBHN", "The hardness", true},
    {"txtSurfaceBHN", "The minimum surface hardness", true},
    {"txtRMS", "The pinion surface finish", false},
    {"txtKmSpan", "The length between bearings (S)", false},
    {"txtKmOffset", "The offset of the face from the bearing span (S1)", false},
};

// The life boxes and the Set Inputs boxes are named by their index.
const char* const LifeNames[] = {"The pinion load cycles", "The gear load cycles", "The life in hours"};
// Indexed by the box's index, 0 to 4.
const char* const SetInputsNames[] = {"The pinion speed", "The face width", "The pinion operating pitch diameter",
                                      "The transverse diametral pitch", "The gear ratio"};
// Index 0 and 1 are the pinion, 2 and 3 are the gear.
const char* const RimThicknessNames[] = {"The whole depth of the pinion", "The rim thickness of the pinion",
                                         "The whole depth of the gear", "The rim thickness of the gear"};

// For example, Kr holding "-2" gives "Kr, the reliability factor: "-2" is below 0. Nothing was
// committed: correct it and try again."
UnreadableBox refusal(const char* name, int index, int tab, const std::string& reason) {
    return {name, index, tab, boxDescription(name, index) + ": " + reason + ". Nothing was committed: correct it and try again."};
}

std::string quoted(std::string_view text) { return runtime::quotedTypedText(text); }

// An empty text counts as blank as well.
bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// Also false for a modulus past what Cp can be worked from (1e300 psi).
bool withinModulusBounds(double modulus)
{
    // Both bounds are inclusive.
    return modulus >= FactorsModulusBounds.lowest && modulus <= FactorsModulusBounds.highest;
}

std::string psi(double value) { return runtime::formatNumber(value, "#,##0"); }

// The fault of a box's text, or nullopt when it holds a number of 0 or more.
// No factor, stress, modulus, ratio, life or contact count of these boxes is
// below 0.
std::optional<std::string> faultOf(std::string_view name, std::string_view text) {
    // Checked in this order: blank, then not a number, then negative. A value of exactly 0 passes.
    if (isBlank(text))
        return "the box is empty";
    const std::optional<double> value = numberInBox(name, text);
    if (!value)
        return quoted(text) + " is not a number";
    if (*value < 0)
        return quoted(text) + " is below 0";
    return std::nullopt;
}

} // namespace

// The indexed tables are tried first and only for indices in range; then the named boxes. An
// unknown name comes back as itself with the index added: ("txtLife", 5) gives "txtLife(5)" and
// ("txtFoo", -1) gives "txtFoo".
std::string boxDescription(std::string_view name, int index) {
    const auto inRange = [index](const auto& names) {
        return index >= 0 && static_cast<std::size_t>(index) < std::size(names);
    };
    if (name == "txtLife" && inRange(LifeNames))
        return LifeNames[index];
    if (name == "txtInps" && inRange(SetInputsNames))
        return SetInputsNames[index];
    if (name == "txtKBin" && inRange(RimThicknessNames))
        return RimThicknessNames[index];
    for (const BoxName& box : BoxNames) {
        if (name != box.name)
            continue;
        std::string what = box.what;
        // An index of -1 leaves the plain description, which is how the pair-wide boxes are named.
        if (box.perMember && (index == 0 || index == 1))
            what += index == 0 ? " of the pinion" : " of the gear";
        return what;
    }
    std::string what(name);
    if (index >= 0)
        what.append("(").append(std::to_string(index)).append(")");
    return what;
}

std::optional<double> numberInBox(std::string_view name, std::string_view text) {
    // Factor boxes are read as the rating reads them; all other boxes use typedBoxNumber.
    for (const BoxName& box : BoxNames)
        if (box.factor && name == box.name)
            return model::factorNumber(text);
    return typedBoxNumber(text);
}

// With no box named, only the standard message is returned. Otherwise the first reason that
// applies is chosen: for example, txtPoissons holding "1.2" is readable, above 0, and is then "not
// below 1".
std::string powerFailureMessage(const PowerBox& fault, std::string_view text) {
    std::string message(PowerFailureMessage);
    if (fault.name.empty())
        return message;
    // An empty box or no number as at the commit; the power's inputs must be
    // above 0, not only 0 or more, and Poisson's ratio below 1.
    const std::optional<double> value = numberInBox(fault.name, text);
    std::string reason;
    // faultOf reads the box with numberInBox, just as this line does, so for a blank or unreadable
    // text it always returns a reason and the dereference is valid.
    if (!value || isBlank(text))
        reason = *faultOf(fault.name, text);
    else if (fault.name == "txtYoungs" && !withinModulusBounds(*value))
        reason = quoted(text) + " is out of bounds: acceptable values are from " + psi(FactorsModulusBounds.lowest) +
                 " to " + psi(FactorsModulusBounds.highest) + " psi (steel about " + psi(FactorsModulusBounds.steel) +
                 " psi)";
    else if (*value <= 0)
        reason = quoted(text) + " is not above 0";
    else if (fault.name == "txtPoissons" && *value >= 1)
        reason = quoted(text) + " is not below 1";
    else
        reason = quoted(text) + " cannot be read";
    return message + "\r\n" + boxDescription(fault.name, fault.index) + ": " + reason + ".";
}

// Returns the first of the five Set Inputs, in index order, that typedBoxNumber cannot read.
std::optional<PowerBox> unreadableSetInput(const std::array<std::string_view, 5>& inps) {
    for (int k = 0; k < 5; ++k)
        if (!typedBoxNumber(inps[static_cast<std::size_t>(k)]))
            return PowerBox{"txtInps", k};
    return std::nullopt;
}

std::string setInputsSlipMessage(int index, std::string_view text) {
    return runtime::notANumberMessage(boxDescription("txtInps", index), text);
}

// Gives no message when the box reads as a number, whatever its value.
std::optional<std::string> notANumberSlip(std::string_view name, int index, std::string_view text) {
    if (numberInBox(name, text))
        return std::nullopt;
    return runtime::notANumberMessage(boxDescription(name, index), text);
}

// Both moduli, pinion first, are checked before either Poisson's ratio. The negated form also
// rejects NaN, which fails both comparisons.
std::optional<PowerBox> elasticDataFault(const std::array<std::string_view, 2>& modulus,
                                         const std::array<std::string_view, 2>& poisson) {
    for (int i : {0, 1}) {
        const std::optional<double> e = typedBoxNumber(modulus[static_cast<std::size_t>(i)]);
        if (!e || !withinModulusBounds(*e))
            return PowerBox{"txtYoungs", i};
    }
    for (int i : {0, 1}) {
        const std::optional<double> mu = typedBoxNumber(poisson[static_cast<std::size_t>(i)]);
        if (!mu || !(*mu > 0 && *mu < 1))
            return PowerBox{"txtPoissons", i};
    }
    return std::nullopt;
}

// Only the first faulty box is returned, so the order of the list decides which fault the user
// sees first.
std::optional<UnreadableBox> unreadableBox(const CommitTexts& t) {
    struct Box {
        const char* name;
        int index; // -1, the member, or the box's own index
        int tab;
        std::string_view text;
        // Empty while the user has not set it: a material not chosen, a life
        // or contact count not given. An empty factor is a fault.
        bool mayBeEmpty = false;
    };
    // The list order is the check order.
    std::vector<Box> boxes = {
        // The Set Inputs first: the factors are worked from them. An empty
        // one stands for a value the design sequence has not given.
        {"txtInps", 0, SetInputsTab, t.speed, true},
        {"txtInps", 1, SetInputsTab, t.faceWidth, true},
        {"txtInps", 2, SetInputsTab, t.pitchDiameter, true},
        {"txtInps", 3, SetInputsTab, t.diametralPitch, true},
        {"txtInps", 4, SetInputsTab, t.ratio, true},
        {"txtCf", -1, CfShSfChTab, t.Cf}, {"txtKm", -1, KmTab, t.Km},       {"txtKo", -1, KoKrKsKtTab, t.Ko},
        {"txtKr", -1, KoKrKsKtTab, t.Kr}, {"txtKs", -1, KoKrKsKtTab, t.Ks}, {"txtKt", -1, KoKrKsKtTab, t.Kt},
        {"txtKV", -1, KvTab, t.Kv},
    };
    // These member factors have no mayBeEmpty, so for each of them a blank box is a fault.
    for (int i : {0, 1}) {
        const auto m = static_cast<std::size_t>(i);
        boxes.insert(boxes.end(), {{"txtCh", i, CfShSfChTab, t.Ch[m]},
                                   {"txtKb", i, KbTab, t.Kb[m]},
                                   {"txtSf", i, CfShSfChTab, t.SF[m]},
                                   {"txtSh", i, CfShSfChTab, t.Sh[m]},
                                   {"txtYn", i, YnZnTab, t.Yn[m]},
                                   {"txtZn", i, YnZnTab, t.Zn[m]}});
    }
    // Material data may be blank: no material has been chosen yet.
    for (int i : {0, 1}) {
        const auto m = static_cast<std::size_t>(i);
        boxes.insert(boxes.end(), {{"txtYoungs", i, MaterialsTab, t.Youngs[m], true},
                                   {"txtPoissons", i, MaterialsTab, t.Poissons[m], true},
                                   {"txtSAC", i, MaterialsTab, t.SAC[m], true},
                                   {"txtSAT", i, MaterialsTab, t.SAT[m], true}});
    }
    // The life boxes go to the main window; the contacts make the cycles.
    for (int k = 0; k < 3; ++k)
        boxes.push_back({"txtLife", k, YnZnTab, t.life[static_cast<std::size_t>(k)], true});
    for (int i : {0, 1})
        boxes.push_back({"txtContacts", i, YnZnTab, t.contacts[static_cast<std::size_t>(i)], true});

    // A blank box that may be empty is skipped before it can be read. An unreadable text gets the
    // plain not-a-number message, without the "Nothing was committed" ending of a refusal.
    for (const Box& box : boxes) {
        if (box.mayBeEmpty && isBlank(box.text))
            continue;
        // A text that is no number is said as such, and only that.
        if (std::optional<std::string> slip = notANumberSlip(box.name, box.index, box.text))
            return UnreadableBox{box.name, box.index, box.tab, std::move(*slip)};
        // What is left to find here is a value below 0, which gets the refusal message.
        if (const std::optional<std::string> fault = faultOf(box.name, box.text))
            return refusal(box.name, box.index, box.tab, *fault);
    }
    return std::nullopt;
}

// Worked example: Ra "16" with an rmsFactor of 1 gives 16 × 1.1 = 17.6, formatted "17.6".
std::optional<std::string> surfaceFinishText(const std::string& ra, double rmsFactor) {
    // As the window checks it and Ch reads it: "16,5" is no finish of 165
    // (nor of 16), and "16*" is 16. An empty box sends nothing.
    const std::optional<double> value = typedBoxNumber(ra);
    if (!value || isBlank(ra))
        return std::nullopt;
    return runtime::formatNumber(*value * RaToRms * rmsFactor, "0.0###");
}

CommitResult commitFactors(const CommitTexts& t, const CommitMainSide& main, model::T_Set& pair,
                           runtime::ErrorReporter& errors) {
    CommitResult result;
    // A refusal returns before any model call or write, so the pair is left unchanged.
    if ((result.refused = unreadableBox(t)))
        return result;
    const auto write = [&result](const char* name, int index, std::string text) {
        result.writes.push_back({name, index, std::move(text)});
    };
    // Steps are numbered in the order they run, so steps skipped under keepLoad shift the numbers
    // that follow. Without keepLoad: 1 for the pair factors, 2 for Ch, 3–4 for the members, and
    // 21–23 for the lives; with keepLoad the material labels become 10–11 instead of 14–15.
    int stepNumber = 0;
    const auto step = [&](const std::function<void()>& action) {
        ++stepNumber;
        runtime::reportingNumberedOrMemoryErrors(errors, "frmAGMA", "CommitFactors", action,
                                                 "step " + std::to_string(stepNumber));
    };
    // Each step that uses the factors raises ObjectVariableNotSet when there are none, and that
    // step reports it.
    model::T_AGMA1* factors = pair.oAGMA1.get();

    using PairFactor = void (model::T_AGMA1::*)(const std::string&);
    step([&] {
        if (factors == nullptr)
            runtime::raise(runtime::ObjectVariableNotSet);
        const std::tuple<PairFactor, const char*, const std::string&> pairFactors[] = {
            {&model::T_AGMA1::Cf, "txtCf", t.Cf}, {&model::T_AGMA1::Km, "txtKm", t.Km},
            {&model::T_AGMA1::Ko, "txtKo", t.Ko}, {&model::T_AGMA1::Kr, "txtKr", t.Kr},
            {&model::T_AGMA1::Ks, "txtKs", t.Ks}, {&model::T_AGMA1::Kt, "txtKt", t.Kt},
            {&model::T_AGMA1::Kv, "txtKV", t.Kv}};
        // Each factor is set before its text is recorded, so a setter that raises leaves out its
        // own write and the rest of this step.
        for (const auto& [set, box, text] : pairFactors) {
            (factors->*set)(text);
            write(box, -1, text);
        }
    });
    // The main window has one Ch: the gear's, the one the pair's rating uses.
    step([&] { write("txtCh", -1, t.Ch[1]); });
    for (int i : {0, 1}) {
        const auto m = static_cast<std::size_t>(i);
        step([&] {
            if (factors == nullptr)
                runtime::raise(runtime::ObjectVariableNotSet);
            // Set for each member, before the other member factors, which take their texts from
            // the same member's boxes.
            factors->Ch(i, t.Ch[m]);
            using MemberFactor = void (model::T_AGMA1::*)(std::int32_t, const std::string&);
            const std::tuple<MemberFactor, const char*, const std::string&> memberFactors[] = {
                {&model::T_AGMA1::Kb, "txtKb", t.Kb[m]}, {&model::T_AGMA1::SF, "txtSf", t.SF[m]},
                {&model::T_AGMA1::Sh, "txtSh", t.Sh[m]}, {&model::T_AGMA1::Yn, "txtYn", t.Yn[m]},
                {&model::T_AGMA1::Zn, "txtZn", t.Zn[m]}};
            for (const auto& [set, box, text] : memberFactors) {
                (factors->*set)(i, text);
                write(box, i, text);
            }
        });
    }
    step([&] {
        // Both an empty box and an unreadable one send no surface finish.
        if (t.rms.empty())
            return;
        if (const std::optional<std::string> finish = surfaceFinishText(t.rms, main.rmsFactor))
            write("txtSurfaceFinish", -1, *finish);
    });
    step([&] {
        // Only when the power table was worked out; its lowest power becomes the pair's
        // horsepower.
        if (t.powers && !main.keepLoad)
            pair.aaHorsePower(true, t.powers->lowestPower());
    });
    // Read once and used by both the speed step and the power input step; an unreadable speed
    // gives 0.
    const double speed = numberOrZero(typedBoxNumber(t.speed));
    step([&] {
        if (!main.keepLoad)
            pair.member(0).aaSpeed(true, speed);
    });
    // A mode that is not numeric, or is 0, writes nothing. Mode 2 shows the pinion's RPM, which is
    // read after the speed step has set it. Any other mode shows the typed speed.
    step([&] {
        if (main.keepLoad || !runtime::isNumeric(main.powerHowInput))
            return;
        const double mode = runtime::toNumber(main.powerHowInput);
        if (mode == 0)
            return;
        if (mode == 2)
            write("txtPowerInput1", -1, runtime::numberText(pair.member(0).RPM()));
        else
            write("txtPowerInput2", -1, runtime::numberText(speed));
    });
    step([&] {
        // Gives empty text when there is no power table. In metric it shows kW, converted from
        // both the rounded and the unrounded power.
        const auto shown = [&](int k) -> std::string {
            if (!t.powers)
                return {};
            const auto index = static_cast<std::size_t>(k);
            if (!main.metric)
                return runtime::singleText(t.powers->power[index]) + " HP";
            const double kilowatts = model::MMath::ConvertedPower(t.powers->power[index], t.powers->unrounded[index],
                                                                  static_cast<double>(KilowattsPerHorsepower));
            return runtime::singleText(static_cast<float>(kilowatts)) + " kW";
        };
        // Set even with no power table, in which case the four stress boxes are written empty.
        result.showPowerFrame = true;
        write("txtSAC", 0, shown(PinionPac));
        write("txtSAC", 1, shown(GearPac));
        write("txtSAT", 0, shown(PinionPat));
        write("txtSAT", 1, shown(GearPat));
    });
    // With keepLoad neither the modulus nor the Poisson's ratio steps run, so their step numbers
    // are not used.
    for (int i : {0, 1}) {
        if (main.keepLoad)
            break;
        step([&] {
            const double modulus = numberOrZero(typedBoxNumber(t.Youngs[static_cast<std::size_t>(i)]));
            pair.member(i).aaModulus_Elasticity(modulus);
            // The member gets the value as typed; only the text shown is multiplied by
            // pressureFactor.
            write("txtYoungsModulus", i, runtime::formatNumber(modulus * main.pressureFactor, "Scientific"));
        });
    }
    for (int i : {0, 1}) {
        if (main.keepLoad)
            break;
        step([&] {
            const double poisson = numberOrZero(typedBoxNumber(t.Poissons[static_cast<std::size_t>(i)]));
            pair.member(i).aaPoissons_Ratio(poisson);
            write("txtPoissonRatio", i, runtime::numberText(poisson));
        });
    }
    for (int i : {0, 1}) {
        const auto m = static_cast<std::size_t>(i);
        step([&] { write("lblMaterial", i, t.matSourceType[m] + " " + t.matSource[m]); });
    }
    // Taken outside any step, so its errors are not numbered.
    if (t.powers)
        result.powerTable = t.powers->table();
    // Allowable bending stresses are set before the contact stresses, one member at a time; an
    // unreadable stress counts as 0.
    for (int i : {0, 1})
        step([&] { pair.member(i).SATfromAGMA(numberOrZero(stressNumber(t.SAT[static_cast<std::size_t>(i)]))); });
    for (int i : {0, 1})
        step([&] { pair.member(i).SACfromAGMA(numberOrZero(stressNumber(t.SAC[static_cast<std::size_t>(i)]))); });
    // The Km equation is shown only when the Km text does not carry the mark that carriesMark
    // looks for.
    step([&] { write("lblKmString", -1, carriesMark(t.Km) ? std::string() : t.kmEquation); });
    for (int k = 0; k < 3; ++k)
        step([&] {
            // A blank or unreadable life shows as the number 0.
            write("lblGearLife", k, runtime::numberText(numberOrZero(lifeNumber(t.life[static_cast<std::size_t>(k)]))));
        });
    return result;
}

} // namespace cindrel::agma
