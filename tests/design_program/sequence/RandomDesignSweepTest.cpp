// A fixed sample of random designs, each driven through the design sequence
// as a user's Nexts drive it: every design either stops at a step with words,
// or is rated as a pair whose teeth mesh and are whole. What a gear engineer
// holds true is worked here by hand from the typed inputs, never by asking
// the model for the quantity being checked.

#include "RandomDesigns.h"
#include "RatingStepsFixture.h"

#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "results/ResultTable.h"
#include "runtime/RuntimeError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Its own namespace: the test files may be compiled together in one unit.
namespace cindrel::sequence::design_sweep {
namespace {

using testing::agmaControl;
using testing::RatingStepsFixture;
using namespace ::random_designs;

// Faults known at the time of writing, each behind its own switch so that
// the sweep can land before their cures: set one to false only to see what
// else the sample shows.
// Helical pairs whose lowest point of single contact lies inside the
// pinion's base circle reach the analyses and fail there with an error number.
constexpr bool kCheckContactInsideTheBaseCircle = true;
// A distance a refusal offers must be one at which the pair then passes.
constexpr bool kCheckOfferedCures = true;

constexpr std::uint32_t kSeed = 70;
constexpr int kDesigns = 300;

// The design's panels, typed as a user types them, factors on the main window.
struct SweepRun : RatingStepsFixture {
    explicit SweepRun(const Design& d)
    {
        model::testing::PairInputs pair;
        pair.pinionTeeth = d.member[0].teeth;
        pair.gearTeeth = d.member[1].teeth;
        pair.normalDiametralPitch = d.normalPitch;
        pair.normalPressureAngleDegrees = d.normalAngleDegrees;
        pair.helixAngleDegrees = d.helixDegrees;
        pair.internalExternal = d.internal ? -1 : 1;
        fillFirstStepPanels(pair);
        // The main window's boxes as the design's file holds them; the
        // factors stay typed on the main window.
        for (const auto& [key, value] : designRecords(d)) {
            constexpr std::string_view window = "frmMain_";
            if (!key.starts_with(window) || key == "frmMain_chkAGMA")
                continue;
            const std::size_t mark = key.find('#');
            const std::string name = key.substr(window.size(), mark == std::string::npos ? mark : mark - window.size());
            set(name.c_str(), value, mark == std::string::npos ? -1 : std::stoi(key.substr(mark + 1)));
        }
        set("chkAGMA", "0");
        // Where a refusal of a hobbed ring puts the user.
        set("cmbFilletType", "", 1);
        start(5, designSteps());
        // Nothing kept from the fixture's pair: the steps work them out.
        navigator->JFactors = {0, 0};
    }
};

const std::array<std::string_view, 12> kStepOrder = {
    steps::StartupScreen, steps::MainInputs, steps::CenterDistance, steps::ToothThickness,
    steps::ToothProportions, steps::PinionHob, steps::GearHob, steps::AgmaOnMain,
    steps::AgmaFactors, steps::HorsepowerAndCP, steps::ScoringInputs, steps::ScoringGraphs};
int stepIndex(std::string_view step)
{
    return static_cast<int>(std::find(kStepOrder.begin(), kStepOrder.end(), step) - kStepOrder.begin());
}

struct Outcome {
    bool rated = false;
    std::string stoppedAt;
    std::vector<std::string> stopWords; // the messages of the Next that stopped
};

Outcome runThrough(SweepRun& run)
{
    Outcome outcome;
    for (int moves = 0; moves < 16; ++moves) {
        if (run.current() == steps::ScoringGraphs) {
            outcome.rated = true;
            return outcome;
        }
        const std::string step = run.current();
        const int done = run.navigator->StateCollection().Count();
        const std::size_t shown = run.messages.shown.size();
        if (step == steps::AgmaFactors)
            run.controls.click(agmaControl("cmdNext"));
        else
            run.next();
        if (run.navigator->StateCollection().Count() <= done) {
            outcome.stoppedAt = step;
            for (std::size_t m = shown; m < run.messages.shown.size(); ++m)
                outcome.stopWords.push_back(run.messages.shown[m].second);
            return outcome;
        }
    }
    outcome.stoppedAt = run.current();
    return outcome;
}

bool mentions(const std::string& text, std::string_view word)
{
    const auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != text.end();
}

bool hasErrorNumber(const std::string& text)
{
    static const std::regex errorNumber(R"(Error\s+-?[0-9]+)", std::regex::icase);
    return std::regex_search(text, errorNumber) || mentions(text, "fatal error");
}

// A stress or factor cell as a number; none for a text such as "J failed".
std::optional<double> cellNumber(const results::Cell& cell)
{
    std::string text = results::cellText(cell, [](const results::LabelRef&) { return std::string(); });
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != '\0')
        return std::nullopt;
    return value;
}

struct Violation {
    std::string invariant;
    std::string detail;
};

class Checker {
public:
    Checker(const Design& d, SweepRun& run, const Outcome& outcome)
        : d_(d), run_(run), outcome_(outcome), hand_(d)
    {
    }

