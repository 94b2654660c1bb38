/*
 * Tests the Options dialog against the program's stored settings. Each test starts a program whose
 * disclaimer is already answered and whose CSV switch is off. The dialog loads the first time a
 * test reaches it through options(), so settings stored before that call are the ones it shows.
 * Tests that need the dialog's own event loop call showOptionsDialog and act from a zero-delay
 * timer that fires inside it.
 */
#include "StartedProgram.h"

#include "shell/clsNoShowMessage.h"
#include "shell/frmOptions.h"

#include "forms/ComboBox.h"
#include "forms/Label.h"
#include "forms/ListView.h"
#include "forms/OptionButton.h"
#include "forms/TabStrip.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

class OptionsDialog : public StartedProgram {
protected:
    // Turning CSV off here gives each test a known start, because the CSV box depends on whether
    // the active design has been saved.
    OptionsDialog()
    {
        answerDisclaimer(true, true);
        settings().CreateCSV(false);
    }

    cindrel::shell::clsRegisty& settings() { return *startup->gobjRegisty(); }
    forms::Form& options() { return window("frmOptions"); }
    template <typename T>
    T& get(const char* name, int index = -1)
    {
        // An index of -1 finds the single control of that name, and any other index picks one
        // member of a control array.
        return options().get<T>(QString::fromLatin1(name), index);
    }
    void press(const char* button) { get<forms::CommandButton>(button).click(); }
    void type(const char* box, const QString& text) { get<forms::TextBox>(box).setText(text); }
    int ticked(const char* box) { return get<forms::CheckBox>(box).checkValue(); }
    std::string lastNote() { return runLogLines().back().substr(runLogLines().back().find(", ") + 2); }
};

// Every setting below is stored before options() first loads the dialog, so the dialog shows them
// as it loads.
TEST_F(OptionsDialog, LoadingShowsTheStoredSettings)
{
    settings().ScrnOutFontName("Courier New");
    settings().ScrnOutFontSize(12);
    settings().DecimalPrecision("5");
    settings().UserFilesLocation("/home/eng/gears");
    settings().UserInfo("CompanyName", "Gearworks & Sons");
    settings().Graphfontsize(12);
    settings().FileVersionCheck(1);
    settings().RecentFileNumberOf(7);
    EXPECT_EQ(options().caption(), "Options");
    auto& tabs = get<forms::TabStrip>("tabOptions");
    EXPECT_EQ(tabs.selectedTab(), 0);
    // Tabs 2 and 3 are hidden, but tab 4 keeps its index, so later code can still select it by
    // number.
    EXPECT_FALSE(tabs.tabVisible(2));
    EXPECT_FALSE(tabs.tabVisible(3));
    EXPECT_TRUE(tabs.tabVisible(4));
    EXPECT_EQ(get<forms::Label>("lblFontNameSize").caption(), "Courier New, 12 pt.");
    auto& precision = get<forms::ComboBox>("cmbDecimalPrecision");
    EXPECT_EQ(precision.listCount(), 10);
    EXPECT_EQ(precision.list(0), "#,##0.0");
    EXPECT_EQ(precision.list(9), "#0.00000");
    // The stored precision "5" selects entry 4. Entries 0 to 4 are comma-grouped with 1 to 5
    // decimals, and entries 5 to 9 are ungrouped with 1 to 5 decimals.
    EXPECT_EQ(precision.listIndex(), 4);
    EXPECT_EQ(precision.text(), "#,##0.00000");
    auto& folders = get<forms::ListView>("lstFileLocations");
    ASSERT_EQ(folders.itemCount(), 1);
    EXPECT_EQ(folders.itemKey(0), "OutputsFolder");
    EXPECT_EQ(folders.subItem(0, 0), "Outputs Folder");
    EXPECT_EQ(folders.subItem(0, 1), "/home/eng/gears");
    EXPECT_EQ(folders.columnKey(1), "FolderLocation");
    EXPECT_EQ(get<forms::TextBox>("txtCompanyName").text(), "Gearworks & Sons");
    EXPECT_EQ(get<forms::TextBox>("txtGraphFontSize").text(), "12");
    EXPECT_EQ(get<forms::TextBox>("txtRecentFiles").text(), "7");
    EXPECT_EQ(ticked("chkFileInconsistence"), 1);
    EXPECT_EQ(get<forms::ComboBox>("cmbAngles").list(1), "D-M-S");
    // DiamRad is never set here, so the stored default shows as radii, option 1.
    EXPECT_EQ(get<forms::Label>("lblDiamRad").caption(), "1") << "radii unless diameters were chosen";
    EXPECT_TRUE(get<forms::OptionButton>("optDiamRad", 1).isSelected());
}

