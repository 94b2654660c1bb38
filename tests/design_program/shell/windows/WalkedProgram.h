#pragma once

#include "design_program/shell/windows/StartedProgram.h"

#include "forms/CheckBox.h"
#include "forms/ComboBox.h"
#include "forms/TabStrip.h"
#include "forms/TextBox.h"
#include "results/ResultTable.h"
#include "sequence/T_StateNavigator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The real program in this process, walked through its design steps by the
// buttons a user presses on its windows.
class WalkedProgram : public StartedProgram {
protected:
    void SetUp() override
    {
        // Run from the test's own folder: nothing the program writes there outlives the test.
        std::filesystem::current_path(folder.path());
        answerDisclaimer(true, false);
        ASSERT_NE(startup->gobjStateNavigator(), nullptr);
    }
    void TearDown() override { std::filesystem::current_path(startFolder); }

    forms::Form& main() { return window("frmMain"); }
    cindrel::sequence::T_StateNavigator& navigator() { return *startup->gobjStateNavigator(); }
    std::string current() { return navigator().CurrentState().Name; }
    std::vector<std::string> done() { return navigator().StateCollection().Keys(); }

    // A control shows when it, every container round it and its window show.
    static bool shows(const forms::Control& control)
    {
        for (const forms::Control* at = &control; at != nullptr; at = at->container())
            if (!at->visible())
                return false;
        return true;
    }

    // A hidden or disabled button still clicks: a user presses only what
    // shows and is enabled.
    void press(forms::Form& form, const char* button, int index = -1)
    {
        auto& control = index < 0 ? form.get<forms::CommandButton>(QString::fromLatin1(button))
                                  : form.get<forms::CommandButton>(QString::fromLatin1(button), index);
        ASSERT_TRUE(form.visible()) << "the window of " << button << " is hidden on " << current();
        ASSERT_TRUE(shows(control) && control.enabled())
            << button << "(" << index << ") cannot be pressed on " << current();
        control.click();
        QCoreApplication::processEvents();
    }
    void next() { press(main(), "cmdNext"); }

    // From the start to the graphs: the default design finished at Main
    // Inputs, without the AGMA factors window.
    void finishFromMainInputs()
    {
        next();
        ASSERT_EQ(current(), "Main Inputs");
        main().get<forms::CheckBox>(QStringLiteral("chkAGMA")).setCheckValue(0);
        press(main(), "cmdFinished");
        ASSERT_EQ(current(), "Scoring and SubShear Graphs");
    }

    // From the start to "Tooth Proportions": the default design with spur
    // teeth and no edge breaks, the pair most walks rate.
    void walkSpurToToothProportions()
    {
        next();
        ASSERT_EQ(current(), "Main Inputs");
        main().get<forms::ComboBox>(QStringLiteral("cmbToothOrient")).setListIndex(0);
        next();
        next();
        ASSERT_EQ(current(), "Tooth Thickness");
        for (int member : {0, 1}) {
            main().get<forms::TextBox>(QStringLiteral("txtMinEdgeBreak"), member).setText(QStringLiteral("0"));
            main().get<forms::TextBox>(QStringLiteral("txtMaxEdgeBreak"), member).setText(QStringLiteral("0"));
        }
        next();
        ASSERT_EQ(current(), "Tooth Proportions") << ::testing::PrintToString(messages());
    }

    // The texts of the message boxes shown so far, in order.
    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        for (const auto& request : dialogs.requestsOf<dialogs::MessageBoxRequest>())
            texts.push_back(request.text.toStdString());
        return texts;
    }
    // The same, one a line: to tell why a step refused.
    std::string messagesShown()
    {
        std::string shown;
        for (const std::string& text : messages())
            shown += text + "\n";
        return shown;
    }

    // The row of a results table with this key; none when it has none.
    static std::optional<int> findRow(const cindrel::results::ResultTable& table, const std::string& key)
    {
        for (int row = 0; row < table.rowCount(); ++row)
            if (std::holds_alternative<std::string>(table.at(row, 0)) && std::get<std::string>(table.at(row, 0)) == key)
                return row;
        return std::nullopt;
    }
    static int rowOf(const cindrel::results::ResultTable& table, const std::string& key)
    {
        const std::optional<int> row = findRow(table, key);
        if (!row)
            ADD_FAILURE() << "no row " << key;
        return row.value_or(0);
    }

    forms::Form& agma() { return window("frmAGMA"); }
    forms::TabStrip& tabs() { return agma().get<forms::TabStrip>(QStringLiteral("tabMain")); }

private:
    const std::filesystem::path startFolder = std::filesystem::current_path();
};

