/*
 * Tests the lookup of allowable contact and bending stresses (SAC, SAT) for a row of the materials
 * table. stressesForHardness reads a hardness text, applies the row's linear hardness formulas
 * inside its range, and formats the stresses with grouping commas. It reports zeros and a range
 * message outside the range, and no result where the row has no formula or the text is no number.
 * rangeStresses takes a range's ends, and SatReversal, reducedSat and restoredSat apply and undo
 * the 70% SAT for fully reversing loads.
 */
#include "agma/AGMA_Materials.h"
#include "agma/AllowableStresses.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace cindrel::agma {
namespace {

class AllowableStresses : public ::testing::Test {
protected:
    // Declared before table, so the folder exists when the table is loaded from its path; members
    // initialise in declaration order.
    TemporaryFolder folder;
    MaterialsTable table = AGMA_Materials(folder.path()).Materials().table;
};

// Row positions in the loaded materials table.
constexpr int Grade1 = 3, Grade2 = 4, FlameHardened = 8, NitridedGrade1 = 27, DuctileIron = 58;

// Through hardened Grade 1: SAC = 322 HB + 29,100, SAT = 77.3 HB + 12,800;
// Grade 2: 349 HB + 34,300 and 102 HB + 16,400 (psi).
TEST_F(AllowableStresses, FromTheHardnessWithinTheRange) {
    struct Case {
        int row;
        const char* hardness;
        const char* sac;
        const char* sat;
    };
    // Grade 1 at 300 HB: 322·300 + 29,100 = 125,700 and 77.3·300 + 12,800 = 35,990; at 650 the
    // ends are 238,400 and 63,045. A marked "300*" reads like 300.
    const Case cases[] = {
        {Grade1, "100", "61,300", "20,530"},  {Grade1, "300", "125,700", "35,990"},
        {Grade1, "650", "238,400", "63,045"}, {Grade2, "300", "139,000", "47,000"},
        {NitridedGrade1, "300", "150,000", "36,840"}, {Grade1, "300*", "125,700", "35,990"},
    };
    for (const Case& c : cases) {
        // The third argument asks for the fully reversing SAT; false keeps the full value.
        const auto stresses = stressesForHardness(table.record(c.row), c.hardness, false);
        ASSERT_TRUE(stresses) << c.row << " " << c.hardness;
        EXPECT_TRUE(stresses->withinRange);
        EXPECT_EQ(stresses->sac, c.sac) << c.row << " " << c.hardness;
        EXPECT_EQ(stresses->sat, c.sat) << c.row << " " << c.hardness;
        // Within range, the note is the row's own Note cell.
        EXPECT_EQ(stresses->note, table.cell(c.row, MaterialColumn::Note));
    }
    EXPECT_EQ(stressesForHardness(table.record(Grade1), "300", false)->hardness, 300);
}

TEST_F(AllowableStresses, OutsideTheRangeZeroAndTheRangeMessage) {
    // Below 100, above 650 or empty: the hardness becomes 0, both stresses "0" and the note the
    // range message, so reversing changes nothing.
    for (const char* hardness : {"700", "99.9", "", "650.1"}) {
        const auto stresses = stressesForHardness(table.record(Grade1), hardness, true);
        ASSERT_TRUE(stresses) << hardness;
        EXPECT_FALSE(stresses->withinRange);
        EXPECT_EQ(stresses->hardness, 0);
        EXPECT_EQ(stresses->note, "Hardness must be between 100 and 650 for the AGMA 2001");
        EXPECT_EQ(stresses->sac, "0");
        EXPECT_EQ(stresses->sat, "0");
    }
    // A hardness that is no number gives neither stresses nor the range
    // message: never those of its first digits.
    for (const char* hardness : {"abc", "300,5", "300 BHN", "3 00"})
        EXPECT_EQ(stressesForHardness(table.record(Grade1), hardness, false), std::nullopt) << hardness;
}

TEST_F(AllowableStresses, MaterialsWithoutARangeKeepTheirBoxes) {
    // Rows without a hardness formula give nothing, so the SAC and SAT boxes keep their text.
    EXPECT_EQ(stressesForHardness(table.record(FlameHardened), "500", false), std::nullopt);
    EXPECT_EQ(stressesForHardness(table.record(DuctileIron), "140", false), std::nullopt);
    EXPECT_EQ(stressesForHardness(table.record(1), "140", false), std::nullopt); // "Steel": no data
}

TEST_F(AllowableStresses, FullyReversingTakesSeventyPercentOfSat) {
    const auto stresses = stressesForHardness(table.record(Grade1), "300", true);
    EXPECT_EQ(stresses->sat, "25,193"); // 35,990 · 0.7
    EXPECT_EQ(stresses->satUnreversed, "35,990");
    EXPECT_EQ(stresses->sac, "125,700");
}

TEST_F(AllowableStresses, BestMaterialsTakeTheUpperEnds) {
    const MaterialRecord iron = table.record(DuctileIron);
    // True takes the upper ends, false the lower; the last flag then takes 70% of SAT, e.g.
    // 33,000·0.7 = 23,100.
    EXPECT_EQ(rangeStresses(iron, true, false).sac, "92,000");
    EXPECT_EQ(rangeStresses(iron, true, false).sat, "33,000");
    EXPECT_EQ(rangeStresses(iron, false, false).sac, "77,000");
    EXPECT_EQ(rangeStresses(iron, false, false).sat, "22,000");
    EXPECT_EQ(rangeStresses(iron, true, true).sat, "23,100");
    EXPECT_EQ(rangeStresses(iron, false, true).sat, "15,400");
}

TEST(SatReversal, ClearingRestoresTheTextThatTickingReplaced) {
    SatReversal reversal;
    // tick keeps the text it replaced: 10,002·0.7 = 7,001.4 is shown as 7,001, and clearing that
    // exact text restores 10,002.
    EXPECT_EQ(reversal.tick("10,002"), "7,001");
    EXPECT_EQ(reversal.clear("7,001"), "10,002"); // not 7,001 / 0.7 = 10,001
    EXPECT_EQ(reversal.tick("30,000.5*"), "21,000*");
    EXPECT_EQ(reversal.clear("21,000*"), "30,000.5*");
    EXPECT_EQ(reversal.tick("35,990"), "25,193");
    EXPECT_EQ(reversal.clear("20,000"), "28,571"); // typed meanwhile: divided back
    EXPECT_EQ(reversal.clear("7,000"), "10,000");  // nothing kept: divided back
    // remember records a pair as if ticked, so the matching clear returns the stored text.
    reversal.remember("25,193", "35,990");
    EXPECT_EQ(reversal.clear("25,193"), "35,990");
}

TEST(SatReversal, MarkKeptAndUnreadableTextsLeftAlone) {
    // The trailing mark survives both ways: 30,000·0.7 = 21,000.
    EXPECT_EQ(reducedSat("30,000*"), "21,000*");
    EXPECT_EQ(restoredSat("21,000*"), "30,000*");
    // Text that reads as no number, empty or out of range is returned unchanged.
    EXPECT_EQ(reducedSat("1e400"), "1e400");
    EXPECT_EQ(reducedSat(""), "");
    // Never a stress from the first digits: 17x000 is not 17 psi.
    EXPECT_EQ(reducedSat("17x000"), "17x000");
    EXPECT_EQ(restoredSat("35,990 psi"), "35,990 psi");
}

} // namespace
} // namespace cindrel::agma
