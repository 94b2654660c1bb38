#include "design_program/outputs/windows/WalkedManufacturing.h"
#include "design_program/shell/windows/DefaultDesignText.h"

#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/TextBox.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "outputs/T_MFGOutputs.h"

#include <QTest>

#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// What a refused box of the manufacturing window is told to do, and what the
// sheet prints where a measurement is refused, on designs walked as a user
// walks them.
class ManufacturingCures : public WalkedManufacturing {
protected:
    forms::TextBox& box(const char* name, int member)
    {
        return mfg().get<forms::TextBox>(QString::fromLatin1(name), member);
    }
    void type(const char* name, int member, const char* text)
    {
        main().get<forms::TextBox>(QString::fromLatin1(name), member).setText(QString::fromLatin1(text));
    }
    void openSheet()
    {
        main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(mfg().visible());
    }
    // The boxes shown by what `act` does.
    template <class Act>
    std::vector<std::string> shownBy(Act&& act)
    {
        const std::size_t before = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
        act();
        QCoreApplication::processEvents();
        std::vector<std::string> shown;
        const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        for (std::size_t i = before; i < boxes.size(); ++i)
            shown.push_back(boxes[i].text.toStdString());
        return shown;
    }
    std::vector<std::string> calculate()
    {
        return shownBy([&] { mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click(); });
    }
    std::vector<std::string> calculateWith(const char* name, int member, const char* typed)
    {
        mfg().get<forms::MenuItem>(QStringLiteral("mnuEditValues")).click();
        box(name, member).setText(QString::fromLatin1(typed));
        return calculate();
    }
    std::vector<std::string> moveDefaults()
    {
        mfg().get<forms::MenuItem>(QStringLiteral("mnuEditValues")).click();
        return shownBy([&] { mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click(); });
    }
    bool built() { return startup->manufacturingWindow().ViewState() == 1; }
    // The member's (1 pinion, 2 gear) cell of the row with this description.
    std::string cell(const std::string& description, std::size_t member)
    {
        for (const auto& row : *startup->gobjMFGOutputs()->MFGArray())
            if (row[0] == description)
                return row[member];
        ADD_FAILURE() << description;
        return {};
    }
};

// The default design with a stub pinion, addendum factor 0.1 and whole depth
// 0.3: no pin fits it at both thicknesses and the frame offers none. A pin
// typed as 0 is refused with the cure that works there, not "move defaults",
// which moves none; following it builds a sheet that prints no pin of 0 for
// the pinion. The gear, whose offered pin fits, is the control.
TEST_F(ManufacturingCures, WhereNoPinFitsARefusedPinIsToldTheCureThatWorks)
{
    ASSERT_NO_FATAL_FAILURE(walkSpurToToothProportions());
    type("txtODDim", 0, "0.1");
    type("txtWholeDepth", 0, "0.3");
    press(main(), "cmdFinished");
    ASSERT_EQ(current(), "Scoring and SubShear Graphs") << messagesShown();
    ASSERT_FALSE(startup->Oset()->oPinion->PinRangeThatFits().has_value());
    ASSERT_NO_FATAL_FAILURE(openSheet());
    ASSERT_EQ(mfg().get<forms::ComboBox>(QStringLiteral("cmbPin"), 0).text(), "");
    const bool spanFits = startup->Oset()->oPinion->SpanCountsThatFit().has_value();
    moveDefaults();

    const auto refused = calculateWith("txtPinDiam", 0, "0");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_THAT(refused[0], HasSubstr("The measuring pin diameter of the pinion must be a number greater than 0"));
    EXPECT_THAT(refused[0], Not(HasSubstr("move defaults")));
    EXPECT_THAT(refused[0], HasSubstr("No pin diameter fits the pinion's tooth spaces at both tooth thicknesses: "
                                      "leave this box empty, and "
                                      + std::string(spanFits ? "measure its span." : "check its tooth thickness")));
    EXPECT_FALSE(built());

    // The cure, followed, builds the sheet: the pinion's pin rows and its pin
    // diameter are empty, not "0.0000"; the gear keeps its pin.
    const auto followed = calculateWith("txtPinDiam", 0, "");
    ASSERT_TRUE(built()) << ::testing::PrintToString(followed);
    EXPECT_EQ(cell("Pin measurement (Max) (in) ", 1), "");
    EXPECT_EQ(cell("Pin diameter (in) ", 1), "");
    const std::string gearPin = box("txtPinDiam", 1).text().toStdString();
    EXPECT_EQ(cell("Pin diameter (in) ", 2), cindrel::outputs::T_MFGOutputs::sheetText(std::stod(gearPin), 4));
    EXPECT_NE(cell("Pin measurement (Max) (in) ", 2), "");

    // The gear's offered pin fits: there move defaults is the cure, and it works.
    const auto gearRefused = calculateWith("txtPinDiam", 1, "-0.2");
    ASSERT_EQ(gearRefused.size(), 1u);
    EXPECT_THAT(gearRefused[0], HasSubstr("\"<---  move defaults  <---\" fills in the default values."));
    moveDefaults();
    EXPECT_EQ(box("txtPinDiam", 1).text().toStdString(), gearPin);
    box("txtPinDiam", 0).setText(QString());
    calculate();
    EXPECT_TRUE(built());
}

