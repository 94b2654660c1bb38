#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/MenuItem.h"
#include "forms/OptionButton.h"
#include "forms/TabStrip.h"
#include "forms/TreeView.h"
#include "results/ResultTable.h"

#include <QApplication>
#include <QTest>

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>
#include <string>
#include <variant>

namespace {

using ::testing::IsEmpty;

// The default spur English pair (20/40, Pd 8, face 1 in, I 0.094, d 2.5 in,
// 10 hp at 1800 rpm) rated on the AGMA factors window with through-hardened
// grade 2 steel at 360 HB (pinion) and 300 HB (gear), every other factor as
// the design holds it (1.0). The load step then changes a member's elastic
// data before its Next.
//
// Worked apart from the program (python3):
//   sac = 349 HB + 34300: 159,940 psi pinion, 139,000 psi gear
//   Cp  = sqrt(1 / (pi ((1 - nu_p^2)/E_p + (1 - nu_g^2)/E_g)))
//   Pac = np F I / 126000 * (d sac / Cp)^2
//     E 3.0e7 / 3.0e7, nu 0.31 / 0.31: Cp 2298.3, Pac 40.66 / 30.71 hp
//     E 4.5e7 / 3.0e7:                  Cp 2517.7, Pac 33.87 / 25.58 hp
//     E 3.0e7 / 1.5e7:                  Cp 1876.6, Pac 60.97 / 46.05 hp
//     E 4.5e7 / 3.0e7, nu 0.31 / 0.25, at 900 rpm (the load given as 10 hp
//       and 700.278 lb-in):             Cp 2490.1, Pac 17.31 / 13.08 hp
//     a typed Cp of 2400, 1800 rpm:     Pac 37.27 / 28.15 hp
//     metric, E 3.10E+05 MPa (44,961,687 psi) / 3.0e7: Cp 2517.3 √psi,
//       shown as 2517.3 × √0.0068948 = 209.02 √MPa
// The window rounds Cp to a whole number and each power to three figures:
// the powers are expected within 0.5 %.
constexpr int MaterialsTab = 1, PowerTab = 8;
constexpr double MpaPerPsi = 0.00689475908677537;
const char* const ThroughHardenedGrade2 = "4a";

double handCp(double ep, double nup, double eg, double nug)
{
    return std::sqrt(1 / (M_PI * ((1 - nup * nup) / ep + (1 - nug * nug) / eg)));
}

class ElasticWalk : public WalkedProgram {
protected:
    static std::string textOf(forms::Form& form, const char* name, int index = -1)
    {
        const forms::Control* control = form.find(QString::fromLatin1(name), index);
        return control != nullptr ? control->value().toString().toStdString() : "(no " + std::string(name) + ")";
    }
    // Into a box as the user goes: the focus on it, all selected, typed, and
    // the focus on to another box.
    void typeInto(forms::Form& form, const char* name, int index, const char* value, const char* then,
                  int thenIndex = -1)
    {
        form.find(QString::fromLatin1(name), index)->setFocus();
        QCoreApplication::processEvents();
        QWidget* target = form.get<forms::TextBox>(QString::fromLatin1(name), index).keyTarget();
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(target, QString::fromLatin1(value));
        forms::Control* next = form.find(QString::fromLatin1(then), thenIndex);
        ASSERT_NE(next, nullptr) << then;
        next->setFocus();
        QCoreApplication::processEvents();
    }
    void selectTab(int tab)
    {
        tabs().setSelectedTab(tab);
        QCoreApplication::processEvents();
    }
    void chooseMaterial(int member, int hardness)
    {
        press(agma(), "cmdPoG", member);
        auto& tree = agma().get<forms::TreeView>(QStringLiteral("TreeView"));
        tree.select(QString::fromLatin1(ThroughHardenedGrade2));
        tree.onNodeClick(QString::fromLatin1(ThroughHardenedGrade2));
        typeInto(agma(), "txtBHN", member, std::to_string(hardness).c_str(), "txtCP");
    }

