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
                                      "fillet. Change the hob at the Pinion Hob step."));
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
