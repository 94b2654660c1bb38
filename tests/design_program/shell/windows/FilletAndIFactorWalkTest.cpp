#include "design_program/shell/windows/OpenedDesignWalk.h"

#include "results/ResultTable.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The default design (20/40, Pd 8, 20 degrees, addenda 1 / Pd less 0.003
// in, whole depths 2.25 / Pd, full circular roots) opened from the File menu
// with some records changed, and walked by Next as far as it goes.
class FilletAndIFactorWalk : public OpenedDesignWalk {
protected:
    std::string cell(const std::string& step, const std::string& key, int column)
    {
        const cindrel::results::ResultTable& table = *navigator().state(step).StateString;
        return cindrel::results::cellText(table.at(rowOf(table, key), column), nullptr);
    }
};

// Addenda 1.6 / 0.4: the gear's largest tip, 2.5 + 0.05 = 2.55 in, rolls
// sqrt(2.55^2 - 2.349232^2) = 0.991650 in along the line of action, which
// leaves 3.75 sin 20 - 0.991650 = 0.290926 in from the pinion's base
// tangent point: radius sqrt(0.290926^2 + 1.174616^2) = 1.210108 in on the
// pinion, below where its full circular fillet meets the involute (the
// table's "Minimum involute point" row, 1.235 in).
TEST_F(FilletAndIFactorWalk, ContactOnAFullCircularFilletIsToldWithBothRadii)
{
    ASSERT_NO_FATAL_FAILURE(open("long pinion.cnd", {{"frmMain_txtODDim#0", "1.6"}, {"frmMain_txtODDim#1", "0.4"}}));
    walkTo(AnalysesStep);
    const std::vector<std::string> all = told();
    std::vector<std::string> fillet;
    for (const std::string& text : all)
        if (text.find("contact on the fillet") != std::string::npos)
            fillet.push_back(text);
    ASSERT_EQ(fillet.size(), 1u) << messagesShown();
    const std::string form = cell("Tooth Proportions", "RTan", 1);
    EXPECT_EQ(form.substr(0, 5), "1.235");
    EXPECT_THAT(fillet[0], StartsWith("Tooth Proportions: contact on the fillet. The pinion's full circular fillet "
                                      "meets its involute at a radius of " +
                                      form.substr(0, 5)));
    EXPECT_THAT(fillet[0], HasSubstr("but the gear's tips reach down to a radius of 1.2101 in on it"));
    EXPECT_THAT(fillet[0], HasSubstr("no hob change cures it"));
}

TEST_F(FilletAndIFactorWalk, TheDefaultFullCircularFilletsAreToldNothing)
{
    ASSERT_NO_FATAL_FAILURE(open("default.cnd", {}));
    walkTo(AnalysesStep);
    EXPECT_EQ(current(), AnalysesStep);
    EXPECT_THAT(told(), ::testing::IsEmpty());
}

// 8/40 at Pd 20, 17.5 degrees, the pinion's addendum 0.917 / 20: base radius
// 0.2 cos 17.5 = 0.190743 in, least tip 0.2 + 0.04585 - 0.003 = 0.24285 in
// rolling 0.150310 in, a base pitch pi cos 17.5 / 20 = 0.149810 in: the
// lowest point of single tooth contact lies 0.000500 in from the base
// tangent point, and with the gear's 0.360847 - 0.000500 in, I = cos 17.5 x
// 0.000500 x 0.360347 / (0.360847 x 0.4) = 0.00119, 0.001 to three
// decimals. I = 0.0016 asks for 0.000672 in there, a tip of 0.244270 in,
// an addendum factor of 0.919128 with the 0.06 of tolerance: 0.9192 as
// typed (I = 0.00161, the contact ratio 1.48).
const std::map<std::string, std::string> TinyI = {{"frmMain_txtNumTeeth#0", "8"},   {"frmMain_txtDP", "20"},
                                                   {"frmMain_txtPADeg", "17.5"},     {"frmMain_txtPARad", "0.3054326"},
                                                   {"frmMain_txtODDim#0", "0.917"}};

std::map<std::string, std::string> with(std::map<std::string, std::string> records,
                                        const std::map<std::string, std::string>& more)
{
    for (const auto& [key, value] : more)
        records[key] = value;
    return records;
}

const char* const TinyIReason = "Invalid I geometry factor\r\nI = 0.001: I is worked from the radii of curvature of "
                                "the flanks at the pinion's lowest point of single tooth contact, where the pinion's "
                                "is 0.0005 in";
const char* const TinyICure = "A pinion addendum factor of at least 0.9192";

TEST_F(FilletAndIFactorWalk, AFailingIStopsBothRootFormsWithItsReasonAndCure)
{
    const struct {
        const char* name;
        std::map<std::string, std::string> records;
        const char* stopsOn;
    } cases[] = {
        {"full circular", TinyI, "Tooth Proportions"},
        {"hobbed", with(TinyI, {{"frmMain_lblFilletType#0", "1"}, {"frmMain_lblFilletType#1", "1"}}), "Gear Hob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(open("tiny I.cnd", c.records));
        walkTo(AnalysesStep);
        EXPECT_EQ(current(), c.stopsOn);
        const std::vector<std::string> shown = told();
        ASSERT_FALSE(shown.empty());
        EXPECT_THAT(shown.back(), StartsWith(TinyIReason));
        EXPECT_THAT(shown.back(), HasSubstr(TinyICure));
        EXPECT_FALSE(navigator().state("Horsepower and CP").StateString.has_value());

        // The cure typed back is rated.
        ASSERT_NO_FATAL_FAILURE(open("cured.cnd", with(c.records, {{"frmMain_txtODDim#0", "0.9192"}})));
        walkTo(AnalysesStep);
        EXPECT_EQ(current(), AnalysesStep) << messagesShown();
        for (const std::string& text : told())
            EXPECT_THAT(text, ::testing::Not(HasSubstr("Invalid I geometry factor")));
        EXPECT_EQ(navigator().IFactor, 0.002);
    }
}

} // namespace
