#pragma once

#include "model/T_StressVars.h"

#include "runtime/RuntimeError.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cindrel::model {

class ModelShell;
class T_Hob;
class T_Set;

// One member of the gear pair: the pinion (index 0) or the gear (index 1).
// It stores its own inputs and computes everything else on demand from them
// and from the pair's current values: no getter keeps a result.
//
// Units are English (inch, lbf, in-lb, psi, rpm), angles radians. A limit
// index is 0 for the minimum and 1 for the maximum; any other value raises
// the subscript error. A getter that would divide by a zero geometry raises
// the numbered error instead of returning an infinity or NaN.
class T_Gear {
public:
    T_Gear(T_Set& pair, ModelShell& shell, std::int16_t arrayIndex);
    ~T_Gear();
    T_Gear(const T_Gear&) = delete;
    T_Gear& operator=(const T_Gear&) = delete;

    std::unique_ptr<T_Hob> oHob;
    T_StressVars oStress;
    std::int32_t Functs = 0;
    std::int32_t IntExt = 0; // +1 external, -1 internal, 0 until the pair sets it

    // Identity and material
    void LetName(const std::string& name);
    std::string Name() const;
    void setOtherGear(T_Gear& oOther);
    void aaNumberOfTeeth(std::int32_t Numbteeth);
    void ArrayIndex(std::int32_t index);
    std::int32_t ArrayIndex() const { return arrayIndex_; }
    // Stores any value; one whose magnitude is not 1 is also shown to the user.
    void localInternal_External(std::int32_t InternExtern);
    void aaFaceWidth(double GearFaceWidth);
    void aaModulus_Elasticity(double Egear);
    void aaPoissons_Ratio(double MuGear);
    void aaHardnessBrinell(double hardness);
    double BHN() const { return hardnessBrinell_; }
    double E() const { return modulusOfElasticity_; }
    double Mu() const { return poissonsRatio_; }
    double GearFace() const { return faceWidth_; }
    double N() const { return static_cast<double>(numberOfTeeth_); }

    // Radii
    double Rp_s() const; // 0 while the pitch is 0; other errors reported, then 0
    double Rb() const;
    double Rp_o() const;

    // Tooth thickness; only the operating transverse circular form is stored.
    // Percent_Actual: 1 thickness, 0 percent, 4 rack-shift coefficient.
    void aaToothThickness(std::int32_t Percent_Actual, std::int32_t MinMaxTTK,
                          std::int32_t OperStand, std::int32_t NormTrans, std::int32_t CircChord,
                          double TTKin);
    // TTKHE: 1 the thickness in inch, 0 in percent, anything else 0.
    double TTK_o(std::int32_t TTKHE, std::int32_t MinMaxTTKo) const;
    double TTK_on(std::int32_t MinMaxTTKon) const;
    double TTK_s(std::int32_t MinMaxTTKs) const;
    double TTK_sn(std::int32_t MinMaxTTKsn) const;
    double TTK_b(std::int32_t minmaxTTKb) const;
    double TTK_bn(std::int32_t minmaxTTKbn) const;
    double TTK_RackshiftCoeff() const;

