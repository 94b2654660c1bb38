#include "CindrelRun.h"

#include "support/FileText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testsupport::fileText;
using ::testing::HasSubstr;
using ::testing::Not;

// The program started with a design named by bytes that are not valid UTF-8.
// A QProcess passes its arguments as text, which cannot hold such bytes: the
// shell puts them on the command line as they are.
class CommandLineName : public CindrelRun {
protected:
    int runOn(const std::string& commands, const std::string& prefix, const std::string& octalByte,
              const std::string& suffix)
    {
        return runThrough(commands, QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("exec \"$0\" \"$1$(printf '\\%1')$2\"").arg(QString::fromStdString(octalByte)),
                           QStringLiteral(CINDREL_EXECUTABLE), QString::fromStdString(prefix),
                           QString::fromStdString(suffix)});
    }
};

// Opened at start, listed among the recent files and saved back by File
// Save under its own bytes: no other file is made.
TEST_F(CommandLineName, ADesignNamedByBytesThatAreNotUtf8IsOpenedAndSavedBack)
{
    const std::string design = (folder.path() / "lat\xe9.cnd").string();
    std::ofstream(design, std::ios::binary) << "\"frmMain_txtDP\",\"10\"\r\n";
    // The file lacks every other record: told once, at start.
    ASSERT_EQ(runOn("answer-message 1\n"
                    "check frmDisclaimer chkDebugMode 1\n"
                    "click frmDisclaimer cmdAgree 1\n"
                    "menu frmMain mnuFileSave\n"
                    "close frmMain\n",
                    (folder.path() / "lat").string(), "351", ".cnd"),
              0)
        << errors;
    EXPECT_THAT(errors, Not(HasSubstr("test script:")));
    const std::string notes = fileText(programFolder() / "RunNotes.dat");
    EXPECT_THAT(notes, HasSubstr("have read " + design));
    EXPECT_THAT(notes, Not(HasSubstr("not found")));
    EXPECT_THAT(notes, HasSubstr(design + " lacks 174 records of a design file"));
    EXPECT_EQ(firstRecentFile(folder.file("registry.sqlite3")), design);
    // Saved whole: the default design's records with the file's one value.
    const std::string saved = fileText(design);
    EXPECT_TRUE(saved.starts_with("\"frmMFGOutputs_lblDecimalPlacesMFG\",\"4\"\r\n")) << saved.substr(0, 200);
    EXPECT_THAT(saved, HasSubstr("\"frmMain_txtDP\",\"10\"\r\n"));
    EXPECT_THAT(saved, HasSubstr("\"frmMain_txtNumTeeth#0\",\"20\"\r\n"));
    std::vector<std::string> designs;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().extension() == ".cnd")
            designs.push_back(entry.path().filename().string());
    EXPECT_EQ(designs, std::vector<std::string>{"lat\xe9.cnd"});
}

} // namespace