TEST_F(OptionsDialog, OKStoresEverySettingAndCancelDropsThem)
{
    const auto changeSettings = [this] {
        get<forms::OptionButton>("optDiamRad", 2).setSelected(true);
        get<forms::ComboBox>("cmbDecimalPrecision").setListIndex(7);
        type("txtUserName", QStringLiteral("A. Engineer"));
        type("txtZip", QStringLiteral("01234"));
        type("txtRecentFiles", QStringLiteral("9"));
        get<forms::CheckBox>("chkAutoUpdate").setCheckValue(0);
    };
    // Cancel unloads the dialog without storing anything. The next get() loads it again, fresh
    // from the settings, so the changes are made a second time.
    changeSettings();
    press("cmdCancel");
    EXPECT_FALSE(startup->windows().isLoaded(QStringLiteral("frmOptions")));
    EXPECT_EQ(settings().DiamRad(), 1);
    EXPECT_EQ(settings().UserInfo("UserName"), "");
    EXPECT_TRUE(settings().AutoUpdate());

    changeSettings();
    EXPECT_EQ(get<forms::Label>("lblDiamRad").caption(), "2");
    // Apply stores the settings and leaves the dialog open. OK stores them too and closes the
    // dialog.
    press("cmdApply");
    EXPECT_TRUE(startup->windows().isLoaded(QStringLiteral("frmOptions")));
    EXPECT_EQ(settings().DiamRad(), 2);
    // List entry 7 is the ungrouped format with 3 decimals.
    EXPECT_EQ(settings().DecimalPrecision2(0), "#0.000");
    EXPECT_EQ(settings().UserInfo("UserName"), "A. Engineer");
    EXPECT_EQ(settings().UserInfo("ZipCode"), "01234");
    EXPECT_EQ(settings().RecentFileNumberOf(), 9);
    EXPECT_FALSE(settings().AutoUpdate());
    press("cmdOK");
    EXPECT_FALSE(startup->windows().isLoaded(QStringLiteral("frmOptions")));
}

TEST_F(OptionsDialog, NumbersAreStoredAsTheSettingsTakeThem)
{
    // Each pair is what is typed and the size stored. From the table, 9 and 13 drop to 8 and 12,
    // 10.5 drops to 10, 20 stops at 14, an empty box gives 8, and surrounding spaces are ignored.
    const std::pair<const char*, int> graphFonts[] = {{"9", 8}, {"13", 12}, {"20", 14}, {"", 8}, {"10.5", 10}, {" 12 ", 12}};
    for (const auto& [typed, stored] : graphFonts) {
        type("txtGraphFontSize", QString::fromLatin1(typed));
        press("cmdApply");
        EXPECT_EQ(settings().Graphfontsize(), stored) << typed;
    }
}