    // Measurement over (external) or between (internal) two pins, and the
    // span over a number of teeth. Pin diameters are in display length units
    // (inch x LengthFactor), the two measurements in inch. MinMax 1 takes the
    // maximum thickness and names it "Max", anything else "Min" (and a value
    // other than 0 or 1 then raises the subscript error). A pin list line
    // that is not a diameter above 0 raises TypeMismatch (Overflow beyond
    // single precision) with the line in the description, a list without its
    // two header lines InputPastEndOfFile; arithmetic errors pass on too.
    //
    // The pin that touches both flanks at mid working depth, or with
    // SimpleGuess the rule of thumb 1.728 / Pd (1.44 / Pd internal).
    double PinFirstGuess(bool SimpleGuess) const;
    // PinsE.dat (LengthFactor 1) or PinsM.dat from the program folder: two
    // header lines, then diameters separated by line ends or commas. Kept
    // until the unit system changes, or reread when RenewList is set;
    // succeeded is false (and the list empty) when the file did not open.
    std::vector<float> PinList(bool& succeeded, bool RenewList);
    // Why the last PinList could not open its file, naming the file; empty
    // once it opened.
    const std::string& PinListProblem() const { return PinListProblem_; }
    // The largest list pin below CurrentPin (PinFit -1) or the smallest above
    // it (+1); 0 when there is none, for any other PinFit, and for good once
    // the list failed to open (that call itself answers with the first
    // guess). A CurrentPin of 0 is replaced, for the caller too, by the first
    // guess.
    double PinDiameterFromList(double& CurrentPin, std::int32_t PinFit);
    // Why no pin or span can be read on this pair's flanks, in words for the
    // user (lengths in the display unit): a member whose base circle lies
    // beyond its smallest tip less the largest edge break has no involute,
    // and bounds its mate's with no contact either. Tooth Proportions refuses
    // such a pair. Empty when both members have involute flanks.
    std::string NoInvoluteFlank() const;
    // The pin the sheet offers first: the list pin nearest the first guess
    // that fits at both tooth thicknesses; without one, a diameter (three
    // decimals where one fits) inside the range that fits; 0, no pin, when
    // no diameter fits.
    double PinDiamTested();
    // Which checks of one pin measurement failed; PinFit keeps only the last.
    struct PinChecks {
        bool noPin = false;            // a pin of 0
        bool noCentre = false;         // no pressure angle at the pin centre
        // With noCentre: the pin is too big for a centre, not too small (an
        // internal gear's space, or an external pin past any involute).
        bool centreNeedsSmaller = false;
        bool rootInterference = false; // the pin reaches the root circle
        bool tooBig = false;           // it rests on the tips, not the flanks
        bool noProtrusion = false;     // it does not reach past the tips along the measuring line
        // It touches the flanks short of the true involute form, toward the root.
        bool belowForm = false;
        bool failed() const { return noPin || noCentre || rootInterference || tooBig || noProtrusion || belowForm; }
        // Checks that only a bigger, or only a smaller, pin passes.
        bool needsBigger() const {
            return noPin || (noCentre && !centreNeedsSmaller) || rootInterference || noProtrusion || belowForm;
        }
        bool needsSmaller() const { return (noCentre && centreNeedsSmaller) || tooBig; }
    };
    // The checks of PinMeasure for a pin (display units) at one limit, with no
    // message and no list search.
    PinChecks CheckPin(double PinDiam, std::int32_t MinMax) const;
    // Whether a pin passes every check at both the Max and the Min thickness.
    bool PinFitsBothLimits(double PinDiam) const;
    // Of the pin list, the pin nearest to PinDiam that fits at both limits
    // (the smaller of two as near); 0 when none does or there is no list,
    // listRead telling which.
    double NearestListPinThatFits(double PinDiam, bool& listRead);
    // The diameters (display units, to four decimals and inside the limits)
    // that fit at both thicknesses; none when no diameter does.
    std::optional<std::pair<double, double>> PinRangeThatFits() const;
    // The one cure offered for a pin that does not fit, by the sheet's notice
    // and by PinMeasure's advice alike: the nearest list pin that fits at
    // both limits, else the range that fits, else none.
    struct PinCure {
        bool listRead = false;
        double listPin = 0.0; // display units; 0 when no list pin fits
        std::optional<std::pair<double, double>> range; // display units, when no list pin fits
    };
    PinCure PinCureFor(double PinDiam);
    // PinFit: -1 the pin is too big, +1 too small, 0 it fits. ErrMess gets the
    // pin and its contact radius (display unit, named), and why it does not fit with the cure of
    // PinCureFor (the one the sheet names); a zero pin or one without a
    // centre gives 0 and PinFit 1. The result is computed whatever the checks
    // found.
    double PinMeasure(double PinDiam, std::string& ErrMess, const std::string& PinMess,
                      std::int32_t MinMax, std::int32_t& PinFit);
    double PinMeasure(double PinDiam, std::string& ErrMess, const std::string& PinMess,
                      std::int32_t MinMax, std::int32_t& PinFit, PinChecks& checks);
    // The allowance (inch) by which the true involute form reaches past the
    // lowest point of contact: the manufacturing sheet's clearance. Pins and
    // spans are read only on the involute flank it bounds.
    void aaInvoluteFormAllowance(double inches);
    double InvoluteFormAllowance() const { return involuteFormAllowance_; }
    // The true involute form radius: the lower of the two lowest-contact
    // radii less the allowance; on an internal gear, whose flank runs
    // outward, the higher plus it. Never inside the base circle, where no
    // involute is.
    double InvoluteFormRadius() const;
    // What bounds the flank a pin or a span may touch, toward the root, at
    // one thickness limit: the highest of the base circle, the true involute
    // form, the form the hob cuts and, on a full-radius root, the point where
    // its fillet meets the involute (on a ring, whose flank runs outward, the
    // lowest of the last three). The one that governs is named.
    struct FlankForm {
        enum class Bound { BaseCircle, TrueInvoluteForm, HobForm, FullRadiusFillet };
        double radius = 0.0;
        Bound bound = Bound::BaseCircle;
    };
    FlankForm FormToTouch(std::int32_t MinMax) const;
    // Where a full circular root fillet meets the involute at one thickness
    // limit: the circle on the space's centre line that touches the root
    // circle and both flanks, in the transverse plane of a spur member and on
    // the virtual spur gear of a helical one's normal section. The base circle
    // where it cannot meet the involute above it; the tip where it reaches past it.
    double FullRadiusFormAt(std::int32_t MinMax) const;
    // The bound of FormToTouch in words: "its true involute form diameter of
    // 2.3598 in" (whose "its"), the diameter worded by toldLength (given in inch).
    std::string FlankFormWords(const FlankForm& form, const std::function<std::string(double)>& toldLength,
                               const std::string& whose = "its") const;
    // The diameter at which the anvils of a centred span over NumberOfTeeth
    // touch the flanks at one limit, on the jaws' common normal:
    // Db² + (W·cos ψb)², W the normal span.
    double SpanContactDiameter(std::int16_t NumberOfTeeth, std::int32_t MinMax) const;
    // The fewest teeth whose span touches the involute flanks at or past the
    // true involute form (external) or clear of the tips (internal) at both
    // tooth thicknesses; beyond N / 2.5 when none does.
    std::int16_t SpanMeasNumbTeethMin() const;
    // The most teeth whose span stays on the involute flanks at both tooth
    // thicknesses; at most N / 2.5 teeth, rounded down.
    std::int16_t SpanMeasNumbTeethMax() const;
    // Of the counts that pass every span check at both tooth thicknesses (on
    // a helical pair within the face), the one nearest mid working depth; 0
    // when no count passes, or the pair has no involute flanks (NoInvoluteFlank).
    std::int16_t SpanMeasNumbTeethBest() const;
    // The counts that pass every span check at both tooth thicknesses, on a
    // helical pair within the face: fewest to most. None when no count does.
    std::optional<std::pair<std::int16_t, std::int16_t>> SpanCountsThatFit() const;
    // The face width (inch) a span over NumberOfTeeth needs at the longer of
    // the two tooth thicknesses; 0 on a spur pair.
    double SpanFaceNeeded(std::int16_t NumberOfTeeth) const;
    // What to do about a span count that fails, in one wording for the
    // sheet's notice and the run log: the counts that fit, or why none does
    // and that the pins measure it. toldLength words a length given in inch.
    std::string SpanAdvice(const std::function<std::string(double)>& toldLength) const;
    // A length in inch as the run log tells it: in the display unit, to four
    // decimals, with the unit.
    std::string toldLength(double inches) const;
    // Base tangent length over NumberOfTeeth teeth (0 for none); appends to
    // ErrStr when the count lies outside the limits or the span needs more
    // face than the gear has.
    double SpanMeasurement(std::int16_t NumberOfTeeth, std::string& ErrStr, std::int32_t MinMax) const;
    // Which checks of one span measurement failed, with the limits it was held to.
    struct SpanChecks {
        bool belowFewest = false;
        bool aboveMost = false;
        bool beyondFace = false; // the contacts, W sin(psi_b) apart along the axis, lie beyond the face
        std::int16_t fewest = 0;
        std::int16_t most = 0;
        bool failed() const { return belowFewest || aboveMost || beyondFace; }
    };
    double SpanMeasurement(std::int16_t NumberOfTeeth, std::string& ErrStr, std::int32_t MinMax,
                           SpanChecks& checks) const;