    std::vector<Violation> check()
    {
        const bool insideBase = !hand_.phiO.has_value();
        const bool tipsAboveBase = hand_.tipAboveBase(0) && hand_.tipAboveBase(1);
        const bool neverMeet = !insideBase && tipsAboveBase && hand_.lengthOfAction() <= 0;

        checkMessages();
        checkSingleContact();
        if (!outcome_.rated) {
            checkStop(insideBase, neverMeet);
            return violations_;
        }
        if (insideBase)
            add("operating pressure angle in (0, 90)",
                "rated, though C = " + typed(hand_.centre) + " lies at or inside the base circles (" +
                    typed(hand_.rb[1] + hand_.sign * hand_.rb[0]) + ")");
        if (neverMeet)
            add("positive length of action", "rated with a length of action of " + typed(hand_.lengthOfAction()));
        if (insideBase || neverMeet)
            return violations_;
        checkOperatingAngle();
        const double z = hand_.lengthOfAction();
        if (!(z > 0))
            add("positive length of action", "rated with Z = " + typed(z) + " by hand");
        checkThicknesses();
        checkThicknessesFromTheTypedInputs();
        checkTopLands();
        checkHobForms();
        checkFactorsAndStresses();
        for (const auto& [number, text] : run_.messages.shown)
            if (mentions(text, "cannot calculate"))
                add("no \"cannot\" for what is then done", "told \"" + text.substr(0, 80) + "\", then rated");
        return violations_;
    }

private:
    void add(std::string invariant, const std::string& detail)
    {
        // One line per violation: a message's own line ends become " / ".
        std::string line;
        for (const char c : detail) {
            if (c != '\r' && c != '\n')
                line += c;
            else if (!line.ends_with(" / "))
                line += " / ";
        }
        violations_.push_back({std::move(invariant), std::move(line)});
    }

    bool told(int number) const
    {
        return std::any_of(run_.messages.shown.begin(), run_.messages.shown.end(),
                           [number](const auto& shown) { return shown.first == number; });
    }
    // A warning of contact on the fillet: a message naming the contact and the
    // fillet or the form, other than a J factor's failure (which names the fillet).
    bool toldOfContactOnTheFillet() const
    {
        return std::any_of(run_.messages.shown.begin(), run_.messages.shown.end(), [](const auto& shown) {
            const std::string& text = shown.second;
            return shown.first != 4113 && shown.first != 4114 && mentions(text, "contact") &&
                   (mentions(text, "fillet") || mentions(text, "form"));
        });
    }

    // The pinion's transverse lowest point of single contact at or inside its
    // base circle: the analyses have no involute to work there.
    bool contactInsideTheBaseCircle() const
    {
        if (!hand_.phiO)
            return false;
        const auto roll = hand_.lowestSingleContactRoll(d_, 0);
        return roll && *roll <= 0;
    }

