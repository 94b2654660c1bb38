#include "design_program/shell/windows/WalkedProgram.h"

#include "shell/Clipboard.h"

#include "dialogs/DialogTypes.h"
#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "grid/Grid.h"
#include "outputs/T_MFGOutputs.h"
#include "printing/PreviewControl.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Figures worked by hand for the shipped default design: spur 20/40, diametral
// pitch 8, 20 degrees, standard centre distance 3.75, addendum factor 1 less
// 0.003 in (0.976), whole depth 2.25, no edge break, each member 50 % of the
// operating circular pitch pi/8 less the backlash 0.004 to 0.008 in: transverse
// thickness t = 0.19435 (Max) and 0.19235 (Min).
//
// Pin: Dm = RR + Ro = 1.09375 + 1.372, half space angle at Dm from the minimum
// thickness, d = Dm sin(eta) / cos(eta + phi_m) = 0.2004 in, or 5.090 mm; the
// next bigger list pin is 0.2057 in (5.25 mm), and it fits: its centre sits
// outside the root and it stands past the tip of both members.
// Over pins (even counts): inv phi_c = d/Db + t/D + inv 20 deg - pi/N,
// M = Db / cos(phi_c) + d.
constexpr double PinionOverPinsMax = 2.7582701, PinionOverPinsMin = 2.7534395;
constexpr double GearOverPinsMax = 5.2600196, GearOverPinsMin = 5.2549042;
constexpr double PinionOverPinsMaxMm = 70.1495848, GearOverPinsMinMm = 133.5685377; // 5.25 mm pins
// The smaller lowest-contact radius: the mate's largest tip (addendum factor 1)
// from the line of action 3.75 sin 20 deg: pinion 1.1798831, gear 2.4168754 in.
constexpr double PinionLowestContact = 1.1798831, GearLowestContact = 2.4168754;
// HPSTC(i) = The_lc(i) + 2 pi / N, both members at limit i: limit 1 (Max) with
// both tips at addendum factor 1, limit 0 (Min) at 0.976.
constexpr double PinionHpstcMax = 23.4322, PinionHpstcMin = 23.7609;
constexpr double GearHpstcMax = 22.8482, GearHpstcMin = 22.9894;

// The default design finished from its main inputs, with the shipped pin lists
// in the program folder, and the manufacturing window opened from it.
class ManufacturingWalk : public WalkedProgram {
protected:
    void SetUp() override
    {
        const std::filesystem::path shipped = std::filesystem::path(CINDREL_DEFAULT_DESIGN).parent_path();
        for (const char* list : {"PinsE.dat", "PinsM.dat"})
            std::filesystem::copy_file(shipped / list, programFolder() / list);
        WalkedProgram::SetUp();
    }
    void openManufacturing()
    {
        main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(mfg().visible());
    }
    void metric() { main().get<forms::CheckBox>(QStringLiteral("chkMetricUnits")).setCheckValue(1); }
    forms::Form& mfg() { return window("frmMFGOutputs"); }
    forms::ComboBox& pins(int member) { return mfg().get<forms::ComboBox>(QStringLiteral("cmbPin"), member); }
    forms::TextBox& text(const char* name, int member) { return mfg().get<forms::TextBox>(QString::fromLatin1(name), member); }
    QString caption(const char* name, int index) { return mfg().get<forms::Label>(QString::fromLatin1(name), index).caption(); }
    void moveDefaultsAndCalculate()
    {
        mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click();
        mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
        ASSERT_EQ(startup->manufacturingWindow().ViewState(), 1) << "the table was built";
    }
    // The pinion's (1) or the gear's (2) value of the row with this description.
    double value(const std::string& description, int column)
    {
        for (const auto& row : *startup->gobjMFGOutputs()->MFGArray())
            if (row[0] == description)
                return std::stod(row[column]);
        ADD_FAILURE() << "no row " << description;
        return 0;
    }
    std::string diagnostics() { return window("frmMisc").get<forms::TextBox>(QStringLiteral("txtNotes")).text().toStdString(); }
};