// A box that is no number stores nothing at all: its tab is shown, the
// message names it, and the dialog stays open on OK.
TEST_F(OptionsDialog, ABoxThatIsNoNumberIsRefusedByName)
{
    struct Case {
        const char* box;
        const char* typed;
        int tab;
        const char* said;
    };
    const Case cases[] = {
        {"txtGraphFontSize", "10,5", 1, "Font size on graphs: \"10,5\" is not a number."},
        {"txtGraphFontSize", "abc", 1, "Font size on graphs: \"abc\" is not a number."},
        {"txtRecentFiles", "1,5", 0, "Number of recent files on File menu: \"1,5\" is not a number."},
        {"txtRecentFiles", "six", 0, "Number of recent files on File menu: \"six\" is not a number."},
    };
    // Each refusal shows one message box, and OK answers it so the test does not wait.
    dialogs.answerEveryMessageBox(dialogs::ButtonOK);
    settings().Graphfontsize(10);
    settings().RecentFileNumberOf(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The tab selected is never the box's own tab. The test can then show that the refusal
        // itself switches to the box's tab.
        get<forms::TabStrip>("tabOptions").setSelectedTab(c.tab == 0 ? 4 : 0);
        type(c.box, QString::fromLatin1(c.typed));
        // The name typed here tests that a refused OK stores no setting at all, not just the bad
        // number.
        type("txtUserName", QStringLiteral("not stored either"));
        // The count before OK is kept so that exactly one new message can be checked.
        const std::size_t before = dialogs.requestsOf<dialogs::MessageBoxRequest>().size();
        press("cmdOK");
        const auto said = dialogs.requestsOf<dialogs::MessageBoxRequest>();
        ASSERT_EQ(said.size(), before + 1);
        EXPECT_EQ(said.back().text.toStdString(), c.said);
        EXPECT_TRUE(startup->windows().isLoaded(QStringLiteral("frmOptions")));
        EXPECT_EQ(get<forms::TabStrip>("tabOptions").selectedTab(), c.tab);
        EXPECT_EQ(settings().Graphfontsize(), 10);
        EXPECT_EQ(settings().RecentFileNumberOf(), 6);
        EXPECT_EQ(settings().UserInfo("UserName"), "");
        // The box gets a valid value back, so that in the next case only that case's box is wrong.
        type(c.box, std::string_view(c.box) == "txtRecentFiles" ? QStringLiteral("6") : QStringLiteral("10"));
    }
    // With both boxes valid again, Apply stores the name that every refused OK kept back.
    press("cmdApply");
    EXPECT_EQ(settings().UserInfo("UserName"), "not stored either");
}

TEST_F(OptionsDialog, TheRecentFilesBoxKeepsBetweenOneAndEighteen)
{
    auto& box = get<forms::TextBox>("txtRecentFiles");
    // Each pair is the text typed and the text the box holds after a key is released. Text with a
    // comma, or a lone minus, is left unchanged for OK to judge.
    const std::pair<const char*, const char*> cases[] = {{"0", "1"},     {"", "1"},     {"25", "18"},  {"20", "20"},
                                                         {"3", "3"},     {"25,5", "25,5"}, {"0,5", "0,5"}, {"-", "-"}};
    for (const auto& [typed, kept] : cases) {
        box.setText(QString::fromLatin1(typed));
        // The key code is passed by reference, so it needs a variable. Zero stands for no
        // particular key.
        int key = 0;
        box.onKeyUp(key, 0);
        EXPECT_EQ(box.text(), kept) << typed;
    }
}

TEST_F(OptionsDialog, UntickingCsvReportsDropsTheDetailedReportAtOnce)
{
    settings().SubSurfaceLongPrint(1);
    settings().CreateCSV(true);
    // Naming an active file before the dialog loads makes the design a saved one, so the CSV box
    // loads ticked and enabled.
    startup->gobjColData()->ActiveFileName((folder.file("pair.cnd")).string());
    EXPECT_EQ(ticked("chkCreateCSV"), 1);
    EXPECT_EQ(ticked("chkSubSurfaceLongPrint"), 1);
    EXPECT_TRUE(get<forms::CheckBox>("chkSubSurfaceLongPrint").enabled());
    // Unticking CSV clears and disables the detailed-report box at once, and stores that setting
    // before any button is pressed.
    get<forms::CheckBox>("chkCreateCSV").setCheckValue(0);
    EXPECT_EQ(ticked("chkSubSurfaceLongPrint"), 0);
    EXPECT_FALSE(get<forms::CheckBox>("chkSubSurfaceLongPrint").enabled());
    press("cmdCancel");
    EXPECT_EQ(settings().SubSurfaceLongPrint(), 0) << "stored at the click";
    EXPECT_TRUE(settings().CreateCSV()) << "the CSV switch waits for OK";
}

