#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/CheckBox.h"
#include "forms/Label.h"
#include "forms/TextBox.h"
#include "results/ResultTable.h"
#include "support/TextFit.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const LubricationStep = "Scoring and SubShear Inputs";

// The default design walked to the lubrication step by Next, the boxes there
// typed into and the step's own Next pressed.
class LubricationInputsWalk : public WalkedProgram {
protected:
    void walkToLubrication()
    {
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        for (int presses = 0; presses < 10 && current() != LubricationStep; ++presses)
            next();
        ASSERT_EQ(current(), LubricationStep) << ::testing::PrintToString(messages());
        shownBefore = messages().size();
    }
    forms::TextBox& box(const char* name) { return main().get<forms::TextBox>(QString::fromLatin1(name)); }
    void type(const char* name, const char* text) { box(name).setText(QString::fromUtf8(text)); }

    // The messages since the walk reached the step.
    std::vector<std::string> messagesAtTheStep()
    {
        const std::vector<std::string> all = messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(shownBefore), all.end()};
    }

    // Where a control is drawn, in its window's pixels.
    static QRect placed(const forms::Control& control)
    {
        const QWidget* widget = control.widget();
        return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
    }
    static bool contains(const forms::Control& outer, const forms::Control& inner)
    {
        for (const forms::Control* at = inner.container(); at != nullptr; at = at->container())
            if (at == &outer)
                return true;
        return false;
    }

    // The pinion value of a results row, by its key.
    static std::string rowValue(const cindrel::results::ResultTable& table, const char* key)
    {
        const auto text = [&](int row, int column) {
            return cindrel::results::cellText(table.at(row, column), [](const auto&) { return std::string(); });
        };
        for (int row = 0; row < table.rowCount(); ++row)
            if (text(row, cindrel::results::ResultRow::Key) == key)
                return text(row, cindrel::results::ResultRow::PinionValue);
        return "no row " + std::string(key);
    }

    std::size_t shownBefore = 0;
};

// The exponent is read in in²/lb in either unit system, so its unit is shown
// beside the box, whole, clear of every other control of the panel, and is
// not changed by the metric switch.
TEST_F(LubricationInputsWalk, TheExponentBoxShowsItsUnitBesideIt)
{
    walkToLubrication();
    const auto& unit = main().get<forms::Label>(QStringLiteral("lblLubeExponentUnits"));
    const auto& exponent = box("txtLubeExponent");
    EXPECT_EQ(unit.caption().toStdString(), "(in\u00B2/lb)");
    ASSERT_TRUE(shows(unit));
    ASSERT_TRUE(shows(exponent));

    const QRect label = placed(unit);
    const QRect field = placed(exponent);
    EXPECT_GE(label.left(), field.right()) << "the unit is right of the box";
    EXPECT_TRUE(label.top() < field.bottom() && field.top() < label.bottom()) << "and on its row";
    for (const forms::Control* other : main().controls()) {
        // Menus and timers draw nothing on the panel.
        if (other == &unit || other->widget() == nullptr || !shows(*other) || contains(*other, unit))
            continue;
        EXPECT_FALSE(placed(*other).intersects(label)) << other->displayName().toStdString();
    }
    std::vector<textfit::Cut> cuts;
    textfit::checkControl(cuts, unit, 1);
    EXPECT_TRUE(cuts.empty()) << textfit::describe(cuts);

    main().get<forms::CheckBox>(QStringLiteral("chkMetricUnits")).setCheckValue(1);
    EXPECT_EQ(unit.caption().toStdString(), "(in\u00B2/lb)");
    main().get<forms::CheckBox>(QStringLiteral("chkMetricUnits")).setCheckValue(0);
    EXPECT_EQ(unit.caption().toStdString(), "(in\u00B2/lb)");
}

// A negative exponent or friction coefficient stays on the step with a
// message that names the box by its caption and the value read; the focus
// goes to the box and no analysis runs.
TEST_F(LubricationInputsWalk, ANegativeExponentOrFrictionIsRefusedNamingItsBox)
{
    walkToLubrication();
    const struct {
        const char* box;
        const char* typed;
        const char* message;
    } cases[] = {
        {"txtLubeExponent", "-8E-05",
         "Lubricant Pressure Viscosity Exponent: -8E-05 in\u00B2/lb is negative. Type 0 or more; 0 takes 8E-05 "
         "in\u00B2/lb."},
        {"txtLubeExponent", "-0.0000001",
         "Lubricant Pressure Viscosity Exponent: -1E-07 in\u00B2/lb is negative. Type 0 or more; 0 takes 8E-05 "
         "in\u00B2/lb."},
        {"txtFrictionCoeff", "-0.05", "Friction Coefficient: -0.05 is negative. Type 0 or more."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.typed);
        const std::string kept = box(c.box).text().toStdString();
        type(c.box, c.typed);
        next();
        EXPECT_EQ(current(), LubricationStep);
        EXPECT_EQ(messagesAtTheStep(), std::vector<std::string>{c.message});
        EXPECT_TRUE(box(c.box).hasFocus());
        EXPECT_FALSE(navigator().ScoringMaxValues.has_value());
        EXPECT_FALSE(navigator().state(LubricationStep).StateString.has_value());
        type(c.box, kept.c_str());
        shownBefore = messages().size();
    }
    // Put right, the step goes on.
    next();
    EXPECT_EQ(current(), "Scoring and SubShear Graphs");
    EXPECT_TRUE(messagesAtTheStep().empty()) << ::testing::PrintToString(messagesAtTheStep());
}

// Zero is sound for both: no friction, and an exponent of 0, which the
// scoring takes as 8E-05 in²/lb. The results row then shows the exponent the
// analysis worked with: the same extremes as 8E-05 typed.
TEST_F(LubricationInputsWalk, ZeroPassesAndTheTableShowsTheExponentWorkedWith)
{
    walkToLubrication();
    type("txtLubeExponent", "0");
    type("txtFrictionCoeff", "0");
    next();
    ASSERT_EQ(current(), "Scoring and SubShear Graphs") << ::testing::PrintToString(messagesAtTheStep());
    EXPECT_TRUE(messagesAtTheStep().empty()) << ::testing::PrintToString(messagesAtTheStep());
    const cindrel::results::ResultTable table = *navigator().state(LubricationStep).StateString;
    EXPECT_EQ(rowValue(table, "LubeExpo"), "0.00008");
    EXPECT_EQ(rowValue(table, "FriCoeff"), "0.000");
    const auto zeroTyped = navigator().ScoringMaxValues;
    ASSERT_TRUE(zeroTyped.has_value());

    press(main(), "cmdPrevious");
    ASSERT_EQ(current(), LubricationStep);
    type("txtLubeExponent", "0.00008");
    next();
    ASSERT_EQ(current(), "Scoring and SubShear Graphs");
    EXPECT_EQ(*navigator().ScoringMaxValues, *zeroTyped);
    EXPECT_EQ(*navigator().state(LubricationStep).StateString, table);
}

} // namespace
