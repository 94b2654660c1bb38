/*
 * Tests the shell's text helpers. They pack degree, minute and second boxes into one angle text
 * and cut it back into boxes. They also give the complement of a percentage and suggest an
 * addendum modification coefficient from a pair's sum. Every helper returns an empty optional for
 * text that is not a number, and each test checks both accepted and refused inputs.
 */
#include "shell/AuxiliaryFields.h"

#include <gtest/gtest.h>

namespace {

using cindrel::shell::complementPercentage;
using cindrel::shell::packHelixAngle;
using cindrel::shell::packPressureAngle;
using cindrel::shell::suggestedGearCoefficient;
using cindrel::shell::suggestedPinionCoefficient;
using cindrel::shell::unpackAngle;

// The degree, minute and second box texts and the expected packed text; the packed text is empty
// where nothing should pack.
struct AngleCase {
    const char* d;
    const char* m;
    const char* s;
    const char* packed;
};

TEST(PackedAngles, HelixAngleIsAPlainNumberThatKeepsTheSecondsFraction)
{
    // Empty boxes count as 0 and spaces around a part are dropped: " 5", "3 ", " " packs to 50300.
    // A fraction of the seconds stays.
    const AngleCase cases[] = {{"20", "15", "30", "201530"}, {"5", "", "", "50000"},   {"5", "30", "0", "53000"},
                               {"20", "15", "30.5", "201530.5"}, {"", "", "", "0"},     {" 5", "3 ", " ", "50300"}};
    for (const AngleCase& c : cases)
        EXPECT_EQ(packHelixAngle(c.d, c.m, c.s).value_or("none").toStdString(), c.packed)
            << c.d << " " << c.m << " " << c.s;
}

// A box that holds no number, or a negative part, packs nothing: the hidden
// label keeps the angle it had, and the step refuses the box.
TEST(PackedAngles, ABoxThatIsNoNumberPacksNothing)
{
    // Letters, a comma, a space inside a number, a trailing operator, and a negative part in each
    // position.
    const AngleCase cases[] = {{"x", "2", "3", ""},  {"20", "1,", "0", ""}, {"20", "15", "3x", ""},
                               {"1 2", "", "", ""}, {"20", "", "5*", ""},  {"20", "-5", "0", ""},
                               {"-2", "0", "0", ""}, {"20", "0", "-3", ""}};
    for (const AngleCase& c : cases) {
        EXPECT_FALSE(packHelixAngle(c.d, c.m, c.s)) << c.d << " " << c.m << " " << c.s;
        EXPECT_FALSE(packPressureAngle(c.d, c.m, c.s)) << c.d << " " << c.m << " " << c.s;
    }
}

TEST(PackedAngles, PressureAngleRoundsEachPartToTwoDigits)
{
    // Each part is rounded by itself: minutes 29.6 become 30 and seconds 0.4 become 00, giving
    // "143000". A short degree part keeps its leading zero.
    const AngleCase cases[] = {{"20", "15", "30", "201530"}, {"5", "", "", "050000"}, {"5", "30", "0", "053000"},
                               {"14", "29.6", "0.4", "143000"}, {"", "", "", "000000"}};
    for (const AngleCase& c : cases)
        EXPECT_EQ(packPressureAngle(c.d, c.m, c.s).value_or("none").toStdString(), c.packed)
            << c.d << " " << c.m << " " << c.s;
}

TEST(PackedAngles, UnpackingPadsToSixDigitsAndCutsThemIntoPairs)
{
    // "50000" is padded to "050000"; seconds 30.5 round to 31; text that is not a number gives
    // zeros; "1234567" uses its first six digits; "1e999" gives empty parts.
    const std::pair<const char*, std::array<const char*, 3>> cases[] = {
        {"201530", {"20", "15", "30"}},   {"50000", {"05", "00", "00"}}, {"050000", {"05", "00", "00"}},
        {"201530.5", {"20", "15", "31"}}, {"lblPADMS", {"00", "00", "00"}}, {"1234567", {"12", "34", "56"}},
        {"1e999", {"", "", ""}}};
    for (const auto& [packed, parts] : cases) {
        const auto unpacked = unpackAngle(packed);
        for (std::size_t part = 0; part < 3; ++part)
            EXPECT_EQ(unpacked[part].toStdString(), parts[part]) << packed << " part " << part;
    }
    // Both packings of the same boxes unpack to the same boxes.
    EXPECT_EQ(unpackAngle(*packHelixAngle("5", "3", "7")), unpackAngle(*packPressureAngle("5", "3", "7")));
}

TEST(PercentageSplit, TheOtherMemberGetsTheComplementOfANumber)
{
    // 100 minus the number: 45 gives 55 and 120 gives -20. "1,000" reads as 1000 and gives -900.
    EXPECT_EQ(complementPercentage("45")->toStdString(), "55");
    EXPECT_EQ(complementPercentage(" 12.5 ")->toStdString(), "87.5");
    EXPECT_EQ(complementPercentage("120")->toStdString(), "-20");
    EXPECT_EQ(complementPercentage("1,000")->toStdString(), "-900");
    // A decimal comma or a slip fills nothing: the other share stays as it was.
    for (const char* text : {"45%", "", "50,5", "0,5", "50.5.", "5 0"})
        EXPECT_FALSE(complementPercentage(text)) << text;
}

TEST(SuggestedAddendumModification, ComplementsThePairsSumForEitherMesh)
{
    // S = 0.5: external x1 = 0.5 - 0.2; internal x1 = 0.5 + 0.2 and x0 = (0.5 - x1) / -1.
    EXPECT_EQ(suggestedGearCoefficient(0.5, 1, "0.2")->toStdString(), ".3");
    EXPECT_EQ(suggestedGearCoefficient(0.5, -1, "0.2")->toStdString(), ".7");
    EXPECT_EQ(suggestedPinionCoefficient(0.5, 1, "0.2")->toStdString(), ".3");
    EXPECT_EQ(suggestedPinionCoefficient(0.5, -1, "0.2")->toStdString(), "-.3");
    // Results drop the leading zero and keep at most four decimals. 2.25 - 0.25 shows as "2.", and
    // 0 - 0.123456 gives "-.1235".
    EXPECT_EQ(suggestedGearCoefficient(2.25, 1, "0.25")->toStdString(), "2.");
    EXPECT_EQ(suggestedGearCoefficient(0, 1, "0.123456")->toStdString(), "-.1235");
    // A coefficient of 0 shows as "0", not as a lone point.
    EXPECT_EQ(suggestedGearCoefficient(0.5, 1, "0.5")->toStdString(), "0");
    EXPECT_EQ(suggestedPinionCoefficient(0.5, -1, "0.5")->toStdString(), "0");
    // -0.00004 rounds to zero and so shows "0".
    EXPECT_EQ(suggestedGearCoefficient(0, 1, "0.00004")->toStdString(), "0");
    for (const char* text : {"two", "0,2", "0.2x", ""}) {
        EXPECT_FALSE(suggestedGearCoefficient(0.5, 1, text)) << text;
        EXPECT_FALSE(suggestedPinionCoefficient(0.5, 1, text)) << text;
    }
    // A sign of 0 gives the pinion nothing, since the pinion's formula divides by the sign.
    EXPECT_FALSE(suggestedPinionCoefficient(0.5, 0, "0.2"));
}

} // namespace