    void checkMessages()
    {
        // A known fault, seen apart below while its switch is off.
        if (!kCheckContactInsideTheBaseCircle && contactInsideTheBaseCircle())
            return;
        checkRunLog();
        for (const auto& [number, text] : run_.messages.shown)
            if (hasErrorNumber(text))
                add("no error number in any message", text.substr(0, 160));
        for (const auto& box : run_.shell.boxes)
            add("no error number in any message", "a \"" + box.title + "\" box: " + box.text.substr(0, 120));
        for (const auto& text : run_.shell.messages)
            if (hasErrorNumber(text))
                add("no error number in any message", text.substr(0, 160));
    }

    void checkRunLog()
    {
        const auto onScreen = [&](const std::string& description) {
            return std::any_of(run_.messages.shown.begin(), run_.messages.shown.end(),
                               [&](const auto& shown) { return shown.second.find(description) != std::string::npos; });
        };
        for (const auto& error : run_.shell.errors)
            if (!onScreen(error.description))
                add("no error told in the run log alone",
                    error.module + "." + error.routine + " error " + error.number + ": " + error.description);
        for (const auto& error : run_.runLog.errors)
            if (!onScreen(error.description))
                add("no error told in the run log alone",
                    error.module + "." + error.routine + " error " + error.errorNumber + ": " + error.description);
    }

    void checkStop(bool insideBase, bool neverMeet)
    {
        if (outcome_.stopWords.empty())
            add("a stop says why", "stopped at \"" + outcome_.stoppedAt + "\" without a message");
        if (insideBase && stepIndex(outcome_.stoppedAt) > stepIndex(steps::CenterDistance))
            add("a centre distance inside the base circles is refused",
                "passed Center Distance, stopped at \"" + outcome_.stoppedAt + "\"");
        if (neverMeet && stepIndex(outcome_.stoppedAt) > stepIndex(steps::ToothProportions))
            add("teeth that never meet stop at Tooth Proportions",
                "Z = " + typed(hand_.lengthOfAction()) + ", stopped only at \"" + outcome_.stoppedAt + "\"");
    }

    // Calls a getter of the rated pair; one that cannot answer is a violation.
    template <typename Get>
    std::optional<double> read(const std::string& what, Get&& get)
    {
        try {
            const double value = get();
            if (std::isfinite(value))
                return value;
            add("a rated pair's values exist", what + " is " + typed(value));
        } catch (const std::exception& error) {
            add("a rated pair's values exist", what + " raised \"" + error.what() + "\"");
        }
        return std::nullopt;
    }

    void checkOperatingAngle()
    {
        const double phiO = *hand_.phiO;
        if (!(phiO > 0 && phiO < kPi / 2))
            add("operating pressure angle in (0, 90)", "phi_o " + typed(deg(phiO)) + " by hand");
        if (const auto model = read("Phi_o", [&] { return run_.Oset.Phi_o(); }))
            if (std::abs(*model - phiO) > 1e-9)
                add("operating pressure angle from cos phi_o = (Rb2 +- Rb1) / C",
                    "rated at " + typed(deg(*model)) + " deg, by hand " + typed(deg(phiO)));
    }