    // Tooth proportions (factors are per unit normal diametral pitch)
    void aaAddendumFactor(std::int32_t MinMaxAddf, double AddFactor);
    void aaAddendumRadius(std::int32_t MinMaxAddf, double AddRad);
    double AddF(std::int32_t MinMaxAddf) const { return addendumFactor_[limitIndex(MinMaxAddf)]; }
    double Addendum(std::int32_t MinMaxADD) const;
    void aaWholeDepthFactor(double inpWDF);
    void aaDedendumFactor(double DedendumFactor);
    void aaRootRadius(double RootRadius);
    double DedF() const { return dedendumFactor_; }
    double Dedendum() const;
    double WDF() const;
    double WD() const;
    void aaEdgeBreak(std::int32_t MinMaxEGB, double EdgeBreak);
    double EGB(std::int32_t MinMaxEGB) const { return edgeBreak_[limitIndex(MinMaxEGB)]; }
    // MinusEdgeBreak true (-1) takes the edge break off; any other value,
    // 1 included, leaves the full addendum.
    double Ro(std::int16_t MinusEdgeBreak, std::int32_t MinMaxEGB, std::int32_t MinMaxAddf) const;
    void aaLoadedAtTip(std::int16_t TipLoaded);
    // 0 full circular root fillet, anything else hob-generated fillet.
    void aaFilletRadius(std::int32_t Radius);
    std::int32_t FilletRadius() const { return filletKind_; }
    void aaBendingStressAllowable(double value);
    void aaContactStressAllowable(double value);

