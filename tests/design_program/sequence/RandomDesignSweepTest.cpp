// A fixed sample of random designs, each driven through the design sequence
// as a user's Nexts drive it: every design either stops at a step with words,
// or is rated as a pair whose teeth mesh and are whole. What a gear engineer
// holds true is worked here by hand from the typed inputs, never by asking
// the model for the quantity being checked.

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


constexpr std::uint32_t kSeed = 70;
constexpr int kDesigns = 300;

constexpr double kPi = 3.14159265358979323846;
double deg(double radians) { return radians * 180 / kPi; }
double rad(double degrees) { return degrees * kPi / 180; }
double inv(double angle) { return std::tan(angle) - angle; }

// A typed number as the box holds it: what the hand checks take too.
std::string typed(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}
double asTyped(double value) { return std::strtod(typed(value).c_str(), nullptr); }

// The mt19937 sequence is fixed by the standard; the distributions are not,
// so the draws are made here.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine_(seed) {}
    double uniform(double low, double high) { return low + (high - low) * (engine_() / 4294967296.0); }
    int whole(int low, int high) { return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1)); }
    bool chance(double p) { return uniform(0, 1) < p; }
    template <typename T, std::size_t N>
    T pick(const std::array<T, N>& from)
    {
        return from[static_cast<std::size_t>(whole(0, static_cast<int>(N) - 1))];
    }

private:
    std::mt19937 engine_;
};

// Tooth thickness methods, as the panel's mode label holds them.
constexpr int kPercentage = 0;
constexpr int kActual = 1;
constexpr int kAddendumModification = 4;

struct Member {
    int teeth = 20;
    double face = 1;
    int thicknessMode = kActual;
    // kActual: circular, in the plane and at the circle chosen.
    bool normal = false;
    bool operating = true;
    double minThickness = 0, maxThickness = 0;
    double percentage = 50;
    double addendumModification = 0;
    double addendumFactor = 1;
    double wholeDepthFactor = 2.25;
    double edgeBreak = 0;
    bool hobbed = false;
    // Per unit of normal diametral pitch.
    double hobAddendum = 1.25, hobEdgeRadius = 0.3, hobThickness = kPi / 2;
};

struct Design {
    int index = 0;
    std::array<Member, 2> member;
    bool internal = false;
    double normalPitch = 10;
    double normalAngleDegrees = 20;
    double helixDegrees = 0;
    int centreMode = 0; // 0 standard, 1 actual, 2 deviation
    double centreTyped = 0;
    double minBacklash = 0, maxBacklash = 0;

    std::string describe() const
    {
        std::ostringstream out;
        out << "design #" << index << " (" << member[0].teeth << "/" << member[1].teeth
            << (internal ? " internal" : " external") << ", Pd_n " << normalPitch << ", phi_n "
            << normalAngleDegrees << ", psi " << helixDegrees << ", centre "
            << (centreMode == 0 ? "standard" : centreMode == 1 ? "actual " + typed(centreTyped)
                                                                : "deviation " + typed(centreTyped));
        if (member[0].face > 1e6)
            out << ", face " << typed(member[0].face);
        for (int i : {0, 1}) {
            const Member& m = member[static_cast<std::size_t>(i)];
            out << (i == 0 ? "; pinion " : "; gear ") << "addF " << m.addendumFactor << " WDF " << m.wholeDepthFactor;
            if (m.edgeBreak != 0)
                out << " EB " << m.edgeBreak;
            if (m.thicknessMode == kActual)
                out << " thickness " << typed(m.minThickness) << "/" << typed(m.maxThickness)
                    << (m.normal ? " normal" : " transverse") << (m.operating ? " operating" : " standard");
            else if (m.thicknessMode == kPercentage)
                out << " " << m.percentage << "%";
            else
                out << " x " << m.addendumModification;
            if (m.hobbed)
                out << " hob " << m.hobAddendum << "/" << m.hobEdgeRadius;
        }
        if (maxBacklash != 0)
            out << "; backlash " << typed(minBacklash) << "/" << typed(maxBacklash);
        out << ")";
        return out.str();
    }
};

