#include "design_program/outputs/windows/WalkedManufacturing.h"

#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/TextBox.h"
#include "model/T_Gear.h"
#include "model/T_Set.h"
#include "outputs/T_MFGOutputs.h"

#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using ::testing::HasSubstr;

// Helical pairs designed on the default design as a user designs them, then
// the manufacturing window's default values moved in and the table built.
class ManufacturingDefaults : public WalkedManufacturing {
protected:
    forms::TextBox& box(const char* name, int member) { return mfg().get<forms::TextBox>(QString::fromLatin1(name), member); }
    void type(const char* name, int member, const char* text)
    {
        main().get<forms::TextBox>(QString::fromLatin1(name), member).setText(QString::fromLatin1(text));
    }
    void design(const char* pinion, const char* gear, const char* pitch, const char* helix, const char* face, bool internal)
    {
        next();
        ASSERT_EQ(current(), "Main Inputs");
        type("txtNumTeeth", 0, pinion);
        type("txtNumTeeth", 1, gear);
        type("txtDP", -1, pitch);
        for (int member : {0, 1})
            type("txtFaceWidth", member, face);
        ASSERT_NO_FATAL_FAILURE(choose(main().get<forms::ComboBox>(QStringLiteral("cmbToothOrient")), QStringLiteral("Helical")));
        type("txtHelixAngleDEG", -1, helix);
        main().get<forms::CheckBox>(QStringLiteral("chkAGMA")).setCheckValue(0);
        next();
        ASSERT_EQ(current(), "Center Distance");
        auto& mesh = main().get<forms::OptionButton>(QStringLiteral("optMesh"), internal ? 1 : 0);
        QTest::mouseClick(mesh.widget(), Qt::LeftButton, {}, QPoint(6, mesh.widget()->height() / 2));
        QCoreApplication::processEvents();
        ASSERT_TRUE(mesh.isSelected());
        press(main(), "cmdFinished");
        ASSERT_EQ(current(), "Scoring and SubShear Graphs") << ::testing::PrintToString(messages());
        ASSERT_EQ(startup->Oset()->IntExt(), internal ? -1 : 1);
        main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(mfg().visible());
    }
    // "<---  move defaults  <---", then the grid: the boxes that build showed.
    std::vector<std::string> moveDefaultsAndCalculate()
    {
        const std::size_t before = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
        mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click();
        mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
        QCoreApplication::processEvents();
        std::vector<std::string> shown;
        const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        for (std::size_t i = before; i < boxes.size(); ++i)
            shown.push_back(boxes[i].text.toStdString());
        return shown;
    }
    // Every pin and span cell of both members holds a number.
    void expectEveryMeasurement()
    {
        ASSERT_TRUE(startup->gobjMFGOutputs()->MFGArray().has_value());
        int rows = 0;
        for (const auto& row : *startup->gobjMFGOutputs()->MFGArray()) {
            if (row[0].rfind("Pin measurement", 0) != 0 && row[0].rfind("Span measurement", 0) != 0)
                continue;
            ++rows;
            EXPECT_FALSE(row[1].empty()) << row[0];
            EXPECT_FALSE(row[2].empty()) << row[0];
        }
        EXPECT_EQ(rows, 4);
    }
    std::string notes() { return window("frmMisc").get<forms::TextBox>(QStringLiteral("txtNotes")).text().toStdString(); }
};

// Expected counts from a separate enumeration of every count at both tooth
// thicknesses (transverse p_t / 2 less half the backlash of 0.004 to 0.008
// in: 0.276601 and 0.274601 in on the 18/72 ring, 0.133517 and 0.131517 in on
// the 40/68 pair): the span W = ((n - e) PB + e tb) cos psi_b is measured by
// anvils on the jaws' common normal, which touch at D^2 = Db^2 + (W cos
// psi_b)^2. That must lie on the involute flanks (ring: outward of its
// largest tip radius 6.2214 in and inward of its true involute form, the
// lowest contact from the pinion's tip on the line of action plus 0.0042 in,
// 6.5312 in; the 68-tooth gear: outward of its form 2.8648 in and inward of
// its smallest tip 3.0136 in), and W sin psi_b within the face, psi_b =
// atan(tan psi cos phi_t): 18.7472 deg on the ring, 14.0761 deg on the 40/68
// pair. The ring takes 7 to 10 teeth on its flanks; over 7 teeth it needs
// 1.2516 in of face, over 8 1.4097 in. The 68-tooth gear takes 8 to 10 (over
// 7 it touches at 5.7279 in, inside its form); over 9 teeth 0.5294 in, over
// 10 0.5893 in. The default is the count nearest mid flank, (form + tip) / 2,
// within the face: 8.96 teeth on the 68-tooth gear, 8.88 on the ring, whose
// face keeps it to 7.
TEST_F(ManufacturingDefaults, OnARingTheDefaultSpanFitsTheFaceAndNothingIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(design("18", "72", "6", "20", "1.4", true));
    EXPECT_EQ(box("txtTeethSpanneddef", 1).text(), "7");
    EXPECT_EQ(moveDefaultsAndCalculate(), std::vector<std::string>{});
    EXPECT_EQ(box("txtTeethSpanned", 1).text(), "7");
    expectEveryMeasurement();
}