TEST_F(ManufacturingWalk, TheTestedPinIsTheDefaultAndMeasuresOverPins)
{
    finishFromMainInputs();
    openManufacturing();
    for (int member : {0, 1})
        EXPECT_EQ(pins(member).text(), "0.2057") << member;
    moveDefaultsAndCalculate();
    for (int member : {0, 1})
        EXPECT_EQ(text("txtPinDiam", member).text(), "0.2057");
    EXPECT_DOUBLE_EQ(value("Pin diameter (in) ", 1), 0.2057);
    EXPECT_NEAR(value("Pin measurement (Max) (in) ", 1), PinionOverPinsMax, 0.00006);
    EXPECT_NEAR(value("Pin measurement (Min) (in) ", 1), PinionOverPinsMin, 0.00006);
    EXPECT_NEAR(value("Pin measurement (Max) (in) ", 2), GearOverPinsMax, 0.00006);
    EXPECT_NEAR(value("Pin measurement (Min) (in) ", 2), GearOverPinsMin, 0.00006);
    EXPECT_THAT(diagnostics(), Not(HasSubstr("error in PinMeasure")));
    EXPECT_THAT(diagnostics(), Not(HasSubstr("try;")));
}

// The gear's full circular fillet, worked apart from the model: the circle on
// the space's centre line that touches the root circle and both involute
// flanks (built from the base radius and the base thickness at one limit),
// found by halving on its radius; the diameter where it meets the flank.
double filletStartDiameter(double toothThickness, double rootRadius)
{
    const double pi = 3.14159265358979, phi = 20 * pi / 180, Rp = 2.5, Rb = Rp * std::cos(phi);
    const double tb = 2 * Rb * (toothThickness / (2 * Rp) + std::tan(phi) - phi);
    const double origin = pi / 40 - tb / (2 * Rb); // the flank's start, from the space's centre line
    const auto flank = [&](double u) {
        const double a = origin - u;
        return std::pair<double, double>{Rb * (std::cos(a) - u * std::sin(a)), Rb * (std::sin(a) + u * std::cos(a))};
    };
    // The flank point nearest a centre on the centre line, by golden section.
    const auto nearest = [&](double centre) {
        const auto distance = [&](double u) {
            const auto [x, y] = flank(u);
            return std::hypot(x - centre, y);
        };
        double low = 0, high = 1;
        for (int step = 0; step < 200; ++step) {
            const double a = high - 0.618034 * (high - low), b = low + 0.618034 * (high - low);
            (distance(a) < distance(b) ? high : low) = distance(a) < distance(b) ? b : a;
        }
        return (low + high) / 2;
    };
    double low = 1e-6, high = 0.5;
    for (int step = 0; step < 200; ++step) {
        const double radius = (low + high) / 2;
        const auto [x, y] = flank(nearest(rootRadius + radius));
        (std::hypot(x - rootRadius - radius, y) > radius ? low : high) = radius;
    }
    const auto [x, y] = flank(nearest(rootRadius + low));
    return 2 * std::hypot(x, y);
}

// The centred jaws of a spur span over n teeth touch where the base tangent
// (n - 1) p_b + s_b reaches from the base circle: D² = Db² + that².
double spanContactDiameter(int n, double toothThickness)
{
    const double pi = 3.14159265358979, phi = 20 * pi / 180, Db = 5 * std::cos(phi);
    const double tb = Db * (toothThickness / 5 + std::tan(phi) - phi);
    return std::hypot(Db, (n - 1) * pi * Db / 40 + tb);
}

