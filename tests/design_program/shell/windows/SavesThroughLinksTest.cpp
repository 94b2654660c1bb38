#include "shell/T_colData.h"
#include "shell/clsRegisty.h"

#include "../RecordingRunLog.h"
#include "design_program/shell/windows/WalkedProgram.h"
#include "dialogs/ScriptedDialogProvider.h"
#include "forms/Forms.h"
#include "forms/Layout.h"
#include "forms/MenuItem.h"
#include "forms/TextBox.h"
#include "registry/Store.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/FolderFlushFailing.h"
#include "support/FolderNames.h"
#include "support/PlantingGround.h"
#include "support/ToldByAnUnprivilegedChild.h"
#include "support/TemporaryFolder.h"

#include <QThreadPool>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

using namespace cindrel::shell;
using testsupport::fileText;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;
constexpr uid_t AnotherUser = 4242;

const std::vector<forms::ControlSpec> mainLayout = {
    {.kind = forms::ControlKind::TextBox, .name = "txtNumTeeth", .index = 0, .dataField = "n"},
    {.kind = forms::ControlKind::TextBox, .name = "txtNumTeeth", .index = 1, .dataField = "n"},
};

class SilentHost : public DesignFileHost {
public:
    void writeRunNote(std::string_view note) override { log.writeRunNote(note); }
    void reportError(std::string_view module, std::string_view routine, std::string_view number,
                     std::string_view description, std::string_view other) override
    {
        log.reportError(module, routine, number, description, other);
    }
    void setMainCaption(const std::string&) override {}
    void showReport(const std::string&, int) override {}
    void beginNew() override {}
    void setAgmaEventsStopped(bool) override {}
    void agmaRecordKeysRead() override {}
    void refreshNotesWindow() override {}
    void designValuesPlaced() override {}

    RecordingRunLog log;
};

// A design of two boxes saved by the real design-file object, its messages
// answered and kept; the folder is open to the user without privileges
// that the tests become.
class SavesThroughLinks : public ::testing::Test {
protected:
    SavesThroughLinks()
    {
        testsupport::givenToTheUser(folder.path());
        windows.define(QStringLiteral("frmMain"), [](forms::Form& form) { forms::buildLayout(form, mainLayout); });
        windows[QStringLiteral("frmMain")].load();
        std::ofstream(defaultPath(), std::ios::binary)
            << "\"frmMain_txtNumTeeth#1\",\"40\"\r\n\"frmMain_txtNumTeeth#0\",\"20\"\r\n";
        files = std::make_unique<T_colData>(windows, settings, host, defaultPath().string(), std::string(),
                                            std::vector<QString>{QStringLiteral("frmMain")});
        // The recent-files list, stored on each save, is written by the child too.
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with("registry"))
                fs::permissions(entry.path(), fs::perms::all);
    }

    fs::path defaultPath() const { return folder.file("Cindrel.def"); }
    std::string path(const char* name) const { return folder.file(name).string(); }

    void setTeeth(const char* teeth)
    {
        windows[QStringLiteral("frmMain")]
            .get<forms::TextBox>(QStringLiteral("txtNumTeeth"), 0)
            .setText(QString::fromLatin1(teeth));
    }

    // Save As onto `name`; "1" when saved, else "0".
    std::string saveAs(const char* name)
    {
        dialogs.answerFile(QString::fromStdString(path(name)));
        return files->FileSaveAs() ? "1" : "0";
    }

    // The messages shown, a line each as "title|text".
    std::string shownLines() const
    {
        std::string lines;
        for (const auto& request : dialogs.requestsOf<dialogs::MessageBoxRequest>())
            lines += request.title.toStdString() + "|" + request.text.toStdString() + "\n";
        return lines;
    }

    TemporaryFolder folder;
    dialogs::ScriptedDialogProvider dialogs;
    dialogs::ScopedDialogProvider scopedDialogs{dialogs};
    registry::Store store{folder.file("registry.sqlite3")};
    RecordingRunLog settingsLog;
    clsRegisty settings{settingsLog, store, folder.file("outputs").string()};
    SilentHost host;
    forms::Forms windows;
    std::unique_ptr<T_colData> files;
};