// An internal 18/72 pair, Pd 6, 20 deg helix, face 1.25: no count spans the
// ring within its face (over 7 teeth, the fewest on its flanks, it needs
// 1.2516 in), and the frame offers none. A count typed as 0 is told to leave
// the box empty and measure over pins, not to move defaults; followed, the
// sheet prints no count for the ring. The pinion's spans fit: its refused
// count is told to move the defaults.
TEST_F(ManufacturingCures, WhereNoSpanFitsARefusedCountIsToldTheCureThatWorks)
{
    next();
    type("txtNumTeeth", 0, "18");
    type("txtNumTeeth", 1, "72");
    type("txtDP", -1, "6");
    for (int member : {0, 1})
        type("txtFaceWidth", member, "1.25");
    ASSERT_NO_FATAL_FAILURE(
        choose(main().get<forms::ComboBox>(QStringLiteral("cmbToothOrient")), QStringLiteral("Helical")));
    type("txtHelixAngleDEG", -1, "20");
    main().get<forms::CheckBox>(QStringLiteral("chkAGMA")).setCheckValue(0);
    next();
    ASSERT_EQ(current(), "Center Distance");
    auto& mesh = main().get<forms::OptionButton>(QStringLiteral("optMesh"), 1);
    QTest::mouseClick(mesh.widget(), Qt::LeftButton, {}, QPoint(6, mesh.widget()->height() / 2));
    QCoreApplication::processEvents();
    press(main(), "cmdFinished");
    ASSERT_EQ(current(), "Scoring and SubShear Graphs") << messagesShown();
    ASSERT_NO_FATAL_FAILURE(openSheet());
    ASSERT_EQ(box("txtTeethSpanneddef", 1).text(), "none fits");
    moveDefaults();

    const auto refused = calculateWith("txtTeethSpanned", 1, "0");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_THAT(refused[0], HasSubstr("The number of teeth for span measure of the gear must be a whole number"));
    EXPECT_THAT(refused[0], HasSubstr("No number of teeth spans the gear on its involute flanks at both tooth "
                                      "thicknesses within its face: leave this box empty, and measure it over pins."));
    EXPECT_THAT(refused[0], Not(HasSubstr("move defaults")));

    const auto followed = calculateWith("txtTeethSpanned", 1, "");
    ASSERT_TRUE(built()) << ::testing::PrintToString(followed);
    EXPECT_EQ(cell("Span measurement (Max) (in) ", 2), "");
    EXPECT_EQ(cell("Number of teeth spanned ", 2), "");
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_THAT(followed[0], HasSubstr("The gear's span measurement (Max) and (Min) are left empty: no number of teeth "
                                       "spanned is given. No number of teeth spans this gear"));
    EXPECT_THAT(followed[0], Not(HasSubstr("Enter the number")));
    EXPECT_NE(cell("Number of teeth spanned ", 1), "");

    const auto pinionRefused = calculateWith("txtTeethSpanned", 0, "0");
    ASSERT_EQ(pinionRefused.size(), 1u);
    EXPECT_THAT(pinionRefused[0], HasSubstr("\"<---  move defaults  <---\" fills in the default values."));
}

// The default design with the gear's thickness given at Tooth Thickness by a
// span over 6 teeth (the template's sheet holds 5): the sheet opens on 6, and
// its spans over them are the ones typed. By hand: Db = 5 cos 20 deg =
// 4.698463 in, base pitch pi Db / 40 = 0.3690165 in; over 6 teeth W = 5 p_b +
// Db (t / 5 + inv 20 deg), 2.0968 and 2.0977 in for t = 0.1933 and 0.1943 in,
// touching at sqrt(Db^2 + W^2) = 5.145 in, between the gear's form and its
// 5.244 in tip. The pinion, given its thickness, keeps the sheet's own count.
TEST_F(ManufacturingCures, TheSheetStartsFromTheSpanCountTypedAtToothThickness)
{
    next();
    ASSERT_EQ(current(), "Main Inputs");
    main().get<forms::ComboBox>(QStringLiteral("cmbToothOrient")).setListIndex(0);
    next();
    next();
    ASSERT_EQ(current(), "Tooth Thickness");
    main().get<forms::ComboBox>(QStringLiteral("cmbTThkHowInput"), 0).setListIndex(1);
    main().get<forms::ComboBox>(QStringLiteral("cmbTThkHowInput"), 1).setListIndex(3);
    type("txtNumTeethMeas", 1, "6");
    type("txtMinBlockMeas", 1, "2.0968");
    type("txtMaxBlockMeas", 1, "2.0977");
    for (int member : {0, 1}) {
        type("txtMinEdgeBreak", member, "0");
        type("txtMaxEdgeBreak", member, "0");
    }
    next();
    ASSERT_EQ(current(), "Tooth Proportions") << messagesShown();
    press(main(), "cmdFinished");
    ASSERT_EQ(current(), "Scoring and SubShear Graphs") << messagesShown();
    const std::string pinionCount = box("txtTeethSpanned", 0).text().toStdString();
    ASSERT_EQ(box("txtTeethSpanned", 1).text(), "5") << "the template's count before the sheet opens";

    ASSERT_NO_FATAL_FAILURE(openSheet());
    EXPECT_EQ(box("txtTeethSpanned", 1).text(), "6");
    EXPECT_EQ(box("txtTeethSpanned", 0).text().toStdString(), pinionCount);
    const auto told = calculate();
    ASSERT_TRUE(built()) << ::testing::PrintToString(told);
    EXPECT_EQ(cell("Number of teeth spanned ", 2), "6");
    EXPECT_EQ(cell("Span measurement (Max) (in) ", 2), "2.0977");
    EXPECT_EQ(cell("Span measurement (Min) (in) ", 2), "2.0968");
}