// A span whose jaws rest on the gear's fillet does not read the base tangent
// length. Over 2 teeth they touch at 4.7394 (Max) and 4.7392 in (Min), below
// the fillet's start, 4.8078 in and more, and below the true involute form,
// 2 (2.4168754 - 0.0031) = 4.8276 in: refused. The design's own counts and
// pins, the controls, touch above both and are measured.
TEST_F(ManufacturingWalk, ASpanOnTheFilletIsRefused)
{
    finishFromMainInputs();
    openManufacturing();
    moveDefaultsAndCalculate();
    // The clearance moves as the frame shows it, 0.0031 in.
    const double form = 2 * (GearLowestContact - 0.0031);
    EXPECT_NEAR(value("True involute form diameter (in) ", 2), form, 0.00006);
    double filletLow = 10, filletHigh = 0;
    for (const double root : {2.34375, 2.34075})
        for (const double t : {0.19435, 0.19235}) {
            filletLow = std::min(filletLow, filletStartDiameter(t, root));
            filletHigh = std::max(filletHigh, filletStartDiameter(t, root));
        }
    EXPECT_LT(filletHigh, form);
    for (const char* row : {"Span measurement (Max) (in) ", "Span measurement (Min) (in) ",
                            "Pin measurement (Max) (in) ", "Pin measurement (Min) (in) "})
        EXPECT_GT(value(row, 2), 0) << row;
    const int offered = text("txtTeethSpanned", 1).text().toInt();
    for (const double t : {0.19435, 0.19235})
        EXPECT_GT(spanContactDiameter(offered, t), form) << offered;

    mfg().get<forms::MenuItem>(QStringLiteral("mnuEditValues")).click();
    text("txtTeethSpanned", 1).setText(QStringLiteral("2"));
    const std::size_t before = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
    dialogs.answerMessageBox(dialogs::ButtonOK);
    mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
    QCoreApplication::processEvents();
    for (const double t : {0.19435, 0.19235})
        EXPECT_LT(spanContactDiameter(2, t), filletLow - 0.05);
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_THAT(boxes.back().text.toStdString(),
                HasSubstr("The gear's span measurement (Max) and (Min) are left empty: a span over 2 teeth would touch "
                          "the teeth toward the root, inside their true involute form diameter of 4.8276 in."));
    for (const auto& row : *startup->gobjMFGOutputs()->MFGArray())
        if (row[0].rfind("Span measurement", 0) == 0) {
            EXPECT_EQ(row[2], "") << row[0];
            EXPECT_NE(row[1], "") << row[0];
        }
}

// The pinion's root cut by the default hob, 1.25 long and 1.5708 thick per
// unit of pitch: fed in to the thinner and thicker teeth by (0.19635 + t -
// pi/8) / (2 tan 20) = -0.0054944 and -0.0027468 in, it cuts roots of 1.25 +
// x - 0.15625 = 1.0882557 and 1.0910032 in, whatever the tips' tolerance. The
// gear's root, typed, stays the tip less the whole depth 0.28125 in: 2.5 +
// 0.125 or 0.122 - 0.28125 = 2.34375 and 2.34075 in.
TEST_F(ManufacturingWalk, AHobbedRootIsTheOneItsHobCutsAtEitherThickness)
{
    dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    next();
    ASSERT_EQ(current(), "Main Inputs");
    main().get<forms::CheckBox>(QStringLiteral("chkAGMA")).setCheckValue(0);
    for (int presses = 0; presses < 4 && current() != "Tooth Proportions"; ++presses)
        next();
    ASSERT_EQ(current(), "Tooth Proportions");
    main().get<forms::ComboBox>(QStringLiteral("cmbFilletType"), 0).setListIndex(1);
    press(main(), "cmdFinished");
    ASSERT_EQ(current(), "Scoring and SubShear Graphs");
    openManufacturing();
    moveDefaultsAndCalculate();
    EXPECT_NEAR(value("Root diameter (Max) (in) ", 1), 2 * 1.0910032, 0.00006);
    EXPECT_NEAR(value("Root diameter (Min) (in) ", 1), 2 * 1.0882557, 0.00006);
    EXPECT_NEAR(value("Root diameter (Max) (in) ", 2), 2 * 2.34375, 0.00006);
    EXPECT_NEAR(value("Root diameter (Min) (in) ", 2), 2 * 2.34075, 0.00006);
}

