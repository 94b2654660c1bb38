#pragma once

#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/ComboBox.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

// The program walked to the manufacturing window with the shipped pin list
// beside it, every warning on the way acknowledged.
class WalkedManufacturing : public WalkedProgram {
protected:
    void SetUp() override
    {
        const std::filesystem::path shipped = std::filesystem::path(CINDREL_DEFAULT_DESIGN).parent_path();
        std::filesystem::copy_file(shipped / "PinsE.dat", programFolder() / "PinsE.dat");
        WalkedProgram::SetUp();
        // A ring gear's proportions among the warnings.
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    }

    forms::Form& mfg() { return window("frmMFGOutputs"); }

    // Picks a list item with the arrow keys, as a user may; the list must
    // show and take input.
    void choose(forms::ComboBox& list, const QString& item)
    {
        ASSERT_TRUE(shows(list) && list.enabled()) << list.name().toStdString() << " cannot be chosen from";
        int target = 0;
        while (target < list.listCount() && list.list(target) != item)
            ++target;
        ASSERT_LT(target, list.listCount()) << item.toStdString() << " is not in " << list.name().toStdString();
        for (int key = 0; key <= list.listCount() && list.listIndex() != target; ++key) {
            QTest::keyClick(list.keyTarget(), list.listIndex() < target ? Qt::Key_Down : Qt::Key_Up);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(list.text(), item) << list.name().toStdString();
    }
};