    void checkThicknesses()
    {
        const model::T_Set& Oset = run_.Oset;
        const double cosPsiO = std::cos(hand_.psiO);
        const double cosPsi = std::cos(hand_.psi);
        std::array<std::array<double, 2>, 2> operatingThickness{};
        for (int i : {0, 1}) {
            const model::T_Gear& member = Oset.member(i);
            const auto k = static_cast<std::size_t>(i);
            const int teeth = d_.member[k].teeth;
            const double pitchS = hand_.circularPitch(teeth, hand_.rp[k]);
            const double pitchO = hand_.circularPitch(teeth, hand_.rpO[k]);
            const std::string name = i == 0 ? "pinion" : "gear";
            for (int limit : {0, 1}) {
                const std::string at = name + (limit == 0 ? " Min" : " Max");
                const auto within = [&](const char* what, std::optional<double> t, double pitch) {
                    if (t && !(*t > 0 && *t < pitch))
                        add("thickness positive and below the circular pitch",
                            at + " " + what + " " + typed(*t) + ", pitch " + typed(pitch));
                };
                const auto tO = read(at + " TTK_o", [&] { return member.TTK_o(1, limit); });
                const auto tS = read(at + " TTK_s", [&] { return member.TTK_s(limit); });
                const auto tOn = read(at + " TTK_on", [&] { return member.TTK_on(limit); });
                const auto tSn = read(at + " TTK_sn", [&] { return member.TTK_sn(limit); });
                within("transverse at the operating circle", tO, pitchO);
                within("normal at the operating circle", tOn, pitchO * cosPsiO);
                within("transverse at the standard circle", tS, pitchS);
                within("normal at the standard circle", tSn, pitchS * cosPsi);
                if (!tO)
                    continue;
                operatingThickness[k][static_cast<std::size_t>(limit)] = *tO;
                const double carried = hand_.carried(i, *tO, hand_.rpO[k], hand_.rp[k]);
                if (tS && std::abs(*tS - carried) > 1e-9 * (1 + pitchS))
                    add("the standard thickness is the operating one along the involute",
                        at + " TTK_s " + typed(*tS) + ", by hand " + typed(carried));
                if (tSn && tS && std::abs(*tSn - *tS * cosPsi) > 1e-9)
                    add("normal = transverse x cos psi at the standard circle",
                        at + " TTK_sn " + typed(*tSn) + ", TTK_s x cos psi " + typed(*tS * cosPsi));
                if (tOn && std::abs(*tOn - *tO * cosPsiO) > 1e-9)
                    add("normal = transverse x cos psi_o at the operating circle",
                        at + " TTK_on " + typed(*tOn) + ", TTK_o x cos psi_o " + typed(*tO * cosPsiO));
            }
        }
        // The largest backlash comes with the thinnest teeth.
        const double pitchO = hand_.circularPitch(d_.member[0].teeth, hand_.rpO[0]);
        for (int limit : {0, 1}) {
            const std::size_t thickness = limit == 1 ? 0 : 1;
            const double transverse = pitchO - operatingThickness[0][thickness] - operatingThickness[1][thickness];
            const std::string at = limit == 0 ? "Min" : "Max";
            const auto bT = read("transverse backlash", [&] { return Oset.BackLash(0, 1, limit); });
            const auto bN = read("normal backlash", [&] { return Oset.BackLash(0, 0, limit); });
            if (bT && std::abs(*bT - transverse) > 1e-9)
                add("transverse backlash is the pitch less both thicknesses",
                    at + " " + typed(*bT) + ", by hand " + typed(transverse));
            if (bN && std::abs(*bN - transverse * cosPsiO) > 1e-9)
                add("normal = transverse x cos psi_o at the operating circle",
                    at + " normal backlash " + typed(*bN) + ", transverse x cos psi_o " +
                        typed(transverse * cosPsiO));
        }
    }

    // Each limit's thickness at the operating circle, worked from the boxes the
    // member's method reads: a thickness typed at either circle and in either
    // plane, a percentage, a rack shift, pins or a span.
    void checkThicknessesFromTheTypedInputs()
    {
        for (int i : {0, 1}) {
            const auto k = static_cast<std::size_t>(i);
            const Member& m = d_.member[k];
            const double pitchO = hand_.circularPitch(m.teeth, hand_.rpO[k]);
            for (int limit : {0, 1}) {
                const std::string at = std::string(i == 0 ? "pinion" : "gear") + (limit == 0 ? " Min" : " Max");
                const auto byHand = operatingThickness(d_, hand_, i, limit);
                const auto model = read(at + " TTK_o", [&] { return run_.Oset.member(i).TTK_o(1, limit); });
                if (!byHand || !model)
                    continue;
                if (std::abs(*model - *byHand) > 1e-8 * (1 + pitchO))
                    add("the operating thickness is the one typed, by its method",
                        at + " " + methodName(m.thicknessMode) + ": TTK_o " + typed(*model) + ", by hand " +
                            typed(*byHand));
            }
        }
    }