TEST_F(ManufacturingWalk, MetricPinsComeFromTheMetricListAndTheClearanceStaysInInches)
{
    finishFromMainInputs();
    metric();
    openManufacturing();
    EXPECT_EQ(caption("lblDescript", 0), "True Involute Form Clearance (in) ");
    EXPECT_EQ(caption("lblDescript", 1), "Measuring Pin Diameter (mm) ");
    for (int member : {0, 1}) {
        EXPECT_EQ(pins(member).text(), "5.25") << member;
        // 0.025 / 8 in, in metric units too, shown to the table's four decimals.
        EXPECT_EQ(text("txtTIFdef", member).text(), "0.0031");
    }
    mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click();
    text("txtTIF", 0).setText(QStringLiteral("0.02"));
    mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
    ASSERT_EQ(startup->manufacturingWindow().ViewState(), 1);
    EXPECT_DOUBLE_EQ(value("Pin diameter (mm) ", 2), 5.25);
    EXPECT_NEAR(value("Pin measurement (Max) (mm) ", 1), PinionOverPinsMaxMm, 0.00006);
    EXPECT_NEAR(value("Pin measurement (Min) (mm) ", 2), GearOverPinsMinMm, 0.00006);
    // The run log tells the pin and its contact in millimetres: at the Min
    // thickness the 5.25 mm pin touches the pinion at 1.238592 in and the gear
    // at 2.489835 in (the nearest point of the involute to the pin centre).
    EXPECT_THAT(diagnostics(), HasSubstr("Pinion; Pin 5.25 mm, contact radius 31.4602 mm"));
    EXPECT_THAT(diagnostics(), HasSubstr("Gear; Pin 5.25 mm, contact radius 63.2418 mm"));
    EXPECT_THAT(diagnostics(), Not(HasSubstr("0.2066")));
    // 2 (r - 0.0031 in), the default as shown, in millimetres; the pinion's
    // 0.02 in would put its form inside its base circle (1.25 cos 20 =
    // 1.1746158 in), where no involute is: the involute runs down to the base
    // circle, and its diameter is given.
    EXPECT_NEAR(value("True involute form diameter (mm) ", 1), 25.4 * 2 * 1.1746158, 0.0003);
    EXPECT_NEAR(value("True involute form diameter (mm) ", 2), 25.4 * 2 * (GearLowestContact - 0.0031), 0.0003);
    EXPECT_THAT(diagnostics(), Not(HasSubstr("error in PinMeasure")));
}

TEST_F(ManufacturingWalk, AMetricDesignFileKeepsItsClearanceInInches)
{
    // The default design in metric units, its clearance stored as typed: 0.0025 in.
    ASSERT_TRUE(startup->gobjColData()->FileOpen(GEARSUITE_TEST_DATA "/design_program/shell/metric_default.cnd"));
    ASSERT_EQ(main().get<forms::CheckBox>(QStringLiteral("chkMetricUnits")).checkValue(), 1);
    finishFromMainInputs();
    openManufacturing();
    for (int member : {0, 1})
        EXPECT_EQ(text("txtTIF", member).text(), "0.0025");
    mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
    ASSERT_EQ(startup->manufacturingWindow().ViewState(), 1);
    // 2 (r - 0.0025 in) in millimetres: 59.81106 and 122.65027 mm.
    EXPECT_NEAR(value("True involute form diameter (mm) ", 1), 25.4 * 2 * (PinionLowestContact - 0.0025), 0.0003);
    EXPECT_NEAR(value("True involute form diameter (mm) ", 2), 25.4 * 2 * (GearLowestContact - 0.0025), 0.0003);
}

TEST_F(ManufacturingWalk, InEnglishUnitsTheClearanceIsInInchesAndTheHighestPointsFollowTheirLimits)
{
    finishFromMainInputs();
    openManufacturing();
    EXPECT_EQ(caption("lblDescript", 0), "True Involute Form Clearance (in) ");
    forms::ComboBox& decimals = mfg().get<forms::ComboBox>(QStringLiteral("cmbDecimalPlacesMFG"));
    // 0.025 / 8 in: shown as the table shows lengths, at least four decimals,
    // whole in its box; the default moves as shown.
    for (const auto& [item, shown] : {std::pair{4, "0.0031"}, {7, "0.0031250"}, {2, "0.0031"}}) {
        decimals.setListIndex(item - 1);
        for (int member : {0, 1}) {
            const forms::TextBox& box = text("txtTIFdef", member);
            EXPECT_EQ(box.text(), shown) << item;
            const QWidget* widget = box.widget();
            ASSERT_NE(widget, nullptr);
            EXPECT_LT(widget->fontMetrics().horizontalAdvance(box.text()), widget->contentsRect().width() - 4) << item;
        }
    }
    decimals.setListIndex(6);
    moveDefaultsAndCalculate();
    for (int member : {0, 1})
        EXPECT_EQ(text("txtTIF", member).text(), "0.0031250");
    // At seven decimals the table tells the clearance apart from 0.0031 in.
    EXPECT_NEAR(value("True involute form diameter (in) ", 1), 2 * (PinionLowestContact - 0.003125), 0.0000003);
    EXPECT_NEAR(value("True involute form diameter (in) ", 1), 2 * (PinionLowestContact - 0.003125), 0.00006);
    EXPECT_NEAR(value("True involute form diameter (in) ", 2), 2 * (GearLowestContact - 0.003125), 0.00006);
    EXPECT_NEAR(value("Roll Angle @HPSTC (Max)(\u00B0)", 1), PinionHpstcMax, 0.00006);
    EXPECT_NEAR(value("Roll Angle @HPSTC (Min)(\u00B0)", 1), PinionHpstcMin, 0.00006);
    EXPECT_NEAR(value("Roll Angle @HPSTC (Max)(\u00B0)", 2), GearHpstcMax, 0.00006);
    EXPECT_NEAR(value("Roll Angle @HPSTC (Min)(\u00B0)", 2), GearHpstcMin, 0.00006);
}