TEST_F(ManufacturingDefaults, OnAnExternalPairTheDefaultSpanFitsTheFaceAndNothingIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(design("40", "68", "12", "15", "0.55", false));
    EXPECT_EQ(box("txtTeethSpanneddef", 1).text(), "9");
    EXPECT_EQ(moveDefaultsAndCalculate(), std::vector<std::string>{});
    EXPECT_EQ(box("txtTeethSpanned", 1).text(), "9");
    expectEveryMeasurement();
}

// At a face of 1.25 in no count spans the ring (over 7 teeth, the fewest on
// its flanks, touching at 12.4655 in, needs 1.2516 in): the frame says so, moves no count, and the
// box and the run log give the one cure.
TEST_F(ManufacturingDefaults, WhereNoSpanFitsTheFrameSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(design("18", "72", "6", "20", "1.25", true));
    const forms::TextBox& offered = box("txtTeethSpanneddef", 1);
    EXPECT_EQ(offered.text(), "none fits");
    EXPECT_THAT(offered.toolTipText().toStdString(), HasSubstr("measure it over pins"));
    const std::string typed = box("txtTeethSpanned", 1).text().toStdString();
    const auto boxes = moveDefaultsAndCalculate();
    EXPECT_EQ(box("txtTeethSpanned", 1).text().toStdString(), typed) << "no count is moved";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], HasSubstr("No number of teeth spans this gear on its involute flanks within its face: a span "
                                    "over 7 teeth, the fewest, needs 1.2516 in of face width. Use the pin measurement."));
    EXPECT_THAT(boxes[0], ::testing::Not(HasSubstr("move defaults")));
    // The run log gives the box's advice, in words apart.
    EXPECT_THAT(notes(), HasSubstr(" for the Gear at Max tooth thickness. No number of teeth spans this gear on its "
                                   "involute flanks within its face: a span over 7 teeth, the fewest, needs 1.2516 in "
                                   "of face width. Use the pin measurement."));
    for (const char* wrong : {"teeth min.", "select fewer", "GearMax", "GearMin"})
        EXPECT_THAT(notes(), ::testing::Not(HasSubstr(wrong)));
    // The default clearance, 0.025 / 6 in, moves as the frame shows it.
    for (int member : {0, 1}) {
        EXPECT_EQ(box("txtTIFdef", member).text(), "0.0042");
        EXPECT_EQ(box("txtTIF", member).text(), "0.0042");
    }
    // The pins the frame offered fit: their cells hold numbers.
    for (const auto& row : *startup->gobjMFGOutputs()->MFGArray()) {
        if (row[0].rfind("Pin measurement", 0) == 0) {
            EXPECT_FALSE(row[1].empty() || row[2].empty()) << row[0];
        }
    }
}