    // From the start to the factors window, its materials chosen, on its
    // materials tab.
    void walkToTheMaterials(bool metric = false, bool helical = false)
    {
        next();
        ASSERT_EQ(current(), "Main Inputs") << messagesShown();
        if (metric)
            main().get<forms::CheckBox>(QStringLiteral("chkMetricUnits")).setCheckValue(1);
        main().get<forms::ComboBox>(QStringLiteral("cmbToothOrient")).setListIndex(helical ? 1 : 0);
        if (helical) {
            main().get<forms::ComboBox>(QStringLiteral("cmbHAHowMeasured")).setListIndex(0);
            main().get<forms::TextBox>(QStringLiteral("txtHelixAngleDEG")).setText(QStringLiteral("15"));
        }
        next();
        next();
        ASSERT_EQ(current(), "Tooth Thickness") << messagesShown();
        for (int member : {0, 1}) {
            main().get<forms::TextBox>(QStringLiteral("txtMinEdgeBreak"), member).setText(QStringLiteral("0"));
            main().get<forms::TextBox>(QStringLiteral("txtMaxEdgeBreak"), member).setText(QStringLiteral("0"));
        }
        next();
        ASSERT_EQ(current(), "Tooth Proportions") << messagesShown();
        for (int member : {0, 1})
            main().get<forms::ComboBox>(QStringLiteral("cmbFilletType"), member).setListIndex(0);
        main().get<forms::CheckBox>(QStringLiteral("chkAGMA")).setCheckValue(1);
        next();
        ASSERT_EQ(current(), "AGMA Factors") << messagesShown();
        QApplication::setActiveWindow(agma().window());
        selectTab(MaterialsTab);
        chooseMaterial(0, 360);
        chooseMaterial(1, 300);
        ASSERT_EQ(textOf(agma(), "txtCP"), "2298");
    }
    // The power tab, then Next to the load step.
    void commitTheWindow()
    {
        selectTab(PowerTab);
        ASSERT_EQ(tabs().selectedTab(), PowerTab) << messagesShown();
        press(agma(), "cmdNext");
        ASSERT_EQ(current(), "Horsepower and CP") << messagesShown();
    }
    void typeOnTheLoadStep(const char* name, int index, const char* value)
    {
        QApplication::setActiveWindow(main().window());
        typeInto(main(), name, index, value, "txtPowerInput1");
    }
    // Next on the load step; its results table.
    const cindrel::results::ResultTable& rateTheLoad()
    {
        next();
        EXPECT_EQ(current(), "Scoring and SubShear Inputs") << messagesShown();
        return *navigator().state("Horsepower and CP").StateString;
    }

    std::string cell(const cindrel::results::ResultTable& table, const std::string& key, int column)
    {
        return cindrel::results::cellText(table.at(rowOf(table, key), column),
                                          [this](const cindrel::results::LabelRef& label) {
                                              return textOf(window(label.window.c_str()), label.name.c_str(),
                                                            label.index);
                                          });
    }
    // A number cell as shown, its grouping set aside.
    double number(const cindrel::results::ResultTable& table, const std::string& key, int column)
    {
        std::string shown = cell(table, key, column);
        std::erase(shown, ',');
        return std::stod(shown);
    }