// The pair's geometry worked by hand from the typed inputs.
struct Hand {
    double pd = 0, phiT = 0, phiN = 0, psi = 0;
    std::array<double, 2> rp{}, rb{}, tip{};
    double standardCentre = 0, centre = 0;
    // cos(phi_o) = (Rb2 +- Rb1) / C; none at or inside the base circles.
    std::optional<double> phiO;
    std::array<double, 2> rpO{};
    double psiO = 0;
    int sign = 1; // +1 external, -1 ring

    explicit Hand(const Design& d)
    {
        sign = d.internal ? -1 : 1;
        psi = rad(d.helixDegrees);
        phiN = rad(d.normalAngleDegrees);
        pd = d.normalPitch * std::cos(psi);
        phiT = std::atan(std::tan(phiN) / std::cos(psi));
        for (int i : {0, 1}) {
            const Member& m = d.member[static_cast<std::size_t>(i)];
            const auto k = static_cast<std::size_t>(i);
            rp[k] = m.teeth / (2 * pd);
            rb[k] = rp[k] * std::cos(phiT);
            // A ring's tips point inward; the edge break takes off the tip.
            const int outward = i == 1 ? sign : 1;
            tip[k] = rp[k] + outward * (m.addendumFactor / d.normalPitch - m.edgeBreak);
        }
        standardCentre = rp[1] + sign * rp[0];
        centre = d.centreMode == 0 ? standardCentre
                 : d.centreMode == 1 ? d.centreTyped
                                     : standardCentre + d.centreTyped;
        const double cosPhiO = (rb[1] + sign * rb[0]) / centre;
        if (cosPhiO > 0 && cosPhiO < 1)
            phiO = std::acos(cosPhiO);
        for (int i : {0, 1})
            rpO[static_cast<std::size_t>(i)] = rp[static_cast<std::size_t>(i)] * centre / standardCentre;
        psiO = std::atan(std::tan(psi) * centre / standardCentre);
    }
    int outward(int i) const { return i == 1 ? sign : 1; }
    bool tipAboveBase(int i) const
    {
        const auto k = static_cast<std::size_t>(i);
        // A ring's tips too: its involutes start at its base circle.
        return tip[k] > rb[k];
    }
    double tipRoll(int i) const
    {
        const auto k = static_cast<std::size_t>(i);
        return std::sqrt(tip[k] * tip[k] - rb[k] * rb[k]);
    }
    double betweenTangentPoints() const { return centre * std::sin(*phiO); }
    // Along the line of action, from the tip of one to the tip of the other.
    double lengthOfAction() const
    {
        if (sign == 1)
            return tipRoll(0) + tipRoll(1) - betweenTangentPoints();
        return tipRoll(0) - tipRoll(1) + betweenTangentPoints();
    }
    // The roll length at which the mate's tip first touches member i; zero or
    // less is contact at or below its base circle. A ring's own lowest
    // contact lies toward its root, where nothing reaches below its base.
    std::optional<double> lowestContactRoll(int i) const
    {
        if (sign == 1)
            return betweenTangentPoints() - tipRoll(1 - i);
        if (i == 0)
            return tipRoll(1) - betweenTangentPoints();
        return std::nullopt;
    }
    double circularPitch(int teeth, double radius) const { return 2 * kPi * radius / teeth; }
    // A transverse thickness at radius `from` carried along member i's involute to radius `to`.
    double carried(int i, double thickness, double from, double to) const
    {
        const auto k = static_cast<std::size_t>(i);
        const double s = outward(i);
        return 2 * to * (thickness / (2 * from) + s * (inv(std::acos(rb[k] / from)) - inv(std::acos(rb[k] / to))));
    }
};