TEST_F(OptionsDialog, CsvReportsShowOffWhileTheNewDesignIsActive)
{
    settings().CreateCSV(true);
    // The answer is queued before ticked() loads the dialog, because loading over an unsaved
    // design shows this message.
    dialogs.answerMessageBox(dialogs::ButtonOK);
    EXPECT_EQ(ticked("chkCreateCSV"), 0);
    const auto messages = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Won't print variables to *.CSV files until you save the run");
    press("cmdOK");
    // The file is named only after OK, so the setting read next is the one OK stored while the box
    // showed unticked.
    startup->gobjColData()->ActiveFileName((folder.file("pair.cnd")).string());
    EXPECT_FALSE(settings().CreateCSV());
}

TEST_F(OptionsDialog, TheFontChoiceIsStoredAtOnceAndRefillsTheDialog)
{
    type("txtUserName", QStringLiteral("not stored"));
    // The size 12.4 chosen in the font dialog is stored as 12.
    dialogs.answerFont({.name = QStringLiteral("Courier New"), .size = 12.4});
    press("cmdChangeFont");
    const auto asked = dialogs.requestsOf<dialogs::FontDialogRequest>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Cindrel Screen Output Grid Font Selection");
    EXPECT_EQ(asked[0].flags, 0x2401);
    // Arial 10 is offered because no screen font was stored before the font dialog was asked for.
    EXPECT_EQ(asked[0].initial.name, "Arial");
    EXPECT_EQ(asked[0].initial.size, 10);
    EXPECT_EQ(settings().ScrnOutFontName(), "Courier New");
    EXPECT_EQ(settings().ScrnOutFontSize(), 12);
    EXPECT_EQ(get<forms::Label>("lblFontNameSize").caption(), "Courier New, 12 pt.");
    // Choosing a font stores it and reloads the dialog from the settings, which drops the unsaved
    // name.
    EXPECT_EQ(get<forms::TextBox>("txtUserName").text(), "") << "unsaved changes revert";

    // A cancelled font dialog leaves the stored font as it was.
    dialogs.cancelFont();
    press("cmdChangeFont");
    EXPECT_EQ(settings().ScrnOutFontName(), "Courier New");
}

TEST_F(OptionsDialog, TheOutputsFolderIsTheFolderOfWhateverNameIsChosen)
{
    const std::pair<const char*, const char*> cases[] = {{"/data/anything", "/data"}, {"/data/reports/*", "/data/reports"}};
    for (const auto& [chosen, folderName] : cases) {
        dialogs.answerFile(QString::fromLatin1(chosen));
        press("cmdFileLocations");
        EXPECT_EQ(settings().UserFilesLocation(), folderName) << chosen;
        EXPECT_EQ(get<forms::ListView>("lstFileLocations").subItem(0, 1), folderName);
    }
    dialogs.cancelFile();
    get<forms::ListView>("lstFileLocations").onDblClick();
    EXPECT_EQ(settings().UserFilesLocation(), "/data/reports");
    const auto asked = dialogs.requestsOf<dialogs::FileDialogRequest>();
    // Two file dialogs come from the button and one from the double-click, and the cancelled one
    // leaves the folder as it was.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].title, "Option Folder/File Selection");
    EXPECT_EQ(asked[0].fileName, "Choose Folder - Anything Here - Click Open");
    EXPECT_EQ(asked[0].flags, 260);
}

