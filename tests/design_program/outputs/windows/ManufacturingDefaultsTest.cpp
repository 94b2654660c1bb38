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
// thicknesses (transverse 0.276601 and 0.274601 in on the 18/72 ring, 0.133517
// and 0.131517 in on the 40/68 pair): the span W = ((n - e) PB + e tb) cos psi_b
// touches at D^2 = Db^2 + (W / cos psi_b)^2, which must lie on the involute
// flanks (ring: outward of its largest tip radius 6.2214 in and inward of its
// true involute form, the lowest contact from the pinion's tip on the line of
// action plus 0.0042 in, 6.5312 in; the 68-tooth gear: outward of its form
// 2.8648 in and inward of its smallest tip 3.0136 in), and W sin psi_b
// within the face, psi_b = atan(tan psi cos phi_t): 18.7472 deg on the ring,
// 14.0761 deg on the 40/68 pair. The ring takes 7 to 9 teeth on its flanks;
// over 7 teeth it needs 1.2516 in of face, over 8 1.4097 in, over 9 1.5679
// in. The 68-tooth gear takes 7 to 9; over 8 teeth 0.4696 in, over 9 0.5294
// in.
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
    EXPECT_EQ(box("txtTeethSpanneddef", 1).text(), "8");
    EXPECT_EQ(moveDefaultsAndCalculate(), std::vector<std::string>{});
    EXPECT_EQ(box("txtTeethSpanned", 1).text(), "8");
    expectEveryMeasurement();
}

// At a face of 1.25 in no count spans the ring (over 7 teeth, the fewest on
// its flanks, needs 1.2516 in): the frame says so, moves no count, and the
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

} // namespace