    // Loads; GoLet couples the mate's values and the pair's power.
    void aaTorque(bool GoLet, double TorqueINCH_LB);
    double Torq() const { return torque_; }
    void aaSpeed(bool GoLet, double gearRPM);
    double RPM() const { return speed_; }
    double FeetPerMinute() const;
    double WT() const;

    // Roll angles and radii along the line of action
    double ALPHA() const;
    double Phi_l(double AlphaPassed) const;
    double RL() const;
    // Roll angle of the highest point of single tooth contact with both
    // members at limit MinMaxHPSTC.
    double HPSTC(std::int32_t MinMaxHPSTC) const;
    // The limit whose HPSTC loads the J and I factors (ALPHA, Phi_l, RL and
    // every J routine, the pitting radii): the minimum addendum, the point
    // the published factor tables are matched at.
    static constexpr std::int32_t LoadedLimit = 0;
    double LPSTC(std::int32_t MinMaxLPSTC) const;
    double The_od(std::int32_t MinMaxRO, std::int16_t MinusEdgeBreak) const;
    double The_lc(std::int32_t MinMaxLC) const;
    // The radius of the lowest point of contact: R_lc(0) with the mate's
    // largest tip (the lowest), R_lc(1) with its smallest. Where that point
    // lies below the base circle (a negative roll angle) the contact is on no
    // involute: the base radius, where the involute ends, not the mirror of
    // the roll angle above it.
    double R_lc(std::int32_t MinMaxRLC) const;
    // Whether the lowest point of contact of R_lc(MinMaxRLC) lies below the
    // base circle, where the member has no involute.
    bool LowestContactBelowBase(std::int32_t MinMaxRLC) const;
    double RadiusFromRollAngle(double rollAngle) const;
    double RollAngleFromRadius(double Radius) const;
    double The_p() const;
    double Pang() const;
    // The root radius the member is cut to; limit 1 is the larger radius,
    // 0 the smaller. A root a hob cuts (HobCutsRoot) is the hob's: the hob is
    // fed in to the tooth thickness, so an external member's larger root is
    // cut at its thicker tooth and an internal one's at its thinner. A typed
    // root is RootRadiusFromTip.
    double RR(std::int32_t MinMaxRR) const;
    // The tip at the addendum limit less one whole depth: the typed root's
    // rule, which moves with the tip tolerance.
    double RootRadiusFromTip(std::int32_t MinMaxRR) const;
    // The root form is hobbed and its hob has been set: the hob's roots are
    // the member's.
    bool HobCutsRoot() const;
    // The limit of RR that holds the root of the tooth cut to thickness limit
    // MinMaxTTK: the same limit on an external member, the other on a ring
    // (and back again: the mapping is its own inverse).
    std::int32_t RootLimitAtThickness(std::int32_t MinMaxTTK) const;
    // The depths to the root RR(MinMaxRR) as the member is cut: a hobbed
    // member's from the standard pitch radius to the hob's root at that
    // limit, and from the tip of the largest addendum (as WD) to it. A typed
    // root gives its typed DedF, Dedendum, WDF and WD at either limit.
    double DedFAsCut(std::int32_t MinMaxRR) const;
    double DedendumAsCut(std::int32_t MinMaxRR) const;
    double WDFAsCut(std::int32_t MinMaxRR) const;
    double WDAsCut(std::int32_t MinMaxRR) const;
    double RLC() const;