    // One coefficient in every number: each member's pitting service factor
    // is (SAC / SCLPS)^2 and its allowable pitting power the transmitted
    // power times it, all read off the table; the powers are the hand's.
    // A metric table shows the root of MPa. Powers worked by hand (hp, 0
    // for none) are checked in English tables.
    void expectOneCoefficient(const cindrel::results::ResultTable& table, double cp, double pinionPac,
                              double gearPac, bool metric = false)
    {
        EXPECT_NEAR(number(table, "CCP", 1), cp * std::sqrt(metric ? MpaPerPsi : 1), 0.05);
        // The load as typed: 10 hp, or 10 kW in metric units.
        EXPECT_EQ(number(table, "Power", 1), 10);
        const std::string contact = findRow(table, "SHelical").has_value() ? "SHelical" : "SCLPS";
        for (const auto& [column, hand] : {std::pair{1, pinionPac}, std::pair{2, gearPac}}) {
            const double sf = number(table, "Pitting SF", column);
            const double ratio = number(table, "SAC", column) / number(table, contact, column);
            EXPECT_NEAR(sf, ratio * ratio, 0.01 * sf) << "column " << column;
            const double pac = number(table, "PAC", column);
            EXPECT_NEAR(pac, 10 * sf, 0.006 * pac) << "column " << column;
            if (hand > 0) {
                EXPECT_NEAR(pac, hand, 0.005 * hand) << "column " << column;
            }
        }
    }
};

struct ElasticCase {
    const char* name;
    const char* pinionModulus; // as typed on the load step; nullptr leaves the box
    const char* gearModulus;
    const char* gearPoisson;
    bool powerAndTorque; // the load as 10 hp and 700.278 lb-in (900 rpm)
    bool metric;         // shown in MPa and kW
    double cp, pinionPac, gearPac;
    const char* windowModulus[2]; // what the factors window then shows
};

void PrintTo(const ElasticCase& c, std::ostream* os) { *os << c.name; }

class LoadStepElasticData : public ElasticWalk, public ::testing::WithParamInterface<ElasticCase> {};

TEST_P(LoadStepElasticData, RateThePittingPowersWithTheCoefficientTheTableShows)
{
    const ElasticCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(walkToTheMaterials(c.metric));
    ASSERT_NO_FATAL_FAILURE(commitTheWindow());
    if (c.powerAndTorque) {
        main().get<forms::OptionButton>(QStringLiteral("optPower"), 0).setSelected(true);
        ASSERT_EQ(textOf(main(), "lblPowerHowInput"), "0");
        typeOnTheLoadStep("txtPowerInput2", -1, "700.278");
    }
    if (c.pinionModulus != nullptr)
        typeOnTheLoadStep("txtYoungsModulus", 0, c.pinionModulus);
    if (c.gearModulus != nullptr)
        typeOnTheLoadStep("txtYoungsModulus", 1, c.gearModulus);
    if (c.gearPoisson != nullptr)
        typeOnTheLoadStep("txtPoissonRatio", 1, c.gearPoisson);
    const auto& table = rateTheLoad();

    EXPECT_NEAR(number(table, "RPM", 1), c.powerAndTorque ? 900 : 1800, 0.01);
    expectOneCoefficient(table, c.cp, c.pinionPac, c.gearPac, c.metric);
    // The window shows the elastic data it rated with, should the user go back.
    EXPECT_EQ(textOf(agma(), "txtYoungs", 0), c.windowModulus[0]);
    EXPECT_EQ(textOf(agma(), "txtYoungs", 1), c.windowModulus[1]);
    EXPECT_EQ(textOf(agma(), "txtCP"), std::to_string(std::lround(c.cp)));
    EXPECT_THAT(messages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadStepElasticData,
    ::testing::Values(
        ElasticCase{"Unchanged", nullptr, nullptr, nullptr, false, false, handCp(3e7, 0.31, 3e7, 0.31), 40.66, 30.71,
                    {"30,000,000", "30,000,000"}},
        ElasticCase{"StifferPinion", "4.5E+07", nullptr, nullptr, false, false, handCp(4.5e7, 0.31, 3e7, 0.31), 33.87, 25.58,
                    {"45,000,000", "30,000,000"}},
        ElasticCase{"SofterGear", nullptr, "1.5E+07", nullptr, false, false, handCp(3e7, 0.31, 1.5e7, 0.31), 60.97, 46.05,
                    {"30,000,000", "15,000,000"}},
        ElasticCase{"PowerAndTorque", "4.5E+07", nullptr, "0.25", true, false, handCp(4.5e7, 0.31, 3e7, 0.25), 17.31,
                    13.08, {"45,000,000", "30,000,000"}},
        ElasticCase{"MetricStifferPinion", "3.10E+05", nullptr, nullptr, false, true,
                    handCp(310000 / MpaPerPsi, 0.31, 3e7, 0.31), 0, 0, {"44,961,687", "30,000,000"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A Cp typed on the materials tab is the user's (it takes the mark): the
// load step's moduli leave it, and the table's coefficient and contact stress
// are worked with it. SCLPS by hand: Wt = 33000 * 10 / (pi * 2.5 * 1800 / 12)
// = 280.11 lb, 2400 * sqrt(280.11 / (2.5 * 1 * 0.094)) = 82,860 psi. A new
// design drops it, as it is no design's.
TEST_F(ElasticWalk, ACoefficientTypedOnTheWindowIsKeptForTheWholeTable)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheMaterials());
    typeInto(agma(), "txtCP", -1, "2400", "txtBHN", 1);
    ASSERT_EQ(textOf(agma(), "txtCP"), "2400*");
    ASSERT_NO_FATAL_FAILURE(commitTheWindow());
    typeOnTheLoadStep("txtYoungsModulus", 0, "4.5E+07");
    const auto& table = rateTheLoad();

    expectOneCoefficient(table, 2400, 37.27, 28.15);
    EXPECT_NEAR(number(table, "SCLPS", 1), 82860, 20);
    EXPECT_EQ(textOf(agma(), "txtCP"), "2400*");
    EXPECT_EQ(textOf(agma(), "txtYoungs", 0), "45,000,000");
    EXPECT_THAT(messages(), IsEmpty());

    dialogs.answerMessageBox(dialogs::ButtonNo); // not saving the changes
    main().get<forms::MenuItem>(QStringLiteral("mnuNew")).click();
    QCoreApplication::processEvents();
    EXPECT_EQ(textOf(agma(), "txtCP"), "");
}

// The helical pair's contact stress row is the one value of the pair: it too
// is worked with the typed Cp, so its service factors agree with it.
TEST_F(ElasticWalk, ACoefficientTypedForAHelicalPairIsKeptForItsContactStress)
{
    ASSERT_NO_FATAL_FAILURE(walkToTheMaterials(false, true));
    typeInto(agma(), "txtCP", -1, "2400", "txtBHN", 1);
    ASSERT_NO_FATAL_FAILURE(commitTheWindow());
    typeOnTheLoadStep("txtYoungsModulus", 1, "1.5E+07");
    const auto& table = rateTheLoad();
    ASSERT_TRUE(findRow(table, "SHelical").has_value());
    expectOneCoefficient(table, 2400, 0, 0);
    EXPECT_THAT(messages(), IsEmpty());
}

} // namespace
