#include "shell/RunNotes.h"

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace run_notes_folder_problem {

namespace fs = std::filesystem;
using cindrel::shell::RunNotes;
using cindrel::shell::runNotesFolderProblem;
using fs::perms;

constexpr perms OpenToRead = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                             perms::others_exec;

// A program folder below a folder anyone may write that is not sticky
// ("open"), and the user's own folder ("home") with a file the run notes'
// link leads to.
class RunNotesFolder : public ::testing::Test {
protected:
    RunNotesFolder()
    {
        fs::permissions(folder.path(), OpenToRead);
        fs::create_directories(open / "program");
        fs::permissions(open, perms::all);
        fs::create_directories(home);
        std::ofstream(mine, std::ios::binary) << "mine";
    }

    TemporaryFolder folder;
    const fs::path open = folder.file("open");
    const fs::path home = folder.file("home");
    const fs::path mine = home / "notes.txt";
};

// The user's own link, at the name or in place of the program folder, below
// a folder where anyone may rename entries: the writers' guard refuses it,
// the run notes' start fails, the file it leads to keeps its bytes, and the
// reason names the link, the shared folder and the cure, as every writer's.
TEST_F(RunNotesFolder, ALinkBelowAFolderAnyoneMayRenameInIsToldWithItsFolderAndCure)
{
    const fs::path atTheName = open / "program" / "RunNotes.dat";
    fs::create_symlink(mine, atTheName);
    const fs::path linkedProgram = open / "linked";
    fs::create_directories(home / "program");
    fs::create_symlink(home / "program", linkedProgram);
    struct Case {
        fs::path wanted;
        fs::path link;
        const char* where;
    };
    for (const Case& c : {Case{atTheName, atTheName, "below"}, Case{linkedProgram / "RunNotes.dat", linkedProgram, "in"}}) {
        SCOPED_TRACE(c.wanted.string());
        RunNotes notes;
        notes.RunNotesPath = c.wanted.string();
        EXPECT_EQ(notes.CreateRunNotesFile({2026, 1, 1}, {0, 0, 0}), EACCES);
        EXPECT_EQ(runNotesFolderProblem(c.wanted.string(), true),
                  "The link " + c.link.string() + " is " + c.where + " the shared folder " + open.string() +
                      ", where anyone may rename entries (it is not sticky), so no link there is followed, whoever "
                      "made it: the run notes cannot go there. Make the folder " +
                      open.string() + " sticky, or save elsewhere.");
    }
    EXPECT_EQ(testsupport::fileText(mine), "mine");
    EXPECT_FALSE(fs::exists(home / "program" / "RunNotes.dat"));
}

// A program folder that is no folder cannot take the run notes either.
TEST_F(RunNotesFolder, AProgramFolderThatIsNoFolderIsToldWithItsCure)
{
    const fs::path notAFolder = home / "program";
    std::ofstream(notAFolder) << "";
    EXPECT_EQ(runNotesFolderProblem((notAFolder / "RunNotes.dat").string(), false),
              "The program folder " + notAFolder.string() +
                  " may not be written: the run notes cannot go there. To keep the run notes beside the program, "
                  "let this user write that folder.");
}

// Where the folder is sound, the folder is not blamed: a name taken by a
// folder or a pipe, or nothing wrong at all.
TEST_F(RunNotesFolder, ASoundFolderIsNotBlamed)
{
    fs::create_directories(home / "taken" / "RunNotes.dat");
    fs::create_directories(home / "piped");
    ASSERT_EQ(::mkfifo((home / "piped" / "RunNotes.dat").c_str(), 0600), 0);
    for (const fs::path& wanted : {home / "taken" / "RunNotes.dat", home / "piped" / "RunNotes.dat", home / "RunNotes.dat"})
        EXPECT_EQ(runNotesFolderProblem(wanted.string(), true), "") << wanted;
}

// A program folder this user may not write, as an installed program's is
// for a user without privileges.
TEST_F(RunNotesFolder, AFolderThisUserMayNotWriteIsToldWithItsCure)
{
    const fs::path installed = home / "installed";
    fs::create_directories(installed);
    fs::permissions(home, OpenToRead);
    fs::permissions(installed, OpenToRead);
    const fs::path told = folder.file("told.txt");
    std::ofstream(told) << "";
    fs::permissions(told, perms::all);
    const int result = testsupport::asUnprivilegedUser([&] {
        std::ofstream(told, std::ios::binary) << runNotesFolderProblem((installed / "RunNotes.dat").string(), false);
        return 0;
    });
    if (result == 77)
        GTEST_SKIP() << "no user without privileges to become";
    ASSERT_EQ(result, 0);
    EXPECT_EQ(testsupport::fileText(told), "The folder " + installed.string() +
                                               " may not be written: the run notes cannot go there. To keep the run "
                                               "notes beside the program, let this user write that folder.");
}

} // namespace run_notes_folder_problem