// The checks, worked apart from this code: the pin centre from inv phi_c =
// d/Db + t/D + inv 20 deg - pi/N, Rc = Db / (2 cos phi_c); the contact point
// on the base tangent through the centre, half a pin from it, r_c^2 = Rb^2 +
// (Rc sin phi_c - d/2)^2, inside the smallest tip (1.372 in pinion, 2.622 in
// gear); Rc + d/2 past the largest tip (1.375, 2.625 in); Rc - d/2 clear of
// the larger root (1.09375, 2.34375 in); each at t = 0.19435 (Max) and 0.19235
// in (Min). Solved by bisection: the pinion takes pins from 0.204742 (past the
// largest tip at Min) to 0.435677 in (contact on the tip corner at Max), the
// gear from 0.204388 to 0.364009 in.
TEST_F(ManufacturingWalk, WhenNoListPinFitsASizeThatFitsIsOfferedAndSaidToBeOffTheList)
{
    // Pins far too small for pitch 8: none reaches past the tip.
    std::ofstream(programFolder() / "PinsE.dat", std::ios::trunc) << "Pins on hand\r\ninch\r\n0.012\r\n0.05\r\n";
    finishFromMainInputs();
    openManufacturing();
    // The first guess, 0.2004 in, to three decimals falls short of the
    // largest tips; the nearest size to three decimals inside the range is offered.
    ASSERT_EQ(pins(0).listCount(), 3);
    EXPECT_EQ(pins(0).list(0), "0.012");
    for (int member : {0, 1})
        EXPECT_EQ(pins(member).text(), "0.205 (not in pin list)") << member;
    EXPECT_THAT(pins(0).toolTipText().toStdString(), HasSubstr("not a pin on hand"));
    moveDefaultsAndCalculate();
    EXPECT_TRUE(dialogs.requestsOf<dialogs::MessageBoxRequest>().empty());
    EXPECT_DOUBLE_EQ(value("Pin diameter (in) ", 1), 0.205);
    for (const char* row : {"Pin measurement (Max) (in) ", "Pin measurement (Min) (in) "})
        for (int column : {1, 2})
            EXPECT_GT(value(row, column), 2.5) << row << column;

    // 0.2 in stands past the smallest tips but not the largest: refused, with
    // the range rounded inward.
    for (int member : {0, 1})
        text("txtPinDiam", member).setText(QStringLiteral("0.2"));
    mfg().get<forms::MenuItem>(QStringLiteral("mnuEditValues")).click();
    dialogs.answerMessageBox(dialogs::ButtonOK);
    mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string sunk = " pin measurement (Max) and (Min) are left empty: the pin of 0.2000 in does not reach "
                             "past the tips of the teeth, so the measuring faces would rest on the teeth, not on the "
                             "pins. Choose a bigger pin. No pin in the pin list fits the ";
    EXPECT_EQ(boxes[0].text.toStdString(),
              "The pinion's" + sunk + "pinion at both tooth thicknesses; a pin from 0.2048 to 0.4356 in would."
                  + "\r\n\r\nThe gear's" + sunk + "gear at both tooth thicknesses; a pin from 0.2044 to 0.3640 in would."
                  + "\r\n\r\n\"<---  move defaults  <---\" puts in values that fit.");
    // The run log advises the same cure.
    EXPECT_THAT(diagnostics(), HasSubstr("try; 0.2048 to 0.4356 in (pins that fit both tooth thicknesses"));
    EXPECT_THAT(diagnostics(), HasSubstr("try; 0.2044 to 0.3640 in (pins that fit both tooth thicknesses"));
}

