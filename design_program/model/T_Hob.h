#pragma once

#include <cstdint>
#include <string>

namespace cindrel::model {

class T_Gear;

// The rack-type cutting tool (hob, basic rack) that generates one member.
// Lengths in inches, angles in radians. A passive store: every derived value
// is recomputed from the stored tool inputs and the pair's current state.
class T_Hob {
public:
    T_Hob() = default;
    ~T_Hob();
    T_Hob(const T_Hob&) = delete;
    T_Hob& operator=(const T_Hob&) = delete;

    // Non-owning back reference to the member this hob cuts.
    void SetGear(T_Gear& gear);

    void Addendum(double value);
    double Addendum() const;
    void HobTTk(double value);
    double HobTTk() const;
    // Stored as entered, but read back as the pair's normal pressure angle.
    void PhiHob(double value);
    double PhiHob() const;
    void TipRadius(double value);
    double TipRadius() const;
    double Tip2Flank() const;
    // Stored as entered; read back as the computed half flat.
    void HobHalfFlat(double value);
    double HobHalfFlat() const;
    double adefTTH() const;
    double adefEdgeRadius() const;
    double TipRadius_fromAddendum_HobTTk() const;
    double adefPhiHob() const;
    double adefAddendum() const;
    double HobHalfFlat_calculated() const;
    // The half flat of this hob were its addendum the one given.
    double HobHalfFlatFor(double addendum) const;
    double Tip2Flank_calculated() const;
    void Protuberance(double value);
    double Protuberance() const;
    double BAHFromProtuberance() const;
    double TTKfromHobTTH() const;
    double RRfromHobAddend() const;
    // The root radius the hob cuts on its member, its reference line shifted
    // by RackShift(true): the root of its thinner tooth.
    double RootRadiusCut() const;
    // The same for a hob of the given addendum and normal thickness.
    double RootRadiusCutBy(double addendum, double thickness) const;
    // The root cut when the member is cut to the given limit of its
    // standard normal thickness (0 least, 1 greatest): the hob is fed in to
    // the thickness, so a thicker tooth leaves a shallower root.
    double RootRadiusCutAt(std::int32_t MinMaxTTKsn) const;
    double RootRadiusCutBy(double addendum, double thickness, std::int32_t MinMaxTTKsn) const;
    // Where the involute this hob cuts begins, the member cut to one limit
    // of its thickness (0 the thinner, 1 the thicker). The point of the hob's
    // flank where its edge round meets it stands d = Addendum - Tip2Flank -
    // the rack shift of that limit inside the pitch line, and generates the
    // involute at alongLineOfAction = Rp sin(phi) - d / sin(phi) from the
    // base circle's tangent point (transverse plane): radius
    // sqrt(L^2 + Rb^2). Where L is 0 or less the rack point passes the
    // tangent point and the edge round's path (a trochoid) cuts into the
    // involute: the member is undercut, and its involute begins where that
    // path crosses it.
    struct FormCut {
        double radius = 0.0;
        double alongLineOfAction = 0.0;
        bool undercut = false;
    };
    FormCut FormCutAt(std::int32_t MinMaxTTKsn) const;
    // The form of the limit whose involute begins the farthest out (the
    // highest on an external member): where the hob leaves the least involute.
    FormCut HighestFormCut() const;
    // 0 complementary hob, 1 (or anything else) standard hob.
    void SetDefaultHob(std::int32_t HobOp);
    std::string HobSelectionExplanation() const;
    // Default is accepted for symmetry with the getter and not used.
    void RackShift(bool Default, double inputval);
    double RackShift(bool Default) const;
    // The rack shift a rack of the given normal thickness needs to cut the
    // member's minimum thickness; RackShift(true) is this for the hob's own.
    double RackShiftFor(double rackThickness) const;
    // The same to cut the given limit of the member's thickness.
    double RackShiftFor(double rackThickness, std::int32_t MinMaxTTKsn) const;
    std::string HobVariables() const;
    // Every tool input back to 0, as a new hob holds them; the member stays
    // linked. A hob belongs to the design whose hob step filled it.
    void Forget();

private:
    const T_Gear& gear() const;

    T_Gear* gear_ = nullptr;
    double addendum_ = 0.0;
    double hobTTk_ = 0.0;
    double phiHobEntered_ = 0.0;
    double tipRadius_ = 0.0;
    double protuberance_ = 0.0;
    double hobHalfFlatEntered_ = 0.0;
    double rackShift_ = 0.0;
};

} // namespace cindrel::model
