#include "outputs/T_MFGOutputs.h"

#include "design_program/model/RecordingShell.h"
#include "design_program/model/ReferencePairs.h"
#include "model/MMath.h"
#include "model/T_Gear.h"
#include "model/T_Hob.h"
#include "model/T_Set.h"
#include "runtime/ErrorReporter.h"
#include "runtime/RuntimeError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The sheet's true involute form diameter stands on the involute: none where
// the mate's tips reach below the base circle, and told where it lies below
// the root or below what the hob cuts. Expected values by hand:
// tests/design_program/model/hand_checks/fillet_contact.py and the comments.
namespace {

using cindrel::model::T_Gear;
using cindrel::model::T_Set;
using cindrel::model::testing::PairInputs;
using cindrel::model::testing::RecordingShell;
using cindrel::outputs::MfgHost;
using cindrel::outputs::MfgUnits;
using cindrel::outputs::T_MFGOutputs;
using ::testing::HasSubstr;
using ::testing::Not;
namespace MMath = cindrel::model::MMath;

class Host : public MfgHost, public runtime::ErrorReporter {
public:
    MfgUnits units() const override { return {}; }
    void replaceClipboardText(std::string_view) override {}
    void showRunLogText(std::string_view) override {}
    runtime::ErrorReporter& errorReporter() override { return *this; }
    void reportError(std::string_view, std::string_view, std::string_view, std::string_view description,
                     std::string_view) override
    {
        errors.emplace_back(description);
    }
    std::vector<std::string> errors;
};

struct Sheet {
    explicit Sheet(const PairInputs& in) { cindrel::model::testing::setUpPair(pair, in); }
    T_MFGOutputs::Table build()
    {
        T_MFGOutputs table(pair, host);
        table.Decimals(3); // four decimals
        const T_MFGOutputs::Table rows = table.NewMFGArray();
        told = table.leftEmpty();
        return rows;
    }
    static const T_MFGOutputs::Row& row(const T_MFGOutputs::Table& rows, const std::string& description)
    {
        for (const auto& r : rows)
            if (r[0] == description)
                return r;
        throw std::runtime_error("no row " + description);
    }
    RecordingShell shell;
    T_Set pair{shell};
    Host host;
    std::string told;
};

const std::string formRow = "True involute form diameter (in) ";
const std::string lowestContactRow = "Radius at Lowest Contact (in) ";

TEST(MfgFormDiameter, NoFormWhereTheMatesTipsReachBelowTheBaseCircle)
{
    // 7/40, Pd 10, 14.5 deg: the gear's tips (2.1 in) meet the line of action
    // 2.35 sin 14.5 - sqrt(2.1^2 - Rb2^2) = -0.224477 in short of the pinion's
    // tangent point: roll angle -0.662465 rad = -37.957 deg. The mirror above
    // the base circle would be a form diameter of 0.8129 in.
    PairInputs in;
    in.pinionTeeth = 7;
    in.normalPressureAngleDegrees = 14.5;
    Sheet sheet(in);
    ASSERT_NEAR(MMath::Rad2Deg(sheet.pair.oPinion->The_lc(0)), -37.957, 5e-4);
    const auto rows = sheet.build();
    EXPECT_EQ(Sheet::row(rows, formRow)[1], "");
    EXPECT_EQ(Sheet::row(rows, lowestContactRow)[1], "");
    EXPECT_NE(Sheet::row(rows, formRow)[2], "");
    EXPECT_THAT(sheet.told, HasSubstr("The pinion's true involute form diameter and radius at lowest contact are left "
                                      "empty: the gear's tips reach below its base circle (roll angle at lowest "
                                      "contact -37.957\u00B0), where it has no involute"));
    EXPECT_NE(sheet.told.find("The pinion's true involute form diameter"), std::string::npos);
}

TEST(MfgFormDiameter, AFormBelowTheRootIsTold)
{
    // 20/40 at Pd 8, a stub pinion: addendum 0.1 / Pd, whole depth 0.3 / Pd,
    // root radius 1.25 + 0.0125 - 0.0375 = 1.225 in. The gear's tips (2.625
    // in) reach the pinion at 1.17988 in: a form diameter of 2.3598 in.
    PairInputs in;
    in.normalDiametralPitch = 8;
    in.pinionAddendumFactor = 0.1;
    Sheet sheet(in);
    sheet.pair.oPinion->aaDedendumFactor(0.2);
    const auto rows = sheet.build();
    EXPECT_EQ(Sheet::row(rows, formRow)[1], "2.3598");
    EXPECT_THAT(sheet.told, HasSubstr("The pinion's true involute form diameter, 2.3598 in, lies below its root "
                                      "diameter of 2.4500 in"));
}

// The default design at Pd 8, teeth 0.1933 / 0.1943 in thick, the pinion
// hobbed: the gear's tips reach the pinion at 1.17988 in.
struct HobbedSheet : Sheet {
    HobbedSheet(double addendum, double thickness, double edgeRadius) : Sheet(inputs())
    {
        T_Gear& pinion = *pair.oPinion;
        pinion.aaToothThickness(1, 0, 1, 1, 0, 0.1933);
        pinion.aaToothThickness(1, 1, 1, 1, 0, 0.1943);
        pinion.aaFilletRadius(1);
        pinion.oHob->Addendum(addendum / 8);
        pinion.oHob->HobTTk(thickness / 8);
        pinion.oHob->TipRadius(edgeRadius / 8);
    }
    static PairInputs inputs()
    {
        PairInputs in;
        in.normalDiametralPitch = 8;
        return in;
    }
};

TEST(MfgFormDiameter, AFormBelowWhatTheHobCutsIsTold)
{
    // Hob 1.1, 1.5708, 0.5499 per unit pitch: its form at the thicker tooth
    // lies at 1.18409 in (diameter 2.3682 in), above the contact.
    HobbedSheet sheet(1.1, 1.5708, 0.5499);
    const auto rows = sheet.build();
    EXPECT_EQ(Sheet::row(rows, formRow)[1], "2.3598");
    EXPECT_THAT(sheet.told, HasSubstr("The pinion's true involute form diameter, 2.3598 in, lies below the diameter "
                                      "down to which its hob cuts the involute, 2.3682 in: the gear's tips run on its "
                                      "fillet. The Pinion Hob step names what cures it."));
    // The step has tried each change of the hob against this contact: the sheet gives no cure of its own.
    EXPECT_THAT(sheet.told, Not(HasSubstr("Change the hob")));
}

TEST(MfgFormDiameter, AFormBelowWhereAFullRadiusFilletMeetsTheInvoluteIsTold)
{
    // 20/40, Pd 8, addenda 1.6 / 0.4 per Pd, whole depths 2.25, full-radius
    // roots: the gear's tips reach the pinion at 1.21008 in, its fillet meets
    // the involute at 1.23362 in (hand_checks/pins_form.py).
    PairInputs in;
    in.normalDiametralPitch = 8;
    in.pinionAddendumFactor = 1.6;
    in.gearAddendumFactor = 0.4;
    Sheet sheet(in);
    sheet.pair.oPinion->aaDedendumFactor(0.65);
    sheet.pair.oGear->aaDedendumFactor(1.85);
    const auto rows = sheet.build();
    EXPECT_EQ(Sheet::row(rows, formRow)[1], "2.4202");
    EXPECT_THAT(sheet.told, HasSubstr("The pinion's true involute form diameter, 2.4202 in, lies below the diameter "
                                      "at which its full-radius root fillet meets the involute, 2.4672 in: the gear's "
                                      "tips run on its fillet. The Tooth Proportions step names what cures it."));

    // With the gear hobbed, the full-radius pinion is told at the Gear Hob step, the last one.
    T_Gear& gear = *sheet.pair.oGear;
    gear.aaFilletRadius(1);
    gear.oHob->Addendum(1.85 / 8);
    gear.oHob->HobTTk(1.5708 / 8);
    gear.oHob->TipRadius(0.3 / 8);
    sheet.build();
    EXPECT_THAT(sheet.told, HasSubstr("The pinion's true involute form diameter, 2.4202 in, lies below the diameter "
                                      "at which its full-radius root fillet meets the involute, 2.4672 in: the gear's "
                                      "tips run on its fillet. The Gear Hob step names what cures it."));
}

// The pin notice names the bound it missed at each thickness.
TEST(MfgFormDiameter, APinShortOfTheFormNamesTheBoundThatGoverns)
{
    // 8/40, Pd 10, 14.5 deg, pinion teeth 0.1531 / 0.1571 in, standard hob:
    // the gear's tips reach below its base circle, so there is no form row,
    // but the hob's involute begins at 0.39412 in (Min) and 0.39266 in (Max).
    // A pin of 0.165 touches at 0.39282 (Min) and 0.39541 (Max); the pins from
    // 0.16727 up reach the form at both.
    PairInputs in;
    in.pinionTeeth = 8;
    in.normalPressureAngleDegrees = 14.5;
    Sheet sheet(in);
    T_Gear& pinion = *sheet.pair.oPinion;
    pinion.aaToothThickness(1, 0, 1, 0, 0, 0.1531);
    pinion.aaToothThickness(1, 1, 1, 0, 0, 0.1571);
    pinion.aaFilletRadius(1);
    pinion.oHob->SetDefaultHob(1);
    T_MFGOutputs table(sheet.pair, sheet.host);
    table.Decimals(3);
    table.PinDiam(0, 0.165);
    table.PinDiam(1, 0.1728);
    const auto rows = table.NewMFGArray();
    EXPECT_EQ(Sheet::row(rows, formRow)[1], "");
    EXPECT_EQ(Sheet::row(rows, "Pin measurement (Min) (in) ")[1], "");
    EXPECT_NE(Sheet::row(rows, "Pin measurement (Max) (in) ")[1], "");
    EXPECT_THAT(table.leftEmpty(),
                HasSubstr("The pinion's pin measurement (Min) is left empty: the pin of 0.1650 in would touch the "
                          "flanks inside the diameter of 0.7882 in at which the involute their hob cuts begins, where "
                          "the flank is no involute. Choose a bigger pin."));
    EXPECT_THAT(table.leftEmpty(), HasSubstr("A pin from 0.1673 to "));
}

TEST(MfgFormDiameter, ARingsPinNamesBothBoundsWhereTheyDiffer)
{
    // 20/60 internal, Pd 10, ring teeth 0.1531 / pi/20 in cut by a rack of
    // 0.95 / 1.5708 / 0.3 per Pd: its flank ends at the pinion's reach,
    // 3.08616 in, at Min and at the rack's form, 3.08220 in, at Max. A pin of
    // 0.1 touches outside both: 3.08955 (Min), 3.08464 (Max).
    Sheet sheet(cindrel::model::testing::internalPairInputs());
    T_Gear& ring = *sheet.pair.oGear;
    ring.aaToothThickness(1, 0, 1, 0, 0, 0.1531);
    ring.aaToothThickness(1, 1, 1, 0, 0, MMath::Pi / 20);
    ring.aaFilletRadius(1);
    ring.oHob->Addendum(0.095);
    ring.oHob->HobTTk(0.15708);
    ring.oHob->TipRadius(0.03);
    T_MFGOutputs table(sheet.pair, sheet.host);
    table.Decimals(3);
    table.PinDiam(0, 0.1728);
    table.PinDiam(1, 0.1);
    table.NewMFGArray();
    EXPECT_THAT(table.leftEmpty(),
                HasSubstr("the pin of 0.1000 in would touch the flanks outside the diameter of 6.1644 in at which "
                          "the involute their hob cuts begins at the Max tooth thickness and outside their true involute "
                          "form diameter of 6.1723 in at the Min, where the flank is no involute."));
}

TEST(MfgFormDiameter, TheDefaultDesignsHobTellsNothingOfTheForm)
{
    // Hob 1.25, 1.5708, 0.3: its form, at most 1.17513 in, lies below the contact.
    HobbedSheet sheet(1.25, 1.5708, 0.3);
    const auto rows = sheet.build();
    EXPECT_EQ(Sheet::row(rows, formRow)[1], "2.3598");
    EXPECT_THAT(sheet.told, Not(HasSubstr("form diameter")));
}

} // namespace