// Pins typed on the default design, each refused pin's cure followed once.
// With the checks worked above, the pinion takes pins from 0.204742 to
// 0.435677 in, the gear from 0.204388 to 0.364009 in. 0.5 in rides on the tips
// of both (the pinion's contact at radius 1.3971 in at Max, beyond the tip
// radius 1.372 in); 0.4937 and 0.48 in too, so the nearest list pin that fits
// is 0.432 in on the pinion and 0.36 in on the gear. 0.45 in, the pin the
// run log once advised, touches the pinion at 1.3779 in (Max) and 1.3766 in
// (Min), on the tip corner. 0.12 in has no centre on the pinion (inv phi_c < 0) and on the
// gear reaches the root, so touches below the true involute form
// 2 (2.4168754 - 0.0031) = 4.8276 in (the clearance as moved), and stays under
// the tips, as every list pin up to 0.192 in does there: 0.2057 in is the
// nearest that fits both.
TEST_F(ManufacturingWalk, ARefusedPinIsToldWithAListPinThatFitsBothLimits)
{
    finishFromMainInputs();
    openManufacturing();
    mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click();
    const std::string tooBig = " is too big to fit in the tooth space and would rest on the tips of the teeth, not on "
                               "the flanks. Choose a smaller pin.";
    const std::string sunk = " does not reach past the tips of the teeth, so the measuring faces would rest on the "
                             "teeth, not on the pins. Choose a bigger pin.";
    const auto cure = [](const std::string& member, const std::string& pin) {
        return " The nearest pin in the pin list that fits the " + member + " at both tooth thicknesses is " + pin
               + " in.\r\n\r\n\"<---  move defaults  <---\" puts in values that fit.";
    };
    struct Case {
        int member;
        const char* typed;
        std::string told; // empty: the pin fits
        const char* cured;
    };
    const Case cases[] = {
        {0, "0.5", "The pinion's pin measurement (Max) and (Min) are left empty: the pin of 0.5000 in" + tooBig
                       + cure("pinion", "0.4320"), "0.4320"},
        {1, "0.5", "The gear's pin measurement (Max) and (Min) are left empty: the pin of 0.5000 in" + tooBig
                       + cure("gear", "0.3600"), "0.3600"},
        {0, "0.12", "The pinion's pin measurement (Max) and (Min) are left empty: the pin of 0.1200 in is too small "
                    "for its teeth and drops between them below the base circle. Choose a bigger pin."
                        + cure("pinion", "0.2057"), "0.2057"},
        {1, "0.12", "The gear's pin measurement (Max) and (Min) are left empty: the pin of 0.1200 in reaches the root "
                    "circle, so it would rest on the root and not on the flanks. Choose a bigger pin.\r\n\r\n"
                    "The gear's pin measurement (Max) and (Min) are left empty: the pin of 0.1200 in would touch the "
                    "flanks inside their true involute form diameter of 4.8276 in, where the drawing holds no "
                    "involute. Choose a bigger pin.\r\n\r\n"
                    "The gear's pin measurement (Max) and (Min) are left empty: the pin of 0.1200 in" + sunk
                        + cure("gear", "0.2057"), "0.2057"},
        // Past any involute (d/Db > pi + pi/N - t/D - inv 20 deg, about 7.5 in):
        // too big, not too small.
        {0, "10", "The pinion's pin measurement (Max) and (Min) are left empty: the pin of 10.0000 in is far too big "
                  "for its tooth spaces and cannot rest on the flanks. Choose a smaller pin."
                      + cure("pinion", "0.4320"), "0.4320"},
        {0, "0.45", "The pinion's pin measurement (Max) and (Min) are left empty: the pin of 0.4500 in" + tooBig
                        + cure("pinion", "0.4320"), "0.4320"},
        {0, "0.4320", "", nullptr},
        {1, "0.3600", "", nullptr},
    };
    const auto build = [&](int member, const char* pin) {
        mfg().get<forms::MenuItem>(QStringLiteral("mnuEditValues")).click();
        text("txtPinDiam", 0).setText(QStringLiteral("0.2057"));
        text("txtPinDiam", 1).setText(QStringLiteral("0.2057"));
        text("txtPinDiam", member).setText(QString::fromLatin1(pin));
        dialogs.answerMessageBox(dialogs::ButtonOK);
        const std::size_t before = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
        mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
        EXPECT_EQ(startup->manufacturingWindow().ViewState(), 1);
        const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        return boxes.size() > before ? boxes.back().text.toStdString() : std::string();
    };
    const auto measured = [&](int member) {
        for (const auto& row : *startup->gobjMFGOutputs()->MFGArray())
            if (row[0].rfind("Pin measurement", 0) == 0 && row[static_cast<std::size_t>(member) + 1].empty())
                return false;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member == 0 ? "pinion " : "gear ") + c.typed);
        EXPECT_EQ(build(c.member, c.typed), c.told);
        EXPECT_EQ(measured(c.member), c.told.empty());
        if (c.cured == nullptr)
            continue;
        // The run log advises the cure the box names, and no other.
        const std::string notes = diagnostics();
        EXPECT_THAT(notes, HasSubstr(std::string("try; ") + c.cured + " in (nearest list pin that fits both"));
        EXPECT_THAT(notes, Not(HasSubstr("next smaller pin")));
        EXPECT_THAT(notes, Not(HasSubstr("next bigger pin")));
        EXPECT_EQ(build(c.member, c.cured), "") << "the cure " << c.cured;
        EXPECT_TRUE(measured(c.member)) << "the cure " << c.cured;
    }
}

