#include "StartedProgram.h"

#include "shell/T_colData.h"
#include "shell/clsRegisty.h"

#include "forms/MenuItem.h"
#include "forms/TabStrip.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

class RecentFilesCount : public StartedProgram {
protected:
    RecentFilesCount() { answerDisclaimer(true, false); }

    cindrel::shell::clsRegisty& settings() { return *startup->gobjRegisty(); }
    forms::Form& options() { return window("frmOptions"); }
    forms::TextBox& countBox() { return options().get<forms::TextBox>(QStringLiteral("txtRecentFiles")); }
    void press(const char* button) { options().get<forms::CommandButton>(QString::fromLatin1(button)).click(); }

    // The recent-file entries of the File menu, as captioned.
    std::vector<std::string> recentMenu()
    {
        forms::Form& main = window("frmMain");
        std::vector<std::string> captions;
        for (int index : main.arrayIndexes(QStringLiteral("mnuFileRecent")))
            if (index != 0)
                captions.push_back(
                    main.get<forms::MenuItem>(QStringLiteral("mnuFileRecent"), index).caption().toStdString());
        return captions;
    }
    void restart()
    {
        startup.reset();
        startup = std::make_unique<cindrel::shell::Startup>(*store, [this](int code) { exitCodes.push_back(code); });
        answerDisclaimer(true, false);
    }
};

// A count put in the box without a key (pasted with the mouse) never passes
// the box's own clamp: OK and Apply refuse it, naming the box and what it
// takes, and store nothing. The count stored before is kept.
TEST_F(RecentFilesCount, OkAndApplyRefuseACountOutsideOneToTwentyHoweverItGotThere)
{
    settings().RecentFileNumberOf(6);
    dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    struct Case {
        std::string pasted;
        std::string said;
    };
    const Case cases[] = {
        // A pasted page is quoted by its first 40 characters.
        {std::string(10000, '0') + "40000", "Number of recent files on File menu takes a whole number from 1 to 20, not \"" +
                                                std::string(40, '0') + "\xe2\x80\xa6\"."},
        {"40000", "Number of recent files on File menu takes a whole number from 1 to 20, not \"40000\"."},
        {"100000", "Number of recent files on File menu takes a whole number from 1 to 20, not \"100000\"."},
        {"-3", "Number of recent files on File menu takes a whole number from 1 to 20, not \"-3\"."},
        {"0", "Number of recent files on File menu takes a whole number from 1 to 20, not \"0\"."},
        {"20.6", "Number of recent files on File menu takes a whole number from 1 to 20, not \"20.6\"."},
        {"\xe2\x88\x92" "3", "Number of recent files on File menu: \"\xe2\x88\x92" "3\" is not a number."},
    };
    for (const char* button : {"cmdOK", "cmdApply"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(button) + " " + c.pasted.substr(0, 40));
            options().get<forms::TabStrip>(QStringLiteral("tabOptions")).setSelectedTab(4);
            countBox().setText(QString::fromStdString(c.pasted));
            const std::size_t before = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
            press(button);
            const auto said = dialogs.requestsOf<dialogs::MessageBoxRequest>();
            ASSERT_EQ(said.size(), before + 1);
            EXPECT_EQ(said.back().text.toStdString(), c.said);
            EXPECT_TRUE(startup->windows().isLoaded(QStringLiteral("frmOptions")));
            EXPECT_EQ(options().get<forms::TabStrip>(QStringLiteral("tabOptions")).selectedTab(), 0);
            EXPECT_EQ(settings().RecentFileNumberOf(), 6);
        }
    // A count an older build stored outside the box's range shows as the
    // count the list keeps.
    options().unload();
    settings().RecentFileNumberOf(40000);
    EXPECT_EQ(countBox().text(), QStringLiteral("20"));
    press("cmdApply");
    EXPECT_EQ(settings().RecentFileNumberOf(), 20);
    for (const auto& [pasted, stored] : {std::pair{"1", 1}, {"20", 20}, {"19.5", 20}, {" 7 ", 7}}) {
        countBox().setText(QString::fromLatin1(pasted));
        press("cmdApply");
        EXPECT_EQ(settings().RecentFileNumberOf(), stored) << pasted;
    }
}

// The list is kept whatever count the store holds (an older build stored
// the pasted ones): three designs opened are listed on the File menu of the
// next start, most recent first; a count of one keeps the last.
TEST_F(RecentFilesCount, ThreeDesignsOpenedAreListedAtTheNextStartWhateverCountIsStored)
{
    const std::string design = fileText(programFolder() / "Cindrel.def");
    for (const char* name : {"one.cnd", "two.cnd", "three.cnd"})
        std::ofstream(folder.file(name), std::ios::binary) << design;
    struct Case {
        std::int32_t stored;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {40000, {"1;   three.cnd", "2;   two.cnd", "3;   one.cnd"}},
        {100000, {"1;   three.cnd", "2;   two.cnd", "3;   one.cnd"}},
        {-3, {"1;   three.cnd"}},
        {5, {"1;   three.cnd", "2;   two.cnd", "3;   one.cnd"}},
        {2, {"1;   three.cnd", "2;   two.cnd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings().RecentFileNumberOf(c.stored);
        for (const char* name : {"one.cnd", "two.cnd", "three.cnd"})
            ASSERT_TRUE(startup->gobjColData()->FileOpen(folder.file(name).string())) << name;
        EXPECT_EQ(recentMenu(), c.listed);
        restart();
        EXPECT_EQ(recentMenu(), c.listed);
    }
}

} // namespace