TEST_F(OptionsDialog, ShowAllMessagesBringsBackEverySilencedMessage)
{
    cindrel::shell::clsNoShowMessage messages(startup->runLog(), *store);
    // The ticked box on the first answer silences HobCheck, so the second ShowMessage returns 0
    // without asking.
    dialogs.answerCheckableMessage(dialogs::CheckableOK, true);
    messages.ShowMessage("Check the hob", "HobCheck", cindrel::shell::clsNoShowMessage::OK);
    EXPECT_EQ(messages.ShowMessage("Check the hob", "HobCheck", cindrel::shell::clsNoShowMessage::OK), 0);
    // Show All Messages clears every silenced message, so the next call asks again and returns the
    // answer, OK.
    press("cmdShowMessages");
    dialogs.answerCheckableMessage(dialogs::CheckableOK, false);
    EXPECT_EQ(messages.ShowMessage("Check the hob", "HobCheck", cindrel::shell::clsNoShowMessage::OK),
              cindrel::shell::clsNoShowMessage::OK);
}

TEST_F(OptionsDialog, TheUserInfoTabOpensAlthoughTwoTabsBeforeItAreHidden)
{
    int shownTab = -1;
    // showOptionsDialog runs its own event loop and returns only when the dialog closes. The timer
    // reads the tab and cancels from inside that loop.
    QTimer::singleShot(0, [&] {
        shownTab = get<forms::TabStrip>("tabOptions").selectedTab();
        press("cmdCancel");
    });
    // Tab 4 is asked for by its index even though tabs 2 and 3 are hidden.
    cindrel::shell::showOptionsDialog(*startup, 4, &window("frmMain"));
    EXPECT_EQ(shownTab, 4);
    EXPECT_FALSE(startup->windows().isLoaded(QStringLiteral("frmOptions")));
}

TEST_F(OptionsDialog, AnAltLetterOfNoControlTypesNothingInItsBoxes)
{
    settings().UserInfo("UserName", "Ann");
    QString typed;
    QTimer::singleShot(0, [&] {
        forms::TextBox& name = get<forms::TextBox>("txtUserName");
        // The window must be active, and the box focused, for the simulated keys to reach it.
        QApplication::setActiveWindow(options().window());
        name.setFocus();
        // End puts the cursor after "Ann". Alt+O matches no control, so it adds nothing, and S
        // types a lowercase "s", giving "Anns".
        QTest::keyClick(name.keyTarget(), Qt::Key_End);
        QTest::keyClick(name.keyTarget(), Qt::Key_O, Qt::AltModifier);
        QTest::keyClick(name.keyTarget(), Qt::Key_S);
        typed = name.text();
        press("cmdCancel");
    });
    cindrel::shell::showOptionsDialog(*startup, 4, &window("frmMain"));
    EXPECT_EQ(typed, QStringLiteral("Anns"));
}

// The File tab's two labels share the letter F: each press moves the focus
// to the control after the other label, as a shared access key does.
TEST_F(OptionsDialog, TheFileTabsLabelsTakeTheFocusToTheirControls)
{
    std::vector<QString> focused;
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(options().window());
        get<forms::CheckBox>("chkCreateCSV").setFocus();
        for (int n = 0; n < 2; ++n) {
            // Focus starts on the CSV box. Each Alt+F moves it on to the next control that shares
            // the letter.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
            const forms::Control* active = options().activeControl();
            focused.push_back(active != nullptr ? active->name() : QString());
        }
        press("cmdCancel");
    });
    cindrel::shell::showOptionsDialog(*startup, 0, &window("frmMain"));
    // Each of the two controls is reached once, and the order is not checked.
    EXPECT_THAT(focused, ::testing::UnorderedElementsAre(QStringLiteral("txtRecentFiles"), QStringLiteral("lstFileLocations")));
}

} // namespace