// Another user's link in a shared folder (sticky, written by all) is not
// followed by a save, whatever the system is set to: Save As onto it, to a
// file of the user's or to none yet, and Save of a design of that name, each
// say once why and that the design was not saved, before any question of
// overwriting, and write nothing where it leads. The same link of the user,
// or of the super-user, is saved through as any link.
TEST_F(SavesThroughLinks, ALinkAnotherUserPutInASharedFolderIsNotSavedThrough)
{
    fs::create_directory(folder.file("shared"));
    fs::create_directory(folder.file("home"));
    fs::permissions(folder.file("shared"), fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(folder.file("home"), fs::perms::all);
    std::ofstream(folder.file("home/mine.cnd")) << "mine";
    fs::permissions(folder.file("home/mine.cnd"), fs::perms::all);
    const std::pair<const char*, uid_t> links[] = {{"planted.cnd", AnotherUser},
                                                   {"dangling.cnd", AnotherUser},
                                                   {"users.cnd", Nobody},
                                                   {"owners.cnd", ::geteuid()}};
    const std::pair<const char*, const char*> named[] = {{"planted.cnd", "home/mine.cnd"},
                                                         {"dangling.cnd", "home/fresh.cnd"},
                                                         {"users.cnd", "home/users.cnd"},
                                                         {"owners.cnd", "home/owners.cnd"}};
    for (std::size_t i = 0; i < std::size(links); ++i) {
        const fs::path link = folder.file("shared") / links[i].first;
        fs::create_symlink(folder.file(named[i].second), link);
        if (::lchown(link.c_str(), links[i].second, static_cast<gid_t>(-1)) != 0)
            GTEST_SKIP() << "links of another user can be made by the super-user only";
    }
    const auto told = folder.file("told.txt");
    std::ofstream out(told, std::ios::binary); // opened before the child gives up its rights
    const int result = testsupport::asUnprivilegedUser([&] {
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        setTeeth("21");
        std::string saved = saveAs("shared/planted.cnd");
        saved += saveAs("shared/dangling.cnd");
        files->ActiveFileName(path("shared/planted.cnd"));
        saved += files->FileSave() ? "1" : "0";
        out << saved << files->DataChanged() << "\n" << shownLines();
        setTeeth("22");
        out << saveAs("shared/users.cnd");
        setTeeth("23");
        out << saveAs("shared/owners.cnd") << "\n" << std::flush;
        return 0;
    });
    out.close();
    if (result == 77)
        GTEST_SKIP() << "no user without privileges to become";
    ASSERT_EQ(result, 0);
    const auto refused = [&](const char* link) {
        return "Permission denied|" + path(link) + "\r\nError 70: Permission denied\r\nThe link " + path(link) +
               " was put in the shared folder " + path("shared") +
               " by another user, and such a link is not followed: the design was not saved.\n";
    };
    EXPECT_EQ(fileText(told), "0001\n" + refused("shared/planted.cnd") + refused("shared/dangling.cnd") +
                                  refused("shared/planted.cnd") + "11\n");
    EXPECT_EQ(fileText(folder.file("home/mine.cnd")), "mine");
    EXPECT_FALSE(fs::exists(folder.file("home/fresh.cnd")));
    EXPECT_THAT(fileText(folder.file("home/users.cnd")), HasSubstr("\"frmMain_txtNumTeeth#0\",\"22\""));
    EXPECT_THAT(fileText(folder.file("home/owners.cnd")), HasSubstr("\"frmMain_txtNumTeeth#0\",\"23\""));
    for (const auto& [link, owner] : links)
        EXPECT_TRUE(fs::is_symlink(folder.file("shared") / link)) << link;
    EXPECT_THAT(testsupport::namesStartingWith(folder.file("home"), "."), IsEmpty());
    EXPECT_THAT(testsupport::namesStartingWith(folder.file("shared"), "."), IsEmpty());
}

// A save through a link onto a read-only file system names the file the link
// leads to, not only the link: the user did not type that name.
TEST_F(SavesThroughLinks, ASaveThroughALinkOntoAReadOnlyFileSystemNamesTheFileItLeadsTo)
{
    fs::create_directory(folder.file("m"));
    std::ofstream(folder.file("m/x.cnd")) << "kept";
    fs::create_symlink("m/x.cnd", folder.file("l.cnd"));
    fs::create_symlink("m/new.cnd", folder.file("new.cnd"));
    const std::string mounted = path("m");
    const auto told = folder.file("told.txt");
    const int result = testsupport::withOwnMounts(
        [&] {
            return ::mount(mounted.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        },
        [&] {
            dialogs.answerEveryMessageBox(dialogs::ButtonOK);
            setTeeth("21");
            std::string saved = saveAs("l.cnd");
            saved += saveAs("new.cnd");
            files->ActiveFileName(path("l.cnd"));
            saved += files->FileSave() ? "1" : "0";
            std::ofstream(told, std::ios::binary) << saved << "\n" << shownLines();
            return 0;
        });
    if (result == 77)
        GTEST_SKIP() << "no read-only mount can be made here";
    ASSERT_EQ(result, 0);
    const auto readOnly = [&](const char* link, const char* file) {
        return "Permission denied|" + path(link) + "\r\nError 70: Permission denied\r\nThe file it links to, " +
               path(file) + ", is on a read-only file system: the design was not saved.\n";
    };
    EXPECT_EQ(fileText(told),
              "000\n" + readOnly("l.cnd", "m/x.cnd") + readOnly("new.cnd", "m/new.cnd") + readOnly("l.cnd", "m/x.cnd"));
    EXPECT_EQ(fileText(folder.file("m/x.cnd")), "kept");
    EXPECT_FALSE(fs::exists(folder.file("m/new.cnd")));
}

// The real program, saved from its File menu by a user without privileges.
class SaveFromTheMenu : public WalkedProgram {};

// Another user turns a save onto a file of the user's, with no race: the
// user saves a design as x/sub/d.cnd, in a folder `sub` the user made in
// another user's folder `x` that anyone may write (not sticky, so the system
// follows any link there).
// The other user swaps `sub` for a link to the user's own folder, which
// holds an older d.cnd the user may write. Save (Ctrl+S on the File menu)
// then says why the design was not saved, and that d.cnd is left as it was.
TEST_F(SaveFromTheMenu, AFolderSwappedForAnotherUsersLinkIsNotSavedThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the user and the other user are two uids only the super-user can become";
    const fs::path x = folder.file("x");
    const fs::path mine = folder.file("mine");
    fs::permissions(folder.path(), fs::perms::all);
    fs::create_directory(x);
    fs::create_directory(mine);
    std::ofstream(mine / "d.cnd", std::ios::binary) << "mine";
    ASSERT_EQ(::chown(x.c_str(), AnotherUser, AnotherUser), 0);
    fs::permissions(x, fs::perms::all);
    ASSERT_EQ(::chown(mine.c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(::chown((mine / "d.cnd").c_str(), Nobody, Nobody), 0);
    struct stat before {};
    ASSERT_EQ(::stat((mine / "d.cnd").c_str(), &before), 0);
    // No thread may run at a fork: a lock held then stays locked in the child.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(testsupport::onlyThisThreadRuns()) << "a thread still runs: a fork now may hang";
    testsupport::AnotherUsersStep swap(AnotherUser, [&] {
        fs::rename(x / "sub", x / "old");
        fs::create_directory_symlink(mine, x / "sub");
    });
    const std::string design = (x / "sub/d.cnd").string();
    const std::optional<std::string> told =
        testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        fs::create_directory(x / "sub");
        dialogs.answerFile(QString::fromStdString(design));
        main().get<forms::MenuItem>(QStringLiteral("mnuFileSaveAs")).click();
        QCoreApplication::processEvents();
        out << messagesShown() << fs::exists(x / "sub/d.cnd") << swap.take() << "\n";
        main().get<forms::TextBox>(QStringLiteral("txtNumTeeth"), 0).setText(QStringLiteral("21"));
        main().get<forms::MenuItem>(QStringLiteral("mnuFileSave")).click();
        QCoreApplication::processEvents();
        out << messagesShown();
    });
    if (!told)
        GTEST_SKIP() << "no user without privileges to become";
    EXPECT_EQ(swap.ended(), 0) << "the other user's step did not run";
    EXPECT_EQ(*told, "11\n" + design + "\r\nError 70: Permission denied\r\nThe link " + (x / "sub").string() +
                         " was put in the shared folder " + x.string() +
                         " by another user, and such a link is not followed: the design was not saved.\n");
    EXPECT_TRUE(fileText(x / "old/d.cnd").starts_with("\"")) << "the first save went to the user's folder";
    EXPECT_EQ(fileText(mine / "d.cnd"), "mine");
    struct stat after {};
    ASSERT_EQ(::stat((mine / "d.cnd").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the user's file was replaced";
    EXPECT_EQ(testsupport::namesStartingWith(mine, ""), std::vector<std::string>{"d.cnd"});
}

// A save whose file is in place but whose folder could not be flushed to
// disk after (a failing disk: EIO) is a save: the design is no longer
// changed, the window names it and the recent files list it, and the one
// message says the file was written and replaced the earlier one (or was
// made), why the flush failed, and that a crash soon may lose it.
TEST_F(SaveFromTheMenu, ASaveWhoseFolderCannotBeFlushedIsToldAsWrittenAndCountsAsSaved)
{
    const fs::path design = folder.file("d.cnd");
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing" : "new");
        const std::size_t shownBefore = messages().size();
        main().get<forms::TextBox>(QStringLiteral("txtNumTeeth"), 0).setText(replacing ? QStringLiteral("23")
                                                                                         : QStringLiteral("21"));
        ASSERT_TRUE(startup->gobjColData()->DataChanged());
        {
            const testsupport::FolderFlushFailing failing(EIO);
            dialogs.answerEveryMessageBox(dialogs::ButtonOK);
            if (replacing) {
                main().get<forms::MenuItem>(QStringLiteral("mnuFileSave")).click();
            } else {
                dialogs.answerFile(QString::fromStdString(design.string()));
                main().get<forms::MenuItem>(QStringLiteral("mnuFileSaveAs")).click();
            }
            QCoreApplication::processEvents();
        }
        const std::vector<std::string> shown = messages();
        ASSERT_EQ(shown.size(), shownBefore + 1) << messagesShown();
        EXPECT_EQ(shown.back(), "The design was saved: " + design.string() +
                                    (replacing ? " was written and replaced the earlier file"
                                               : " was written as a new file") +
                                    ", but its folder could not be flushed to disk (Input/output error), so a crash "
                                    "soon may lose it.");
        EXPECT_THAT(fileText(design), HasSubstr(replacing ? "\"23\"" : "\"21\""));
        EXPECT_FALSE(startup->gobjColData()->DataChanged());
        EXPECT_EQ(main().caption().toStdString(), "Cindrel;   " + folder.file("d").string());
        ASSERT_FALSE(startup->gobjRegisty()->RecentFiles().empty());
        EXPECT_EQ(startup->gobjRegisty()->RecentFiles().front(), design.string());
        EXPECT_THAT(testsupport::namesStartingWith(folder.path(), ".d.cnd"), IsEmpty());
    }
}

} // namespace