// Both members refused at once: one box tells both, at every build, also
// after the notes window was closed with its close box.
TEST_F(ManufacturingWalk, BothMembersRefusedAtOnceAreBothToldAtEveryBuild)
{
    finishFromMainInputs();
    openManufacturing();
    mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click();
    text("txtPinDiam", 0).setText(QStringLiteral("0.5"));
    text("txtPinDiam", 1).setText(QStringLiteral("0.12"));
    for (const char* command : {"mnuViewGrid", "mnuPrintPreview", "mnuPrint", "mnuClip"}) {
        SCOPED_TRACE(command);
        if (window("frmMisc").visible()) {
            window("frmMisc").window()->close();
            QCoreApplication::processEvents();
        }
        mfg().get<forms::MenuItem>(QStringLiteral("mnuEditValues")).click();
        dialogs.answerMessageBox(dialogs::ButtonOK);
        if (std::string(command) == "mnuPrint")
            dialogs.cancelPrinter();
        const std::size_t before = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
        mfg().get<forms::MenuItem>(QString::fromLatin1(command)).click();
        QCoreApplication::processEvents();
        const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        ASSERT_EQ(boxes.size(), before + 1);
        const std::string told = boxes.back().text.toStdString();
        EXPECT_THAT(told, HasSubstr("The pinion's pin measurement (Max) and (Min) are left empty: the pin of 0.5000 in"));
        EXPECT_THAT(told, HasSubstr("that fits the pinion at both tooth thicknesses is 0.4320 in."));
        EXPECT_THAT(told, HasSubstr("The gear's pin measurement (Max) and (Min) are left empty: the pin of 0.1200 in"));
        EXPECT_THAT(told, HasSubstr("that fits the gear at both tooth thicknesses is 0.2057 in."));
        for (const auto& row : *startup->gobjMFGOutputs()->MFGArray()) {
            if (row[0].rfind("Pin measurement", 0) == 0) {
                EXPECT_TRUE(row[1].empty() && row[2].empty()) << row[0];
            }
        }
    }
}

// The notes a build shows stand beside the sheet, over none of it, the
// first time they show in a run; where the user put them, they stay in the
// next runs. A run that never showed them stores them at the default place,
// which is no place of the user's.
TEST_F(ManufacturingWalk, TheNotesABuildShowsStandBesideTheSheetUnlessTheUserPlacedThem)
{
    const auto restart = [&] {
        startup->ShutDown();
        startup.reset();
        startup = std::make_unique<cindrel::shell::Startup>(*store, [this](int code) { exitCodes.push_back(code); });
        answerDisclaimer(true, false);
    };
    const auto frame = [&](const char* name) { return window(name).window()->frameGeometry(); };
    const auto buildWithARefusedPin = [&] {
        finishFromMainInputs();
        openManufacturing();
        // Narrowed by the user, so that the 800-pixel test screen has room beside it.
        mfg().move(0, 0, 6000, 5900);
        QCoreApplication::processEvents();
        mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click();
        text("txtPinDiam", 0).setText(QStringLiteral("0.5"));
        dialogs.answerMessageBox(dialogs::ButtonOK);
        mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(window("frmMisc").visible());
    };
    restart();
    buildWithARefusedPin();
    EXPECT_FALSE(frame("frmMisc").intersects(frame("frmMFGOutputs")))
        << "notes at " << frame("frmMisc").x() << "," << frame("frmMisc").y();

    window("frmMisc").move(1500, 2400);
    QCoreApplication::processEvents();
    const QPoint own = frame("frmMisc").topLeft();
    restart();
    buildWithARefusedPin();
    EXPECT_EQ(frame("frmMisc").topLeft(), own);
}

