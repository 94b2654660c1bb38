#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/CheckBox.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/TreeView.h"
#include "model/T_AGMA1.h"
#include "model/T_Set.h"
#include "runtime/NumberText.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <fstream>
#include <tuple>

// Named: the test programs are built as one unit with the other walks.
namespace stale_factors_walk {
namespace {

// The factors the AGMA factors window works out follow the design's inputs
// however they arrive: a step's write, a design read, a walk back and on.
//
// The default design: 20/40 teeth, Pd 8, face 1 in, 1800 rpm, whole depth
// 2.25/Pd; its Km, Kv, Kb, Yn and Zn are the marked 1.0*, Km's calculator set
// to a commercial enclosed unit, Cpm 1.0, Ce and Cmc cleared. Worked apart
// from the program (python3):
//   mB = 0.3 / 0.28125 = 1.0667  Kb = 1.6 ln(2.242 / mB) = 1.1885 -> 1.19
//   mB = 0.3 / 0.5625  = 0.5333  Kb = 1.6 ln(2.242 / mB) = 2.2976 -> 2.30
//   mB = 0.2 / 0.28125 = 0.7111  Kb = 1.6 ln(2.242 / mB) = 1.8373 -> 1.84
//   Km, F 1 in, d 2.5 in: F/(10 d) = 0.04, taken as no less than 0.05,
//       Cpf = 0.05 - 0.025 = 0.025, Cma = 0.127 + 0.0158 - 0.0001093 = 0.14269,
//       Km = 1 + 0.025 + 0.14269 = 1.16769 -> 1.168
const char* const ThroughHardenedGrade2 = "4a"; // sat 102·360 + 16400 = 53,120 psi
const char* const ThroughHardenedGrade1 = "3a";
constexpr int MaterialsTab = 1, KbTab = 3, PowerTab = 8;

class AgmaStaleFactorsWalk : public WalkedProgram {
protected:
    static std::string textOf(forms::Form& form, const char* name, int index = -1)
    {
        const forms::Control* control = form.find(QString::fromLatin1(name), index);
        return control != nullptr ? control->value().toString().toStdString() : "(no " + std::string(name) + ")";
    }
    std::string agmaText(const char* name, int index = -1) { return textOf(agma(), name, index); }

    void typeInto(const char* name, int index, const char* value)
    {
        auto& box = agma().get<forms::TextBox>(QString::fromLatin1(name), index);
        box.setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(box.keyTarget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box.keyTarget(), QString::fromLatin1(value));
        QCoreApplication::processEvents();
    }
    void selectTab(int tab)
    {
        tabs().setSelectedTab(tab);
        QCoreApplication::processEvents();
    }
    void menu(const char* name)
    {
        main().get<forms::MenuItem>(QString::fromLatin1(name)).click();
        QCoreApplication::processEvents();
    }

    // From wherever the sequence stands to "AGMA Factors"; the first time
    // the design is made spur, without edge breaks, on full circular roots,
    // its factors asked on their window, and both materials chosen there.
    void walkToTheFactorsWindow(bool firstTime)
    {
        for (const char* step : {"Main Inputs", "Center Distance", "Tooth Thickness", "Tooth Proportions"}) {
            next();
            ASSERT_EQ(current(), step) << messagesShown();
            if (firstTime && current() == std::string("Main Inputs"))
                main().get<forms::ComboBox>(QStringLiteral("cmbToothOrient")).setListIndex(0);
            if (firstTime && current() == std::string("Tooth Thickness"))
                for (int member : {0, 1})
                    for (const char* box : {"txtMinEdgeBreak", "txtMaxEdgeBreak"})
                        main().get<forms::TextBox>(QString::fromLatin1(box), member).setText(QStringLiteral("0"));
        }
        if (firstTime) {
            for (int member : {0, 1})
                main().get<forms::ComboBox>(QStringLiteral("cmbFilletType"), member).setListIndex(0);
            main().get<forms::CheckBox>(QStringLiteral("chkAGMA")).setCheckValue(1);
        }
        next();
        ASSERT_EQ(current(), "AGMA Factors") << messagesShown();
        QApplication::setActiveWindow(agma().window());
        if (!firstTime)
            return;
        selectTab(MaterialsTab);
        for (const auto& [member, key, hardness] :
             {std::tuple{0, ThroughHardenedGrade2, "360"}, std::tuple{1, ThroughHardenedGrade1, "240"}}) {
            press(agma(), "cmdPoG", member);
            auto& tree = agma().get<forms::TreeView>(QStringLiteral("TreeView"));
            tree.select(QString::fromLatin1(key));
            tree.onNodeClick(QString::fromLatin1(key));
            typeInto("txtBHN", member, hardness);
        }
    }