// The hob's straight flank ends at a - rho (1 - sin phi_n) below its
// reference line, which stands x from the pitch line (x from the member's
// normal thickness at the standard circle): the form on the line of action
// lies Rp sin phi - (a - h - x) / sin phi from the base tangent point, in the
// transverse plane. Zero or less: the member is undercut.
double hobFormRoll(const Hand& hand, int i, const Member& m, double normalPitch, double normalThickness)
{
    const double shift =
        (normalThickness - (kPi / normalPitch - m.hobThickness / normalPitch)) / (2 * std::tan(hand.phiN));
    const double edgeTangent = m.hobEdgeRadius / normalPitch * (1 - std::sin(hand.phiN));
    const double belowPitch = m.hobAddendum / normalPitch - edgeTangent - shift;
    return hand.rp[static_cast<std::size_t>(i)] * std::sin(hand.phiT) - belowPitch / std::sin(hand.phiT);
}

Design drawDesign(Draw& draw, int index)
{
    Design d;
    d.index = index;
    d.internal = draw.chance(0.3);
    d.normalPitch = draw.pick(std::array<double, 9>{2, 4, 5, 6, 8, 10, 12, 16, 24});
    d.normalAngleDegrees = draw.pick(std::array<double, 7>{14.5, 16, 17.5, 20, 22.5, 25, 27.5});
    d.helixDegrees = draw.chance(0.5) ? asTyped(draw.uniform(8, 35)) : 0;
    Member& pinion = d.member[0];
    Member& gear = d.member[1];
    pinion.teeth = draw.chance(0.15) ? draw.whole(7, 12) : draw.whole(13, 45);
    gear.teeth = d.internal ? pinion.teeth + draw.whole(4, 100) : pinion.teeth + draw.whole(0, 90);
    const double face = asTyped(draw.uniform(6, 14) / d.normalPitch);
    pinion.face = face;
    gear.face = face;

    const Hand standard(d);
    d.centreMode = draw.whole(0, 4) / 2; // 0, 1 or 2, the last the rarest
    const double spread = draw.chance(0.85) ? 1 + draw.uniform(-0.06, 0.06) : draw.uniform(0.85, 1.2);
    if (d.centreMode == 1)
        d.centreTyped = asTyped(spread * standard.standardCentre);
    else if (d.centreMode == 2)
        d.centreTyped = asTyped((spread - 1) * standard.standardCentre);

    const double pitchScale = 10 / d.normalPitch;
    d.minBacklash = asTyped(draw.uniform(0, 0.003) * pitchScale);
    d.maxBacklash = asTyped(d.minBacklash + draw.uniform(0, 0.004) * pitchScale);
    const Hand hand(d);
    for (Member& m : d.member)
        m.addendumFactor = asTyped(draw.chance(0.1) ? draw.uniform(1.25, 1.7) : draw.uniform(0.8, 1.25));
    for (int i : {0, 1}) {
        Member& m = d.member[static_cast<std::size_t>(i)];
        // Room below the mate's tip at the standard distance.
        m.wholeDepthFactor =
            asTyped(m.addendumFactor + d.member[static_cast<std::size_t>(1 - i)].addendumFactor + draw.uniform(0.15, 0.45));
        m.edgeBreak = draw.chance(0.5) ? 0 : asTyped(draw.uniform(0, 0.015) * pitchScale);
        const int mode = draw.whole(0, 5);
        m.thicknessMode = mode <= 2 ? kActual : mode <= 4 ? kPercentage : kAddendumModification;
        m.normal = d.helixDegrees != 0 && draw.chance(0.5);
        m.operating = draw.chance(0.5);
        // A share of the circular pitch at the circle and in the plane typed,
        // now and then past half of it.
        const double radius = m.operating ? hand.rpO[static_cast<std::size_t>(i)] : hand.rp[static_cast<std::size_t>(i)];
        const double helix = m.operating ? hand.psiO : hand.psi;
        const double pitch = hand.circularPitch(m.teeth, radius) * (m.normal ? std::cos(helix) : 1);
        const double share = draw.chance(0.1) ? draw.uniform(0.5, 0.62) : draw.uniform(0.42, 0.5);
        m.maxThickness = asTyped(share * pitch);
        m.minThickness = asTyped(m.maxThickness - draw.uniform(0, 0.02) * pitch);
        // The two shares of the pitch less the backlash make it whole.
        m.percentage = i == 0 ? asTyped(draw.uniform(40, 60)) : asTyped(100 - d.member[0].percentage);
        m.addendumModification = asTyped(draw.uniform(-0.4, 0.6));
        m.hobbed = draw.chance(i == 1 && d.internal ? 0.05 : 0.4);
        m.hobAddendum = asTyped(draw.uniform(1.15, 1.45));
        // Up to the full round the hob's tip leaves room for.
        const double phi = rad(d.normalAngleDegrees);
        const double fullRound =
            (m.hobThickness / 2 - m.hobAddendum * std::tan(phi)) * std::cos(phi) / (1 - std::sin(phi));
        m.hobEdgeRadius = asTyped(draw.uniform(0.25, 0.99) * fullRound);
    }
    // Now and then a value past what its box takes: a 3-tooth pinion, 0.0001
    // or 89.9 degrees, a face of 1e308.
    if (draw.chance(0.03)) {
        switch (draw.whole(0, 3)) {
        case 0:
            pinion.teeth = 3;
            break;
        case 1:
            d.normalAngleDegrees = 0.0001;
            break;
        case 2:
            d.normalAngleDegrees = 89.9;
            break;
        default:
            pinion.face = 1e308;
        }
    }
    return d;
}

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
        for (int i : {0, 1}) {
            const Member& m = d.member[static_cast<std::size_t>(i)];
            set("txtFaceWidth", typed(m.face), i);
        }
        set("lblOCDHowInput", std::to_string(d.centreMode));
        set("txtOCD", d.centreMode == 0 ? "" : typed(d.centreTyped));
        set("txtMinBL", typed(d.minBacklash));
        set("txtMaxBL", typed(d.maxBacklash));
        for (int i : {0, 1}) {
            const Member& m = d.member[static_cast<std::size_t>(i)];
            set("lblTThkHowInput", std::to_string(m.thicknessMode), i);
            set("txtMinTThk", typed(m.minThickness), i);
            set("txtMaxTThk", typed(m.maxThickness), i);
            set("chkCircularTThk", "1", i);
            set("chkTThkTransverse", m.normal ? "0" : "1", i);
            set("chkTThkOperating", m.operating ? "1" : "0", i);
            set("txtTThkPercentage", typed(m.percentage), i);
            set("txtAddendumMod", typed(m.addendumModification), i);
            set("txtMinEdgeBreak", typed(m.edgeBreak), i);
            set("txtMaxEdgeBreak", typed(m.edgeBreak), i);
            set("lblODHowInput", "0", i);
            set("txtODDim", typed(m.addendumFactor), i);
            set("TxtAddTol", "0", i);
            set("lblWholeDepthHowInput", "0", i);
            set("txtWholeDepth", typed(m.wholeDepthFactor), i);
            set("lblFilletType", m.hobbed ? "1" : "0", i);
            set("lblHobNormalVsActual", "0", i);
            set("txtHobAddendum", typed(m.hobAddendum), i);
            set("txtHobEdgeRad", typed(m.hobEdgeRadius), i);
            set("txtHobTThk", typed(m.hobThickness), i);
            set("txtHobProtuberance", "0", i);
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

    void checkMessages()
    {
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
}

TEST(RandomDesignSweep, EveryDesignStopsWithWordsOrMeshesWithWholeTeeth)
{
    Draw draw(kSeed);
    std::map<std::string, std::pair<int, std::string>> tally; // invariant -> designs, first design
    int rated = 0;
    for (int index = 0; index < kDesigns; ++index) {
        const Design design = drawDesign(draw, index);
        SweepRun run(design);
        const Outcome outcome = runThrough(run);
        rated += outcome.rated ? 1 : 0;
        const std::vector<Violation> violations = Checker(design, run, outcome).check();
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
    // The sample must reach the rating often enough to test what it holds.
    EXPECT_GT(rated, kDesigns / 4) << "designs rated";
}

} // namespace
} // namespace cindrel::sequence::design_sweep