    // Clearances
    // This member's tip against the mate's root at the limits that bring them
    // nearest: the least clearance the pair can be made with.
    double Clearance() const;
    double ClearanceRoRb(std::int32_t MinMaxClearance) const;
    // The normal width of the tooth's top at its thinnest: the minimum
    // thickness carried to the larger addendum's tip, turned normal by the
    // tip circle's helix angle. Zero or less: the tooth is pointed.
    double TopLand(std::int16_t WithEdgeBreak) const;

    // Allowable stresses
    void SATfromAGMA(double value);
    void SACfromAGMA(double value);
    void Quality(double value);
    double Quality() const { return quality_; }
    double SAC() const;
    double SAT() const;

    // Bending strength: declared here, defined with the J routines.
    // A J routine that fails gives 0 or -999: such a J is no factor at all.
    static bool JayFailed(double jay) { return !(jay > 0); }
    // Raises InvalidProcedureCall for a failed J: it gives no stress.
    double SB(double JayTemp);
    double TIFF();
    double LewisHeighHCR();
    double Jay();
    double FullCircularFilletJFactor();
    double ZRK_Trochoidal_JFactor();
    double AGMA_JFactor(std::int16_t TipLoaded);

    // Links set at creation
    T_Set& pair() const { return pair_; }
    ModelShell& shell() const { return shell_; }
    // The mate; raises "object variable not set" before the pair links it.
    T_Gear& otherGear() const {
        if (mate_ == nullptr) [[unlikely]]
            runtime::raise(runtime::ObjectVariableNotSet);
        return *mate_;
    }

private:
    friend struct GearBending;

    void LoadStressVars();

    static std::size_t limitIndex(std::int32_t index) {
        if (index != 0 && index != 1) [[unlikely]]
            runtime::raise(runtime::SubscriptOutOfRange);
        return static_cast<std::size_t>(index);
    }
    double pitchRadiusUnguarded() const;

    // Helpers that let a getter work a shared quantity out once; each takes
    // its values from the getters, in the order the getter needs them.