    // Past Tooth Proportions the pinion's lowest point of single contact lies
    // on its involute, or the user is told where it has none.
    void checkSingleContact()
    {
        if (!kCheckContactInsideTheBaseCircle || !contactInsideTheBaseCircle())
            return;
        if (!outcome_.rated && stepIndex(outcome_.stoppedAt) <= stepIndex(steps::ToothProportions))
            return;
        const bool told = std::any_of(run_.messages.shown.begin(), run_.messages.shown.end(), [](const auto& shown) {
            return mentions(shown.second, "single") && mentions(shown.second, "contact") &&
                   (mentions(shown.second, "involute") || mentions(shown.second, "base circle"));
        });
        if (!told)
            add("single contact inside the pinion's base circle is refused at Tooth Proportions",
                "lowest point of single contact " + typed(*hand_.lowestSingleContactRoll(d_, 0)) +
                    " in from the base circle along the line of action, by hand; " +
                    (outcome_.rated ? "rated" : "stopped at \"" + outcome_.stoppedAt + "\"") + " untold");
    }

    // The thinnest tooth carried to its tip: at or below zero the flanks have
    // crossed, and that must be told.
    void checkTopLands()
    {
        for (int i : {0, 1}) {
            const auto k = static_cast<std::size_t>(i);
            const auto tO = read("TTK_o Min", [&] { return run_.Oset.member(i).TTK_o(1, 0); });
            if (!tO)
                continue;
            const double tip = hand_.rp[k] + hand_.outward(i) * d_.member[k].addendumFactor / d_.normalPitch;
            if (tip <= hand_.rb[k])
                continue;
            const double land = hand_.carried(i, *tO, hand_.rpO[k], tip);
            if (land > 0)
                continue;
            if (!told(i == 0 ? 4115 : 4116))
                add("a top land of zero or less is told",
                    std::string(i == 0 ? "pinion" : "gear") + " top land " + typed(land) + " by hand, rated untold");
        }
    }

    // At the thickest tooth the hob is fed in least and its form stands highest.
    void checkHobForms()
    {
        for (int i : {0, 1}) {
            const auto k = static_cast<std::size_t>(i);
            const Member& m = d_.member[k];
            const auto lowest = hand_.lowestContactRoll(i);
            if (!m.hobbed || !lowest || *lowest <= 0)
                continue;
            const auto tO = read("TTK_o Max", [&] { return run_.Oset.member(i).TTK_o(1, 1); });
            if (!tO)
                continue;
            const double normalThickness = hand_.carried(i, *tO, hand_.rpO[k], hand_.rp[k]) * std::cos(hand_.psi);
            const double formRoll = hobFormRoll(hand_, i, m, d_.normalPitch, normalThickness);
            // An undercut member's form is where the trochoid meets the involute: not worked here.
            if (formRoll <= 0 || formRoll <= *lowest)
                continue;
            if (!toldOfContactOnTheFillet())
                add("the hob's form short of the mate's lowest contact, or told",
                    std::string(i == 0 ? "pinion" : "gear") + " form radius " +
                        typed(std::hypot(formRoll, hand_.rb[k])) + ", lowest contact " +
                        typed(std::hypot(*lowest, hand_.rb[k])) + " by hand, untold");
        }
    }

