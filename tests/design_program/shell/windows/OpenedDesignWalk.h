#pragma once

#include "design_program/shell/windows/DefaultDesignText.h"
#include "design_program/shell/windows/WalkedProgram.h"

#include "forms/MenuItem.h"
#include "shell/T_colData.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// The default design with some records changed, written to a file, opened
// from the File menu as a user opens one after another, and walked by Next;
// every message box is answered OK.
class OpenedDesignWalk : public WalkedProgram {
protected:
    static constexpr const char* AnalysesStep = "Scoring and SubShear Inputs";

    void SetUp() override
    {
        WalkedProgram::SetUp();
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    }

    void open(const char* name, const std::map<std::string, std::string>& changed)
    {
        const auto design = folder.file(name);
        std::ofstream(design, std::ios::binary) << designText(changed);
        // The steps write boxes of the design: a walked design asks to be saved first.
        if (startup->gobjColData()->DataChanged())
            dialogs.answerMessageBox(dialogs::ButtonNo);
        dialogs.answerFile(QString::fromStdString(design.string()));
        main().get<forms::MenuItem>(QStringLiteral("mnuFileOpen")).click();
        QCoreApplication::processEvents();
        ASSERT_EQ(current(), "Startup Screen") << messagesShown();
        mark();
    }

    // Next until this step, or until a step stays where it is.
    void walkTo(const std::string& step)
    {
        for (int presses = 0; presses < 20 && current() != step; ++presses) {
            const std::string before = current();
            next();
            if (current() == before)
                return;
        }
    }

    // The message boxes told since the last mark.
    void mark() { marked_ = messages().size(); }
    std::vector<std::string> told()
    {
        const std::vector<std::string> all = messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(marked_, all.size())), all.end()};
    }

private:
    std::size_t marked_ = 0;
};