    void saveAs(const std::filesystem::path& design)
    {
        dialogs.answerFile(QString::fromStdString(design.string()));
        menu("mnuFileSaveAs");
        ASSERT_TRUE(std::filesystem::exists(design)) << messagesShown();
    }
    void open(const std::filesystem::path& design)
    {
        dialogs.answerFile(QString::fromStdString(design.string()));
        menu("mnuFileOpen");
        ASSERT_EQ(current(), "Startup Screen") << messagesShown();
    }
    // The design file with some of its records' values replaced.
    static void replaceRecords(const std::filesystem::path& design,
                               const std::vector<std::pair<std::string, std::string>>& records)
    {
        std::string text = fileText(design);
        for (const auto& [from, to] : records) {
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        std::ofstream(design, std::ios::binary | std::ios::trunc) << text;
    }

    // The pinion's allowable bending power with Ko, Kv, Ks, Km, Yn, SF, Kt and
    // Kr at 1: np d F J sat / (126000 Pd Kb), to three figures.
    static double pinionBendingPower(double d, double pd, double jay, double kb)
    {
        const double power = 1800 * d * 1 * jay * 53120 / (126000 * pd * kb);
        const double scale = std::pow(10, 2 - std::floor(std::log10(power)));
        return std::round(power * scale) / scale;
    }
    std::string pinionPatCaption()
    {
        selectTab(PowerTab);
        return textOf(agma(), "lblPat", 0);
    }
};

TEST_F(AgmaStaleFactorsWalk, KbFollowsTheWholeDepthOfANewPitchAndComesBackSaved)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheFactorsWindow(true));
    selectTab(KbTab);
    ASSERT_EQ(agmaText("txtKBin", 0), "0.28125");
    typeInto("txtKBin", 1, "0.3");
    EXPECT_EQ(agmaText("txtKbmB", 0), "1.07");
    EXPECT_EQ(agmaText("txtKb", 0), "1.19");

    // Back to the pitch, Pd 8 -> 4: the whole depth doubles, the rim stays.
    press(agma(), "cmdPrevious");
    while (current() != "Main Inputs" && current() != "Startup Screen")
        press(main(), "cmdPrevious");
    ASSERT_EQ(current(), "Main Inputs");
    main().get<forms::TextBox>(QStringLiteral("txtDP")).setText(QStringLiteral("4"));
    press(main(), "cmdFinished");
    ASSERT_EQ(current(), "AGMA Factors") << messagesShown();
    const auto expectRim = [this] {
        EXPECT_EQ(agmaText("txtKBin", 0), "0.5625");
        EXPECT_EQ(agmaText("txtKBin", 1), "0.3");
        EXPECT_EQ(agmaText("txtKbmB", 0), "0.53");
        EXPECT_EQ(agmaText("txtKb", 0), "2.30");
    };
    expectRim();
    const double jay = std::stod(agmaText("txtJay", 0));
    ASSERT_EQ(agmaText("txtInps", 2), "5");
    const double pat = pinionBendingPower(5, 4, jay, 2.30);
    EXPECT_EQ(pinionPatCaption(), runtime::numberText(pat) + " hp");
    press(agma(), "cmdNext");
    ASSERT_EQ(current(), "Horsepower and CP") << messagesShown();
    EXPECT_EQ(startup->Oset()->oAGMA1->Kb(0), "2.30");

