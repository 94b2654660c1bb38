#include "design_program/shell/windows/StartedProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace run_notes_moved_start {

namespace fs = std::filesystem;

// The program installed below a folder anyone may write that is not sticky,
// its RunNotes.dat the user's own link to a file of the user's: the writers'
// guard follows no link there, so the run notes go to the user's data
// folder. The user is told once, and the run log says it too: where they
// go, where not, the link, the shared folder and the cure.
class RunNotesMovedStart : public StartedProgram {
protected:
    RunNotesMovedStart()
    {
        fs::create_directories(program);
        fs::permissions(open, fs::perms::all);
        fs::copy_file(CINDREL_DEFAULT_DESIGN, program / "Cindrel.def");
        fs::create_directories(home);
        std::ofstream(mine, std::ios::binary) << "mine";
        fs::create_symlink(mine, program / "RunNotes.dat");
        shellservices::setProgramFolderOverride(QString::fromStdString(program.string()));
    }

    const fs::path open = folder.file("open");
    const fs::path program = open / "program";
    const fs::path home = folder.file("home");
    const fs::path mine = home / "notes.txt";
};

TEST_F(RunNotesMovedStart, TheUserAndTheRunLogAreToldOnceWithTheFolderTheReasonAndTheCure)
{
    dialogs.answerMessageBox(dialogs::ButtonOK);
    answerDisclaimer(true, true);
    ASSERT_TRUE(window("frmMain").visible());
    const fs::path inUser = folder.file("user") / "RunNotes.dat";
    EXPECT_EQ(startup->runLog().RunNotesPath, inUser.string());

    const std::string told = "The run notes go to " + inUser.string() + ", not to " +
                             (program / "RunNotes.dat").string() + ". The link " + (program / "RunNotes.dat").string() +
                             " is below the shared folder " + open.string() +
                             ", where anyone may rename entries (it is not sticky), so no link there is followed, "
                             "whoever made it: the run notes cannot go there. Make the folder " +
                             open.string() + " sticky, or save elsewhere.";
    const auto boxes = dialogs.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(), told);
    EXPECT_EQ(boxes[0].icon, dialogs::IconExclamation);
    EXPECT_NE(fileText(inUser).find("\"2, " + told + "\""), std::string::npos) << fileText(inUser);
    const std::vector<std::string> lines = runLogLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "2, " + told);

    // Later notes and errors go to the moved file without another word.
    startup->MainErrHandler("T_Set", "C", "6", "Overflow", "");
    EXPECT_EQ(dialogs.requestsOf<dialogs::MessageBoxRequest>().size(), 1u);
    EXPECT_NE(fileText(inUser).find("Overflow"), std::string::npos);
    EXPECT_EQ(fileText(mine), "mine");
    EXPECT_TRUE(fs::is_symlink(program / "RunNotes.dat"));
}

} // namespace run_notes_moved_start