    void checkFactorsAndStresses()
    {
        const T_StateNavigator& navigator = *run_.navigator;
        // A factor that fails is told (4112 to 4114) and its stress marked
        // failed in the load table; the rest of the pair is still rated.
        const auto excused = [&](int message) { return told(message); };
        if (!(std::isfinite(navigator.IFactor) && navigator.IFactor > 0) && !excused(4112))
            add("I, J and stresses positive and finite", "I " + typed(navigator.IFactor));
        for (int i : {0, 1})
            if (!(std::isfinite(navigator.JFactors[static_cast<std::size_t>(i)]) &&
                  navigator.JFactors[static_cast<std::size_t>(i)] > 0) &&
                !excused(4113 + i))
                add("I, J and stresses positive and finite",
                    std::string(i == 0 ? "pinion" : "gear") + " J " + typed(navigator.JFactors[static_cast<std::size_t>(i)]));
        const auto& table = run_.navigator->state(steps::HorsepowerAndCP).StateString;
        if (!table) {
            add("I, J and stresses positive and finite", "no load table");
            return;
        }
        int stresses = 0;
        for (int row = 0; row < table->rowCount(); ++row) {
            const std::string key = results::cellText(table->at(row, results::ResultRow::Key),
                                                      [](const results::LabelRef&) { return std::string(); });
            if (key != "Sb" && key != "SCLPS" && key != "SHelical")
                continue;
            for (int column : {results::ResultRow::PinionValue, results::ResultRow::GearValue}) {
                ++stresses;
                const std::optional<double> value = cellNumber(table->at(row, column));
                const int toldOfFailure = key != "Sb" ? 4112 : column == results::ResultRow::PinionValue ? 4113 : 4114;
                if ((!value || !(*value > 0)) && !excused(toldOfFailure))
                    add("I, J and stresses positive and finite",
                        key + " shows \"" +
                            results::cellText(table->at(row, column),
                                              [](const results::LabelRef&) { return std::string(); }) +
                            "\"");
            }
        }
        if (stresses != 4)
            add("I, J and stresses positive and finite", "the load table shows " + std::to_string(stresses) + " stresses");
    }

