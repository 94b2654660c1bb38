/*
 * Checks how picking a material record fills the material boxes. chooseMaterial takes the record,
 * whether it is the material already chosen, the hardness text in the box, and whether loading is
 * fully reversing. It returns the modulus, Poisson ratio, hardness, SAC, SAT, note, unit and
 * source texts. materialSourceLine joins a path with those stresses into the source line, adding
 * the hardness and reversing notes when given.
 */
#include "agma/AGMA_Materials.h"
#include "agma/MaterialChoice.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace cindrel::agma {
namespace {

class MaterialChoiceTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // Built from an empty temporary folder, so the table holds only the built-in rows unless a
    // test writes a file first.
    MaterialsTable table = AGMA_Materials(folder.path()).Materials().table;
};

constexpr int Steel = 1, Grade1 = 3, DuctileIron = 58, AlloyBronze = 64;

TEST_F(MaterialChoiceTest, FirstChoiceOfThroughHardenedGrade1) {
    // A first choice ignores the typed hardness and starts at the low end of the range, 100 BHN.
    // SAC = 322 · 100 + 29,100 = 61,300 and SAT = 77.3 · 100 + 12,800 = 20,530.
    const MaterialChoice choice = chooseMaterial(table.record(Grade1), false, "", false);
    EXPECT_EQ(choice.modulus, "30,000,000");
    EXPECT_EQ(choice.poisson, "0.310");
    EXPECT_EQ(choice.hardness, "100");
    EXPECT_EQ(choice.sac, "61,300");  // 322 · 100 + 29,100
    EXPECT_EQ(choice.sat, "20,530");  // 77.3 · 100 + 12,800
    EXPECT_EQ(choice.note, "AGMA hardness range from 180-400; Cindrel range from 100-650 BHN");
    EXPECT_EQ(choice.hardnessUnit, "BHN");
    EXPECT_TRUE(choice.shortUnit);
    EXPECT_FALSE(choice.bestMaterialsShown);
    EXPECT_EQ(choice.sourceType, "Internal material table");
    EXPECT_EQ(materialSourceLine("AGMA 2001-C95\\Steel\\Through Hardened\\Grade 1", choice.sac, choice.sat,
                                 std::nullopt, choice.hardnessUnit, false),
              "AGMA 2001-C95\\Steel\\Through Hardened\\Grade 1: 61,300 psi-SAC 20,530 psi-SAT");
}

TEST_F(MaterialChoiceTest, TheSameMaterialKeepsATypedHardness) {
    // Choosing the same material again returns no hardness, so the typed 300 stays. The stresses
    // are worked from it: 322 · 300 + 29,100 = 125,700. A typed 0 does not count and is replaced
    // by 100, as is any hardness when the material is new.
    const MaterialChoice again = chooseMaterial(table.record(Grade1), true, "300", false);
    EXPECT_EQ(again.hardness, std::nullopt);
    EXPECT_EQ(again.sac, "125,700");
    EXPECT_EQ(again.sat, "35,990");
    EXPECT_EQ(chooseMaterial(table.record(Grade1), true, "0", false).hardness, "100");
    EXPECT_EQ(chooseMaterial(table.record(Grade1), false, "300", false).hardness, "100");
    // Fully reversing reduces SAT here to 0.7 of its value, 35,990 · 0.7 = 25,193. The unreduced
    // figure is kept in satUnreduced.
    const MaterialChoice reversing = chooseMaterial(table.record(Grade1), true, "300", true);
    EXPECT_EQ(reversing.sat, "25,193");
    EXPECT_EQ(reversing.satUnreduced, "35,990");
    EXPECT_EQ(materialSourceLine("p", reversing.sac, reversing.sat, 300, "BHN", true),
              "p: 125,700 psi-SAC 25,193 psi-SAT @300 BHN fully reversing");
    // A hardness of 0 is still written as "@0 BHN"; only a missing hardness leaves that part out.
    EXPECT_EQ(materialSourceLine("p", "0", "0", 0, "BHN", false), "p: 0 psi-SAC 0 psi-SAT @0 BHN");
    // A hardness that is no number stays as typed, and no stress is worked
    // from its first digits.
    const MaterialChoice slip = chooseMaterial(table.record(Grade1), true, "300,5", false);
    EXPECT_EQ(slip.hardness, std::nullopt);
    EXPECT_EQ(slip.sac, "");
    EXPECT_EQ(slip.sat, "");
}

TEST_F(MaterialChoiceTest, NodesWithoutDataShowEmptyBoxes) {
    const MaterialChoice steel = chooseMaterial(table.record(Steel), false, "", false);
    // Dereferencing hardness relies on it being present, as an empty string, for a node without
    // data.
    for (const std::string& box : {steel.modulus, steel.poisson, *steel.hardness, steel.sac, steel.sat})
        EXPECT_EQ(box, "");
}

TEST_F(MaterialChoiceTest, TensileStrengthAndBestMaterials) {
    // The bronze's "hardness" is a tensile strength shown with grouping: it
    // must read back as 90,000, not 90.
    const MaterialChoice bronze = chooseMaterial(table.record(AlloyBronze), false, "", false);
    EXPECT_EQ(bronze.hardness, "90,000");
    EXPECT_EQ(bronze.sac, "65,000");
    EXPECT_EQ(bronze.hardnessUnit, "PSI min tensile strength");
    EXPECT_FALSE(bronze.shortUnit);
    // A grouped tensile strength typed for the same bronze is kept as typed.
    EXPECT_EQ(chooseMaterial(table.record(AlloyBronze), true, "90,000", false).hardness, std::nullopt);
    EXPECT_TRUE(chooseMaterial(table.record(DuctileIron), false, "", false).bestMaterialsShown);
}

TEST_F(MaterialChoiceTest, UserTablesNameTheirFile) {
    {
        // A user file needs four header lines before its rows. Its first row becomes row 65, after
        // the built-in ones, and its values are shown in the same formats as built-in ones.
        std::ofstream file(folder.file("shop.TBL"), std::ios::binary);
        file << "h\nh\nh\nh\n0,,,Shop,Through Hardened steel,Shop,29000000,0.29\n";
    }
    const MaterialsTable withFile = AGMA_Materials(folder.path()).Materials().table;
    const MaterialChoice shop = chooseMaterial(withFile.record(65), false, "", false);
    EXPECT_EQ(shop.sourceType, "User defined material table; shop.TBL");
    EXPECT_EQ(shop.modulus, "29,000,000");
    EXPECT_EQ(shop.poisson, "0.290");
    EXPECT_EQ(chooseMaterial(withFile.record(Grade1), false, "", false).sourceType, "Internal material table");
}

} // namespace
} // namespace cindrel::agma