    // The roll angle at which the involute from the base circle reaches radius.
    static double rollAngleAt(double radius, double base);
    // Rp_o at a given operating pressure angle.
    double operatingPitchRadius(double operatingPressureAngle) const;
    // The_lc with the distance between the base-circle tangent points given.
    double contactStart(double betweenTangentPoints, std::int32_t MinMaxLC) const;
    // LPSTC before the start of contact bounds it: the tip roll angle less one pitch.
    double tipRollAngleLessPitch(std::int32_t limit) const;
    // ALPHA and the pressure angle at the highest point of single contact.
    struct LoadPoint {
        double alpha = 0, pressureAngle = 0;
    };
    LoadPoint loadPoint() const;
    double loadAngle(const LoadPoint& load) const { return load.pressureAngle - IntExt * load.alpha; }
    // The number of teeth, fractional, whose span touches the flanks at a
    // diameter; none for a diameter inside the base circle.
    std::optional<double> spanTeethTouchingAt(double diameter, std::int32_t MinMax) const;
    // The same at both limits, the lesser count first; none inside the base circle.
    std::optional<std::pair<double, double>> spanTeethTouchingAtBothLimits(double diameter) const;
    // The base tangent length over n teeth at one limit (inch).
    double spanLength(std::int16_t NumberOfTeeth, std::int32_t MinMax) const;
    // The root radius a pin or a span must clear at both limits: the larger
    // on an external gear, the smaller on an internal one.
    double rootRadiusToClear() const;
    // The same at one tooth thickness limit: a hob cuts the root with the
    // tooth, so the tooth at that limit has that limit's root; a typed root
    // moves with the addendum, not the tooth, and holds at both.
    double rootRadiusToClear(std::int32_t MinMax) const;
    // The radii between which a pin or a span may touch the flanks at one
    // limit: the true involute form (not below the root) and the tip less
    // its edge break, the lower first.
    std::pair<double, double> involuteFlank(std::int32_t MinMax) const;
    // The pin centre of a pin (inch) at one limit, and the checks it fails.
    struct PinPlace {
        double Rc = 0.0;
        double phiC = 0.0;
        double contactRadius = 0.0; // where the pin touches the flank
        PinChecks checks;
    };
    PinPlace pinPlace(double d, std::int32_t MinMax) const;
    // The ball (inch) whose contact at the Min thickness lies at radius,
    // found by halving around near; near where none is found in between.
    double ballTouchingAt(double radius, double near) const;
    // " in" or " mm": the display unit as the run log names it.
    std::string lengthUnit() const;
    // A pin in display units as the run log tells it, with its unit.
    std::string pinText(double PinDiam) const;

    T_Set& pair_;
    ModelShell& shell_;
    T_Gear* mate_ = nullptr;
    std::array<double, 2> toothThickness_{};
    std::array<double, 2> edgeBreak_{};
    std::array<double, 2> addendumFactor_{};
    double dedendumFactor_ = 0.0;
    std::int16_t loadedAtTip_ = 0;
    std::int32_t numberOfTeeth_ = 0;
    double faceWidth_ = 0.0;
    double poissonsRatio_ = 0.3;
    double modulusOfElasticity_ = 30000000.0;
    std::string name_;
    std::int32_t filletKind_ = 0;
    double bendingStressAllowable_ = 0.0;
    double contactStressAllowable_ = 0.0;
    double torque_ = 0.0;
    double speed_ = 0.0;
    double hardnessBrinell_ = 0.0;
    std::int32_t arrayIndex_ = 0;
    double quality_ = 0.0;
    double satFromAgma_ = 0.0;
    double sacFromAgma_ = 0.0;

    // The pin search's own state, living as long as the gear.
    std::vector<float> PinListCache;    // display units, as last read
    double PinListLengthFactor = 0.0;   // LengthFactor when the list was last asked for
    bool NoPinList = false;             // the list file failed to open; never cleared
    std::string PinListProblem_;
    double involuteFormAllowance_ = 0.0;
};

} // namespace cindrel::model