// An undercut pinion's sheet, opened from a design file and walked as a
// user walks it: 8/40, Pd 10, 14.5 deg, pinion teeth 0.1531 / 0.1571 in,
// cut by the standard hob (1.5708 thick, addendum 1.17306, edge radius
// 0.62254 per Pd). The gear's tips reach below the pinion's base circle, so
// the sheet has no form row for it; the hob's involute begins at 0.39412 in
// (Min) and 0.39266 in (Max), above the base circle, 0.38726 in. A pin of
// 0.165 in touches at 0.39282 in at Min, short of it; from 0.16727 in a pin
// touches above it at both thicknesses (hand_checks/pins_form.py).
TEST_F(ManufacturingCures, TheOfferedPinTouchesAboveTheHobsFormAndAShorterOneIsRefused)
{
    const auto file = folder.file("undercut.cnd");
    std::ofstream(file, std::ios::binary) << designText({{"frmMain_txtNumTeeth#0", "8"},
                                                         {"frmMain_txtDP", "10"},
                                                         {"frmMain_txtPADeg", "14.5"},
                                                         {"frmMain_txtPARad", "0.2530727"},
                                                         {"frmMain_lblPADMS", "143000"},
                                                         {"frmMain_txtOCD", "2.4"},
                                                         {"frmMain_lblTThkHowInput#0", "1"},
                                                         {"frmMain_txtMinTThk#0", "0.1531"},
                                                         {"frmMain_txtMaxTThk#0", "0.1571"},
                                                         {"frmMain_lblFilletType#0", "1"},
                                                         {"frmMain_txtHobTThk#0", "1.5708"},
                                                         {"frmMain_txtHobAddendum#0", "1.17306"},
                                                         {"frmMain_txtHobEdgeRad#0", "0.62254"},
                                                         {"frmMain_txtHobPA#0", "14.5"},
                                                         {"frmMain_txtHobProtuberance#0", "0"}});
    ASSERT_TRUE(startup->gobjColData()->FileOpen(file.string()));
    for (int i = 0; i < 16 && current() != "Scoring and SubShear Graphs"; ++i)
        next();
    ASSERT_EQ(current(), "Scoring and SubShear Graphs") << messagesShown();
    ASSERT_NO_FATAL_FAILURE(openSheet());

    // The pin offered, moved in, is printed at both thicknesses with nothing told of it.
    const double offered = mfg().get<forms::ComboBox>(QStringLiteral("cmbPin"), 0).text().toDouble();
    EXPECT_GE(offered, 0.16727);
    EXPECT_EQ(moveDefaults(), std::vector<std::string>{});
    EXPECT_EQ(box("txtPinDiam", 0).text().toDouble(), offered);
    for (const std::string& shown : calculate())
        EXPECT_THAT(shown, Not(HasSubstr("pinion's pin"))) << shown;
    EXPECT_NE(cell("Pin measurement (Max) (in) ", 1), "");
    EXPECT_NE(cell("Pin measurement (Min) (in) ", 1), "");

    // A pin that drops short of the hob's form at Min is refused there, and told.
    const auto refused = calculateWith("txtPinDiam", 0, "0.165");
    ASSERT_EQ(refused.size(), 1u) << ::testing::PrintToString(refused);
    EXPECT_THAT(refused[0], HasSubstr("The pinion's pin measurement (Min) is left empty: the pin of 0.1650 in would "
                                      "touch the flanks inside the diameter of 0.7882 in at which the involute their "
                                      "hob cuts begins, where the flank is no involute. Choose a bigger pin."));
    EXPECT_EQ(cell("Pin measurement (Min) (in) ", 1), "");
    EXPECT_NE(cell("Pin measurement (Max) (in) ", 1), "");
}

} // namespace