    const Design& d_;
    SweepRun& run_;
    const Outcome& outcome_;
    Hand hand_;
    std::vector<Violation> violations_;
};

Design spur(int pinionTeeth, int gearTeeth, double pitch, double angle)
{
    Design d;
    d.member[0].teeth = pinionTeeth;
    d.member[1].teeth = gearTeeth;
    d.normalPitch = pitch;
    d.normalAngleDegrees = angle;
    return d;
}

// The sweep's own geometry against numbers worked by hand elsewhere.
TEST(RandomDesignSweep, TheHandGeometryGivesThePublishedNumbers)
{
    // 20/40, Pd 8, 20 degrees: base radii 1.1746 + 2.3492; at 3.80 in phi_o 21.978 degrees.
    Design d = spur(20, 40, 8, 20);
    d.centreMode = 1;
    d.centreTyped = 3.8;
    const Hand atDistance(d);
    EXPECT_NEAR(atDistance.rb[0] + atDistance.rb[1], 3.5238, 5e-5);
    EXPECT_NEAR(deg(*atDistance.phiO), 21.978, 5e-4);
    d.centreTyped = 3.5;
    EXPECT_FALSE(Hand(d).phiO.has_value()) << "inside the base circles";

    // 24/48, Pn 8, 20 degrees, 30 degree helix at 5.25 in: psi_o 30.256 degrees.
    Design helical = spur(24, 48, 8, 20);
    helical.helixDegrees = 30;
    helical.centreMode = 1;
    helical.centreTyped = 5.25;
    EXPECT_NEAR(deg(Hand(helical).psiO), 30.256, 5e-4);

    // 7/40, Pd 10, 20 degrees: the pinion of addendum 1.6 / Pd and thickness
    // 0.20076 in is pointed, its top land -0.0138 in.
    const Hand pointed(spur(7, 40, 10, 20));
    EXPECT_NEAR(pointed.carried(0, 0.20076, pointed.rp[0], pointed.rp[0] + 0.16), -0.0138, 5e-5);

    // 20 teeth, Pd 8, hob addendum 1.1 / Pd and full edge radius 0.5499 / Pd,
    // rack shift -0.0042 in: form radius 1.1836 in.
    const Hand hobbed(spur(20, 40, 8, 20));
    Member m;
    m.hobAddendum = 1.1;
    m.hobEdgeRadius = 0.5499;
    const double thinned = kPi / 16 + 2 * -0.0042 * std::tan(rad(20));
    EXPECT_NEAR(std::hypot(hobFormRoll(hobbed, 0, m, 8, thinned), hobbed.rb[0]), 1.1836, 5e-5);
    // A standard hob on 10 and on 7 teeth at Pd 10, no shift: undercut.
    const Member standardHob;
    for (int teeth : {10, 7}) {
        const Hand small(spur(teeth, 40, 10, 20));
        EXPECT_LT(hobFormRoll(small, 0, standardHob, 10, kPi / 20), 0) << teeth;
    }
    EXPECT_FALSE(undercutFormRadius(hobbed, 0, m, 8, thinned)) << "not undercut";
    // 8/40, Pd 10, 14.5 degrees, the standard hob, the pinion 0.004 in thinner
    // than half the pitch: the involute begins at radius 0.4004 in (a
    // separate scan of the round's path), above the base circle's 0.3873 in.
    const Hand eight(spur(8, 40, 10, 14.5));
    Member eightTeeth;
    eightTeeth.teeth = 8;
    const auto form = undercutFormRadius(eight, 0, eightTeeth, 10, kPi / 20 - 0.004);
    ASSERT_TRUE(form.has_value());
    EXPECT_NEAR(*form, 0.4004, 5e-5);
}

// Pins and spans against a separate calculation (Newton on inv phi_c, and
// the span as m cos phi_n ((k - 1/2) pi + N inv phi_t)), both ways.
TEST(RandomDesignSweep, PinsAndSpansGiveTheThicknessTheyMeasure)
{
    const struct {
        int pinion, gear;
        bool internal;
        int member;
        double helix, pin, measurement;
    } pins[] = {
        {20, 40, false, 0, 0, 0.216, 2.798752},  // 22.3900 over 1.728 pins at 1 DP
        {21, 40, false, 0, 0, 0.216, 2.916515},  // an odd count: the chord cos(90/21)
        {20, 60, true, 1, 0, 0.192, 7.285846},   // between the pins of a ring
    };
    for (const auto& c : pins) {
        Design d = spur(c.pinion, c.gear, 8, 20);
        d.internal = c.internal;
        d.helixDegrees = c.helix;
        const Hand hand(d);
        const int teeth = c.member == 0 ? c.pinion : c.gear;
        SCOPED_TRACE(teeth);
        EXPECT_NEAR(pinsFromThickness(hand, c.member, teeth, kPi / 16, c.pin), c.measurement, 1e-6);
        EXPECT_NEAR(*thicknessFromPins(hand, c.member, teeth, c.measurement, c.pin), kPi / 16, 1e-6);
    }
    // 8/40, Pd 10, 14.5 degrees, pin 0.1728 in over 1.0271 in: touching at 0.3985 in.
    Design eight = spur(8, 40, 10, 14.5);
    const Hand small(eight);
    EXPECT_NEAR(std::hypot(pinContactRoll(small, 0, 8, 1.0271, 0.1728), small.rb[0]), 0.3985, 5e-5);

    // Over 3 of 20 teeth at Pd 8, and over 4 of 24 at Pn 8 and a 30 degree
    // helix, each at the standard thickness.
    const Hand spurPair(spur(20, 40, 8, 20));
    EXPECT_NEAR(spanFromThickness(spurPair, 0, 8, rad(20), 3, kPi / 16), 0.957555, 1e-6);
    Design helical = spur(24, 48, 8, 20);
    helical.helixDegrees = 30;
    const Hand helix(helical);
    const double transverse = kPi / 16 / std::cos(rad(30));
    EXPECT_NEAR(spanFromThickness(helix, 0, 8, rad(20), 4, transverse), 1.354743, 1e-6);
    EXPECT_NEAR(thicknessFromSpan(helix, 0, 8, rad(20), 4, 1.354743), transverse, 1e-6);
}

// The centre distance a refusal offers, in the way the design typed its
// distance (a deviation where it typed one); none when nothing is offered.
std::optional<double> offeredDistance(const Outcome& outcome, int centreMode)
{
    static const std::regex distance(R"((?:accepted(?:, to four decimals,)? is|at which they meet is) (-?[0-9,]*\.?[0-9]+) in)");
    static const std::regex deviation(R"(a deviation of (-?[0-9,]*\.?[0-9]+) in)");
    for (const std::string& words : outcome.stopWords) {
        std::smatch found;
        if (!std::regex_search(words, found, centreMode == 2 ? deviation : distance))
            continue;
        std::string number = found[1].str();
        number.erase(std::remove(number.begin(), number.end(), ','), number.end());
        return std::strtod(number.c_str(), nullptr);
    }
    return std::nullopt;
}

// The offer typed back: the pair then passes every step that judges its
// distance, with a contact ratio from 1 to 2.
std::vector<Violation> checkOfferedCure(const Design& design, const Outcome& refused)
{
    std::vector<Violation> violations;
    if (!kCheckOfferedCures || design.centreMode == 0 || refused.rated)
        return violations;
    const std::optional<double> offer = offeredDistance(refused, design.centreMode);
    if (!offer)
        return violations;
    Design cured = design;
    cured.centreTyped = *offer;
    SweepRun run(cured);
    const Outcome outcome = runThrough(run);
    const Hand hand(cured);
    const std::string typedBack = "typed back " + typed(*offer) + " (refused at \"" + refused.stoppedAt + "\")";
    const auto stoppedFor = [&](std::string_view word) {
        return std::any_of(outcome.stopWords.begin(), outcome.stopWords.end(),
                           [word](const std::string& words) { return mentions(words, word); });
    };
    if (!outcome.rated && (outcome.stoppedAt == steps::CenterDistance ||
                           (outcome.stoppedAt == steps::ToothProportions &&
                            (stoppedFor("contact ratio") || stoppedFor("do not meet") || stoppedFor("center distance")))))
        violations.push_back({"an offered distance is then accepted",
                              typedBack + ", then refused at \"" + outcome.stoppedAt + "\": " +
                                  (outcome.stopWords.empty() ? "" : outcome.stopWords.front().substr(0, 160))});
    else if (outcome.rated && hand.phiO && !(hand.contactRatio(cured) >= 1 && hand.contactRatio(cured) <= 2))
        violations.push_back({"an offered distance is then accepted",
                              typedBack + ", then rated with a contact ratio of " + typed(hand.contactRatio(cured)) +
                                  " by hand"});
    return violations;
}

TEST(RandomDesignSweep, EveryDesignStopsWithWordsOrMeshesWithWholeTeeth)
{
    Draw draw(kSeed);
    std::map<std::string, std::pair<int, std::string>> tally; // invariant -> designs, first design
    int rated = 0;
    for (int index = 0; index < kDesigns; ++index) {
        const Design design = drawDesign(draw, kSeed, index);
        SweepRun run(design);
        const Outcome outcome = runThrough(run);
        rated += outcome.rated ? 1 : 0;
        std::vector<Violation> violations = Checker(design, run, outcome).check();
        for (Violation& v : checkOfferedCure(design, outcome))
            violations.push_back(std::move(v));
        std::map<std::string, bool> counted;
        for (const Violation& v : violations) {
            ADD_FAILURE() << design.describe() << ": " << v.invariant << ": " << v.detail;
            if (counted[v.invariant])
                continue;
            counted[v.invariant] = true;
            auto& [count, first] = tally[v.invariant];
            if (count++ == 0)
                first = design.describe();
        }
    }
    for (const auto& [invariant, seen] : tally)
        ADD_FAILURE() << invariant << ": " << seen.first << " designs, the first " << seen.second;
    // Most of the sample must reach the rating, to test what it holds.
    EXPECT_GT(rated, kDesigns * 2 / 3) << "designs rated";
}

} // namespace
} // namespace cindrel::sequence::design_sweep