// A metric user's first table: the default design's inch pin "0.216" is
// read as millimetres, far too small for the pinion's teeth (a pin under
// about 0.15 in drops below the base circle at this pitch). Every build says
// so, naming the member and the pin, also after the notes window was closed
// with its close box; the grid, the printout and the copy leave that
// measurement empty. The gear's sound 5.25 mm pin keeps its hand-worked value.
TEST_F(ManufacturingWalk, APinTooSmallIsToldAtEveryBuildAndItsMeasurementLeftEmpty)
{
    finishFromMainInputs();
    metric();
    openManufacturing();
    EXPECT_EQ(text("txtPinDiam", 0).text(), "0.216") << "the default design's pin";
    text("txtPinDiam", 0).setText(QStringLiteral("0.216"));
    text("txtPinDiam", 1).setText(QStringLiteral("5.25"));
    const std::string told = "The pinion's pin measurement (Max) and (Min) are left empty: the pin of 0.2160 mm is too "
                             "small for its teeth and drops between them below the base circle. Choose a bigger pin. The nearest pin in "
                             "the pin list that fits the pinion at both tooth thicknesses is 5.2500 mm.\r\n\r\n"
                             "\"<---  move defaults  <---\" puts in values that fit.";
    std::size_t shown = 0;
    const auto build = [&](const char* command) {
        dialogs.answerMessageBox(dialogs::ButtonOK);
        mfg().get<forms::MenuItem>(QString::fromLatin1(command)).click();
        QCoreApplication::processEvents();
        const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        ASSERT_EQ(boxes.size(), shown + 1) << command;
        EXPECT_EQ(boxes.back().text.toStdString(), told) << command;
        shown = boxes.size();
    };
    const auto closeNotes = [&] {
        window("frmMisc").window()->close();
        QCoreApplication::processEvents();
        ASSERT_FALSE(window("frmMisc").visible());
        mfg().get<forms::MenuItem>(QStringLiteral("mnuEditValues")).click();
    };

    build("mnuViewGrid");
    const auto& grid = mfg().get<grid::Grid>(QStringLiteral("grdMFG"));
    int pinRows = 0;
    for (int row = 2; row < grid.rowCount(); ++row) {
        if (!grid.cellText(row, 0).startsWith(QStringLiteral("Pin measurement")))
            continue;
        ++pinRows;
        EXPECT_EQ(grid.cellText(row, 1), QString()) << row;
        EXPECT_FALSE(grid.cellText(row, 2).isEmpty()) << row;
    }
    EXPECT_EQ(pinRows, 2);
    EXPECT_NEAR(value("Pin measurement (Min) (mm) ", 2), GearOverPinsMinMm, 0.00006);

    closeNotes();
    build("mnuPrintPreview");
    const printing::ReportDocument& document = mfg().get<printing::PreviewControl>(QStringLiteral("prtMFG")).document();
    int printedRows = 0;
    for (const printing::Page& page : document.pages) {
        for (const printing::PageItem& item : page.items) {
            const auto* description = std::get_if<printing::TextItem>(&item);
            if (description == nullptr || !description->text.startsWith(QStringLiteral("Pin measurement")))
                continue;
            ++printedRows;
            // What stands on the row's line: the description and the gear's value only.
            QStringList onTheLine;
            for (const printing::PageItem& other : page.items)
                if (const auto* text = std::get_if<printing::TextItem>(&other);
                    text != nullptr && std::abs(text->baseline.y() - description->baseline.y()) < 1)
                    onTheLine << text->text;
            ASSERT_EQ(onTheLine.size(), 2) << onTheLine.join(QStringLiteral(" | ")).toStdString();
            EXPECT_GT(onTheLine[1].toDouble(), 133) << onTheLine[1].toStdString();
        }
    }
    EXPECT_EQ(printedRows, 2);

    closeNotes();
    build("mnuClip");
    const std::string copied = shellservices::clipboardText().toStdString();
    EXPECT_THAT(copied, HasSubstr("\r\nPin measurement (Min) (mm) ,,133.5685\r\n"));
    EXPECT_THAT(copied, HasSubstr("\r\nPin measurement (Max) (mm) ,,133."));
}

} // namespace