// An internal herringbone pair whose pinion a span over 7 teeth fails twice
// over, off its flanks and beyond its face: one notice for the member, with
// both reasons and one cure.
TEST_F(ManufacturingDefaults, OneMembersSpanIsToldOnceWithEveryReason)
{
    ASSERT_NO_FATAL_FAILURE(design("20", "60", "8", "15", "0.5", true));
    mfg().get<forms::MenuItem>(QStringLiteral("mnuExit")).click();
    main().get<forms::Label>(QStringLiteral("lblToothOrient")).setCaption(QStringLiteral("2"));
    main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).click();
    QCoreApplication::processEvents();
    mfg().get<forms::CommandButton>(QStringLiteral("cmdMoveDefaults")).click();
    for (int member : {0, 1})
        box("txtTeethSpanned", member).setText(QStringLiteral("7"));
    const std::size_t before = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
    mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
    QCoreApplication::processEvents();
    const auto shown = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(shown.size(), before + 1);
    const std::vector<std::string> boxes{shown.back().text.toStdString()};
    const auto count = [&](const std::string& part) {
        std::size_t found = 0;
        for (std::size_t at = boxes[0].find(part); at != std::string::npos; at = boxes[0].find(part, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("The pinion's span measurement"), 1u) << boxes[0];
    EXPECT_EQ(count("The gear's span measurement"), 1u) << boxes[0];
    EXPECT_THAT(boxes[0], HasSubstr("The pinion's span measurement (Max) and (Min) are left empty: a span over 7 teeth "
                                    "would touch the teeth at their tips, beyond the involute flanks, and it needs "));
    const auto counts = startup->Oset()->oPinion->SpanCountsThatFit();
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(count("Span " + std::to_string(counts->first) + " to " + std::to_string(counts->second) + " teeth."), 1u)
        << boxes[0];
}

// Helical 23/67, normal pitch 10, 18 deg: the default pins measure at or over
// the largest tip diameter at both thicknesses, the gear's odd count along its
// measuring line included, and a pin that would measure below them is refused.
TEST_F(ManufacturingDefaults, TheDefaultPinsMeasureOverTheTips)
{
    ASSERT_NO_FATAL_FAILURE(design("23", "67", "10", "18", "1", false));
    EXPECT_EQ(moveDefaultsAndCalculate(), std::vector<std::string>{});
    const auto value = [&](const std::string& description, std::size_t member) {
        for (const auto& row : *startup->gobjMFGOutputs()->MFGArray())
            if (row[0] == description)
                return std::stod(row[member]);
        ADD_FAILURE() << description;
        return 0.0;
    };
    for (std::size_t member : {1u, 2u}) {
        const double tip = std::max(value("Tip diameter (Max) (in) ", member), value("Tip diameter (Min) (in) ", member));
        EXPECT_GE(value("Pin measurement (Max) (in) ", member), tip) << member;
        EXPECT_GE(value("Pin measurement (Min) (in) ", member), tip) << member;
    }
    EXPECT_GE(value("Tip diameter (Max) (in) ", 2), 7.2448);
    // The gear's tips reach 7.2448 in (2 Rp + 0.2, Rp = 67 / (2 * 10 cos 18 deg));
    // its transverse thicknesses are 0.1632 and 0.1612 in. From the ball's
    // centre (inv phi_c as in the model tests), a pin stands past the tips
    // across a diameter from 0.16376 in at the Min thickness, along the
    // measuring line, 2 Rc cos(90 deg / 67) + d, only from 0.16427 in (at the
    // Max thickness from 0.16295 in). A 0.1640 in pin is refused at Min only.
    mfg().get<forms::MenuItem>(QStringLiteral("mnuEditValues")).click();
    box("txtPinDiam", 1).setText(QStringLiteral("0.164"));
    const std::size_t before = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
    mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
    QCoreApplication::processEvents();
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_THAT(boxes.back().text.toStdString(),
                HasSubstr("The gear's pin measurement (Min) is left empty: the pin of 0.1640 in does not reach past the "
                          "tips of the teeth"));
    for (const auto& row : *startup->gobjMFGOutputs()->MFGArray()) {
        if (row[0] == "Pin measurement (Min) (in) ") {
            EXPECT_EQ(row[2], "");
        }
        if (row[0] == "Pin measurement (Max) (in) ") {
            EXPECT_GE(std::stod(row[2]), 7.2448);
        }
    }
}

// The span values and counts below were worked apart from the program, in a
// separate calculation on the default design's conventions as above (addendum
// 1 / Pn and 0.003 in less, whole depth 2.25 / Pn, no edge break, clearance
// 0.025 / Pn as the frame shows it), anvils on the jaws' common normal.
class ManufacturingSpanContact : public ManufacturingDefaults {
protected:
    // Types a count for a member, builds the table, and gives the boxes it showed.
    std::vector<std::string> calculateOver(int member, const char* teeth)
    {
        return calculateWith("txtTeethSpanned", member, teeth);
    }
    std::vector<std::string> calculateWith(const char* name, int member, const char* typed)
    {
        mfg().get<forms::MenuItem>(QStringLiteral("mnuEditValues")).click();
        box(name, member).setText(QString::fromLatin1(typed));
        const std::size_t before = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
        mfg().get<forms::MenuItem>(QStringLiteral("mnuViewGrid")).click();
        QCoreApplication::processEvents();
        std::vector<std::string> shown;
        const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        for (std::size_t i = before; i < boxes.size(); ++i)
            shown.push_back(boxes[i].text.toStdString());
        return shown;
    }
    // The member's (1 pinion, 2 gear) cell of the row with this description.
    std::string cell(const std::string& description, std::size_t member)
    {
        for (const auto& row : *startup->gobjMFGOutputs()->MFGArray())
            if (row[0] == description)
                return row[member];
        ADD_FAILURE() << description;
        return {};
    }
    double number(const std::string& description, std::size_t member)
    {
        const std::string text = cell(description, member);
        return text.empty() ? -1.0 : std::stod(text);
    }
};

// 24/48, Pn 8, 20 deg, 30 deg helix, face 1.5 (psi_b 28.0243 deg). The gear:
// form 6.7267 in, smallest tip 7.1722 in; over 8 teeth W = 2.89237 (Max) and
// 2.89074 in (Min), touching at 6.8785 in, near its 6.9282 in pitch circle,
// and needing 1.3590 in of face; over 6 teeth W = 2.1543 in touches at 6.6642
// in, below the form. (Read in one transverse section, W / cos psi_b, over 8
// it would reach 7.1785 in, past the tip, and over 6 6.8374 in.) The
// defaults, nearest mid flank within the face: the gear 8 (over 9, nearer,
// needs 1.5323 in of face), the pinion 5, touching at 3.5369 in between its
// form 3.2743 in and tip 3.7081 in, W = 1.72213 and 1.72050 in.
TEST_F(ManufacturingSpanContact, AHelicalGearsSpanIsReadWhereTheAnvilsTouch)
{
    ASSERT_NO_FATAL_FAILURE(design("24", "48", "8", "30", "1.5", false));
    EXPECT_EQ(box("txtTeethSpanneddef", 0).text(), "5");
    EXPECT_EQ(box("txtTeethSpanneddef", 1).text(), "8");
    EXPECT_EQ(moveDefaultsAndCalculate(), std::vector<std::string>{});
    expectEveryMeasurement();
    EXPECT_NEAR(number("True involute form diameter (in) ", 2), 6.7267, 0.00006);
    EXPECT_NEAR(number("Span measurement (Max) (in) ", 2), 2.89237, 0.00006);
    EXPECT_NEAR(number("Span measurement (Min) (in) ", 2), 2.89074, 0.00006);
    EXPECT_NEAR(number("Span measurement (Max) (in) ", 1), 1.72213, 0.00006);
    EXPECT_NEAR(number("Span measurement (Min) (in) ", 1), 1.72050, 0.00006);

    const auto refused = calculateOver(1, "6");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_THAT(refused[0], HasSubstr("The gear's span measurement (Max) and (Min) are left empty: a span over 6 teeth "
                                      "would touch the teeth toward the root, inside their true involute form "
                                      "diameter of 6.7267 in. Span 7 to 8 teeth."));
    EXPECT_EQ(cell("Span measurement (Max) (in) ", 2), "");
    EXPECT_EQ(cell("Span measurement (Min) (in) ", 2), "");
}

// 23/67, Pn 10, 20 deg, 18 deg helix (psi_b 16.8808 deg). The pinion: form
// 2.2805 in, smallest tip 2.6124 in; over 6 teeth W = 1.65905 in touches at
// 2.7607 in, past the tip; over 4, W = 1.06862 (Max) and 1.06684 in (Min),
// at 2.4793 in. Its flanks take 2 to 5. The gear: over 7 teeth W = 2.02536
// in touches at 6.8590 in, inside its 6.8887 in form; it takes 8 to 10, and 9
// by default (9.24 teeth at mid flank); the pinion 4 (3.71).
TEST_F(ManufacturingSpanContact, ASpanPastThePinionsTipsIsRefusedAndOneOnItsFlanksPrinted)
{
    ASSERT_NO_FATAL_FAILURE(design("23", "67", "10", "18", "1", false));
    EXPECT_EQ(box("txtTeethSpanneddef", 0).text(), "4");
    EXPECT_EQ(box("txtTeethSpanneddef", 1).text(), "9");
    EXPECT_EQ(moveDefaultsAndCalculate(), std::vector<std::string>{});
    const auto refused = calculateOver(0, "6");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_THAT(refused[0], HasSubstr("The pinion's span measurement (Max) and (Min) are left empty: a span over 6 "
                                      "teeth would touch the teeth at their tips, beyond the involute flanks. Span 2 "
                                      "to 5 teeth."));
    EXPECT_EQ(cell("Span measurement (Max) (in) ", 1), "");
    EXPECT_EQ(calculateOver(0, "4"), std::vector<std::string>{});
    EXPECT_NEAR(number("Span measurement (Max) (in) ", 1), 1.06862, 0.00006);
    EXPECT_NEAR(number("Span measurement (Min) (in) ", 1), 1.06684, 0.00006);
    const auto fillet = calculateOver(1, "7");
    ASSERT_EQ(fillet.size(), 1u);
    EXPECT_THAT(fillet[0], HasSubstr("a span over 7 teeth would touch the teeth toward the root, inside their "
                                     "true involute form diameter of 6.8887 in"));
}

// An internal 20/60 pair, Pn 8, 20 deg, 30 deg helix, face 3. The ring's
// flanks run from its largest tip, 8.4163 in, out to its form, 8.8905 in;
// its default, 9 teeth (9.31 at mid flank), W = 3.66525 (Max) and 3.66687 in
// (Min), touches at 8.6145 in. (The count a transverse reading would offer, 7,
// touches at 8.3916 in, inside the tips.) The pinion's default is 4. The
// ring's tips reach the pinion at 1.34612 in; its full-radius fillet, worked
// on the virtual spur gear of its normal section (20 / cos^3 30 deg teeth,
// the depth below the pitch circle kept), meets its involute at 1.34627 in
// at its Min thickness (hand_checks/pins_form.py): the only thing told.
TEST_F(ManufacturingSpanContact, ARingsDefaultSpanLiesOnItsInvolute)
{
    ASSERT_NO_FATAL_FAILURE(design("20", "60", "8", "30", "3", true));
    EXPECT_EQ(box("txtTeethSpanneddef", 0).text(), "4");
    EXPECT_EQ(box("txtTeethSpanneddef", 1).text(), "9");
    EXPECT_EQ(moveDefaultsAndCalculate(),
              std::vector<std::string>{"The pinion's true involute form diameter, 2.6860 in, lies below the diameter at "
                                       "which its full-radius root fillet meets the involute, 2.6925 in: the gear's "
                                       "tips run on its fillet. The Tooth Proportions step names what cures it."});
    expectEveryMeasurement();
    EXPECT_NEAR(number("Span measurement (Max) (in) ", 2), 3.66525, 0.00006);
    EXPECT_NEAR(number("Span measurement (Min) (in) ", 2), 3.66687, 0.00006);
    const auto refused = calculateOver(1, "7");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_THAT(refused[0], HasSubstr("The gear's span measurement (Max) and (Min) are left empty: a span over 7 teeth "
                                      "would touch the teeth at their tips, beyond the involute flanks."));
}

// The default design with a stub pinion, addendum factor 0.1 and whole depth
// 0.3: no pin fits it at both thicknesses. The frame offers none, move
// defaults moves none, and the sheet asks for no other pin: every place
// names the one cure.
TEST_F(ManufacturingSpanContact, WhereNoPinFitsNoneIsOfferedOrAskedFor)
{
    ASSERT_NO_FATAL_FAILURE(walkSpurToToothProportions());
    main().get<forms::TextBox>(QStringLiteral("txtODDim"), 0).setText(QStringLiteral("0.1"));
    main().get<forms::TextBox>(QStringLiteral("txtWholeDepth"), 0).setText(QStringLiteral("0.3"));
    press(main(), "cmdFinished");
    ASSERT_EQ(current(), "Scoring and SubShear Graphs") << messagesShown();
    ASSERT_FALSE(startup->Oset()->oPinion->PinRangeThatFits().has_value());
    main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(mfg().visible());
    const bool spanFits = startup->Oset()->oPinion->SpanCountsThatFit().has_value();
    const std::string cure = spanFits ? "measure its span" : "check its tooth thickness another way";

    auto& offered = mfg().get<forms::ComboBox>(QStringLiteral("cmbPin"), 0);
    EXPECT_EQ(offered.text(), "");
    EXPECT_THAT(offered.toolTipText().toStdString(),
                HasSubstr("No pin diameter fits the pinion's tooth spaces at both tooth thicknesses"));
    EXPECT_THAT(offered.toolTipText().toStdString(), HasSubstr(cure));

    box("txtPinDiam", 0).setText(QStringLiteral("0.216"));
    const auto boxes = moveDefaultsAndCalculate();
    EXPECT_EQ(box("txtPinDiam", 0).text(), "0.216") << "no pin is moved";
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_THAT(boxes[0], HasSubstr("No pin is offered for the pinion, so none was moved."));
    EXPECT_THAT(boxes[0], HasSubstr(spanFits ? "No pin diameter fits: measure its span."
                                             : "No pin diameter fits, nor does any span"));
    EXPECT_THAT(boxes[1], HasSubstr("The pinion's pin measurement"));
    EXPECT_THAT(boxes[1], HasSubstr(spanFits ? "No pin diameter fits the pinion's tooth spaces at both tooth "
                                               "thicknesses. Use the span measurement."
                                             : "no span fits it either"));
    for (const std::string& told : boxes) {
        EXPECT_THAT(told, ::testing::Not(HasSubstr("Choose a bigger pin"))) << told;
        EXPECT_THAT(told, ::testing::Not(HasSubstr("not in pin list"))) << told;
    }
    EXPECT_THAT(notes(), ::testing::Not(HasSubstr("bigger")));

    // With no pin offered an empty box is no pin: the table is built, and
    // the pinion's notice asks for none.
    const auto emptied = calculateWith("txtPinDiam", 0, "");
    ASSERT_EQ(startup->manufacturingWindow().ViewState(), 1) << ::testing::PrintToString(emptied);
    ASSERT_GE(emptied.size(), 1u);
    EXPECT_THAT(emptied.back(), HasSubstr("The pinion's pin measurement (Max) and (Min) are left empty: no pin "
                                          "diameter is given. No pin diameter fits the pinion's tooth spaces"));
    EXPECT_THAT(emptied.back(), ::testing::Not(HasSubstr("Enter the pin")));
    EXPECT_THAT(emptied.back(), ::testing::Not(HasSubstr("must be a number")));
}

// An internal 13/29 pair at Pd 12: the ring's tip circle, 2.2500 in, lies
// inside its base circle, 2.2709 in, and Tooth Proportions refuses it. The
// sheet, opened all the same, says why in words: no error number, no
// default, no table.
TEST_F(ManufacturingSpanContact, ARefusedRingSaysWhyTheSheetCannotBeMade)
{
    next();
    ASSERT_EQ(current(), "Main Inputs");
    type("txtNumTeeth", 0, "13");
    type("txtNumTeeth", 1, "29");
    type("txtDP", -1, "12");
    next();
    ASSERT_EQ(current(), "Center Distance");
    auto& mesh = main().get<forms::OptionButton>(QStringLiteral("optMesh"), 1);
    QTest::mouseClick(mesh.widget(), Qt::LeftButton, {}, QPoint(6, mesh.widget()->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(mesh.isSelected());
    press(main(), "cmdFinished");
    ASSERT_EQ(current(), "Tooth Proportions") << messagesShown();
    EXPECT_THAT(messagesShown(), HasSubstr("Base radius of gear larger than addendum radius"));

    const std::size_t before = messages().size();
    main().get<forms::MenuItem>(QStringLiteral("mnuMFGOutputs")).click();
    QCoreApplication::processEvents();
    const std::vector<std::string> all = messages();
    ASSERT_GT(all.size(), before);
    EXPECT_THAT(all[before], HasSubstr("The manufacturing outputs cannot be made for this design: Tooth Proportions "
                                       "refuses it (base radius larger than addendum radius), because the gear's base "
                                       "circle, of 2.2709 in diameter, lies beyond its tip circle less the edge break, "
                                       "of 2.2500 in"));
    for (std::size_t i = before; i < all.size(); ++i) {
        EXPECT_THAT(all[i], ::testing::Not(HasSubstr("Error 5"))) << all[i];
        EXPECT_THAT(all[i], ::testing::Not(HasSubstr("Invalid procedure call"))) << all[i];
    }
    if (mfg().visible()) {
        for (int member : {0, 1}) {
            EXPECT_EQ(box("txtTeethSpanneddef", member).text(), "") << member;
            EXPECT_EQ(mfg().get<forms::ComboBox>(QStringLiteral("cmbPin"), member).text(), "") << member;
        }
        const auto shown = moveDefaultsAndCalculate();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_THAT(shown[0], ::testing::StartsWith("The manufacturing outputs cannot be made for this design"));
        EXPECT_THAT(shown[1], HasSubstr("Tooth Proportions refuses it"));
        EXPECT_THAT(shown[1], ::testing::Not(HasSubstr("previous table")));
        EXPECT_EQ(startup->manufacturingWindow().ViewState(), 3) << "the edit panel stays";
        ASSERT_NE(startup->gobjMFGOutputs(), nullptr);
        EXPECT_FALSE(startup->gobjMFGOutputs()->MFGArray().has_value());
    }
}

} // namespace