    const auto design = folder.file("rim.cnd");
    ASSERT_NO_FATAL_FAILURE(saveAs(design));
    menu("mnuNew");
    ASSERT_NO_FATAL_FAILURE(open(design));
    // mB is the design's own ratio as soon as it is read, never the layout's text.
    EXPECT_EQ(agmaText("txtKbmB", 0), "0.53");
    ASSERT_NO_FATAL_FAILURE(walkToTheFactorsWindow(false));
    expectRim();
    EXPECT_EQ(pinionPatCaption(), runtime::numberText(pat) + " hp");
}

// A file whose unmarked Km and Kb texts are not what its own inputs give,
// opened after a design of the same face and pitch diameter: no box changes
// its text, yet both factors are worked from the file's inputs. A marked
// factor stays as typed.
TEST_F(AgmaStaleFactorsWalk, UnmarkedFactorsOfAFileAreWorkedFromItsInputsWhateverWasOpenBefore)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheFactorsWindow(true));
    selectTab(PowerTab);
    press(agma(), "cmdNext");
    ASSERT_EQ(current(), "Horsepower and CP") << messagesShown();
    const auto design = folder.file("stale.cnd");
    ASSERT_NO_FATAL_FAILURE(saveAs(design));
    ASSERT_NO_FATAL_FAILURE(replaceRecords(design, {{"\"frmAGMA_txtKm\",\"1.0*\"", "\"frmAGMA_txtKm\",\"1.0\""},
                                                    {"\"frmAGMA_txtKb#0\",\"1.0*\"", "\"frmAGMA_txtKb#0\",\"1.0\""},
                                                    {"\"frmAGMA_txtKBin#1\",\"1\"", "\"frmAGMA_txtKBin#1\",\"0.2\""},
                                                    {"\"frmAGMA_txtKBin#3\",\"1\"", "\"frmAGMA_txtKBin#3\",\"0.2\""}}));
    ASSERT_EQ(agmaText("txtInps", 1), "1.000");
    ASSERT_EQ(agmaText("txtInps", 2), "2.5");

    ASSERT_NO_FATAL_FAILURE(open(design));
    EXPECT_EQ(agmaText("txtKbmB", 0), "0.71");
    EXPECT_EQ(agmaText("txtKb", 0), "1.84");
    EXPECT_EQ(agmaText("txtKbmB", 1), "0.71");
    EXPECT_EQ(agmaText("txtKb", 1), "1.0*");
    ASSERT_NO_FATAL_FAILURE(walkToTheFactorsWindow(false));
    EXPECT_EQ(agmaText("txtKm"), "1.168");
    EXPECT_EQ(agmaText("txtKb", 0), "1.84");
    EXPECT_EQ(agmaText("txtKb", 1), "1.0*");
    EXPECT_EQ(agmaText("txtKV"), "1.0*");
    selectTab(PowerTab);
    press(agma(), "cmdNext");
    ASSERT_EQ(current(), "Horsepower and CP") << messagesShown();
    EXPECT_EQ(startup->Oset()->oAGMA1->Km(), "1.168");
    EXPECT_EQ(textOf(main(), "lblKmString").substr(0, 43), "Km = (1 + Cmc*(Cpf*Cpm + Cma*Ce)): 1.168 = ");
}

TEST_F(AgmaStaleFactorsWalk, TheDesignsOwnValuesOnSetInputsTakeNoTypingAndKrShowsItsOption)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheFactorsWindow(true));
    // Kr 1.0 is "fewer than one failure in 100".
    EXPECT_EQ(agmaText("txtKr"), "1.0");
    EXPECT_TRUE(agma().get<forms::OptionButton>(QStringLiteral("optKR"), 2).isSelected());
    EXPECT_FALSE(agma().get<forms::OptionButton>(QStringLiteral("optKR"), 0).isSelected());

    selectTab(0);
    const std::pair<const char*, int> designs[] = {{"txtInps", 1}, {"txtInps", 2}, {"txtInps", 3},
                                                   {"txtInps", 4}, {"txtJay", 0},  {"txtJay", 1},
                                                   {"txtEye", -1}};
    for (const auto& [name, index] : designs) {
        const std::string shown = agmaText(name, index);
        typeInto(name, index, "2");
        EXPECT_EQ(agmaText(name, index), shown) << name << "(" << index << ")";
    }
    typeInto("txtInps", 0, "900");
    EXPECT_EQ(agmaText("txtInps", 0), "900");
    EXPECT_NE(textOf(agma(), "lblInpsSource").find("Main Inputs"), std::string::npos);
}

} // namespace
} // namespace stale_factors_walk
