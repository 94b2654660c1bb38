// The design named when the program starts, read over the default design as
// File Open reads one over the design shown.
#include "StartedProgram.h"

#include "forms/Label.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class NamedDesignStart : public StartedProgram {
protected:
    // The program started anew with this command line (the system's bytes),
    // every message answered OK.
    void startWith(const std::string& commandLine)
    {
        startup.reset();
        startup = std::make_unique<cindrel::shell::Startup>(
            *store, [this](int code) { exitCodes.push_back(code); }, commandLine);
        dialogs.answerEveryMessageBox(dialogs::ButtonOK);
        answerDisclaimer(true, false);
        ASSERT_NE(startup->gobjColData(), nullptr);
    }
    cindrel::shell::T_colData& files() { return *startup->gobjColData(); }
    QString text(const char* name, int index = -1)
    {
        forms::Form& main = window("frmMain");
        return (index < 0 ? main.find(QString::fromLatin1(name)) : main.find(QString::fromLatin1(name), index))
            ->value()
            .toString();
    }
    std::vector<dialogs::MessageBoxRequest> messages() { return dialogs.requestsOf<dialogs::MessageBoxRequest>(); }

    // The shipped default design with some of its records' values changed.
    static std::string defaultDesignWith(const std::map<std::string, std::string>& values)
    {
        std::istringstream lines(fileText(CINDREL_DEFAULT_DESIGN));
        std::string design;
        for (std::string line; std::getline(lines, line);) {
            const std::string key = line.substr(1, line.find('"', 1) - 1);
            const auto changed = values.find(key);
            design += changed == values.end() ? line + "\n" : "\"" + key + "\",\"" + changed->second + "\"\r\n";
        }
        return design;
    }
    static void writeFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

// A file cut short and a file of a few records: what the file holds is read,
// every record it lacks keeps the default design's value, never the
// window's own placeholder, and the user is told once. Saved again, the
// design is the default one with the file's values.
TEST_F(NamedDesignStart, RecordsTheNamedDesignLacksKeepTheDefaultDesignsValues)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::map<std::string, std::string> read; // what the file changes of the default design
        bool cut;
    };
    const std::string head = "\"frmMFGOutputs_txtTeethSpanned#1\",\"7\"\r\n\"frmMain_lblRunNotes\",\"Cut pair\"\r\n";
    const Case cases[] = {
        {"cut.cnd", head + "\"frmMain_txtNumTeeth#0\",\"2",
         {{"frmMFGOutputs_txtTeethSpanned#1", "7"}, {"frmMain_lblRunNotes", "Cut pair"}}, true},
        {"partial.cnd", "\"frmMain_txtNumTeeth#1\",\"45\"\r\n\"frmMain_txtDP\",\"10\"\r\n",
         {{"frmMain_txtNumTeeth#1", "45"}, {"frmMain_txtDP", "10"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto design = folder.file(c.name);
        writeFile(design, c.bytes);
        const std::size_t before = messages().size();
        ASSERT_NO_FATAL_FAILURE(startWith(design.string()));

        std::vector<dialogs::MessageBoxRequest> told = messages();
        told.erase(told.begin(), told.begin() + static_cast<std::ptrdiff_t>(before));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].title, c.cut ? QStringLiteral("Design file cut short") : QStringLiteral("Design file incomplete"));
        EXPECT_THAT(told[0].text.toStdString(), HasSubstr("values it lacks were taken from the default design (Cindrel.def)."));
        EXPECT_EQ(files().ActiveFileName(true, true), design.string());
        EXPECT_EQ(window("frmMain").caption().toStdString(),
                  "Cindrel;   " + design.stem().string());
        EXPECT_FALSE(files().DataChanged());
        // The default design's values where the file says nothing.
        EXPECT_EQ(text("txtNumTeeth", 0), QStringLiteral("20"));
        EXPECT_EQ(text("txtNumTeeth", 1), c.cut ? QStringLiteral("40") : QStringLiteral("45"));
        EXPECT_EQ(text("txtDP"), c.cut ? QStringLiteral("8") : QStringLiteral("10"));
        EXPECT_EQ(text("lblHelixAngleDMS"), QStringLiteral("0"));
        EXPECT_EQ(text("txtYoungsModulus", 1), QStringLiteral("30000000"));

        const auto copy = folder.file(std::string("copy of ") + c.name);
        dialogs.answerFile(QString::fromStdString(copy.string()));
        ASSERT_TRUE(files().FileSaveAs());
        EXPECT_EQ(fileText(copy), defaultDesignWith(c.read));
    }
}

// A byte-order mark before a first line that is not UTF-8 (one Latin-1
// byte) is no part of the first key: the first record is read with the rest.
TEST_F(NamedDesignStart, AByteOrderMarkIsNoPartOfTheFirstRecord)
{
    struct Case {
        const char* name;
        std::string notes; // the first record's value as the file holds it
    };
    for (const Case& c : {Case{"Latin-1", "Caf\xe9"}, Case{"UTF-8", "Caf\xc3\xa9"}}) {
        SCOPED_TRACE(c.name);
        const auto design = folder.file(std::string(c.name) + ".cnd");
        writeFile(design, "\xef\xbb\xbf\"frmMain_lblRunNotes\",\"" + c.notes + "\"\r\n\"frmMain_txtDP\",\"10\"\r\n");
        const std::size_t before = messages().size();
        ASSERT_NO_FATAL_FAILURE(startWith(design.string()));
        EXPECT_EQ(text("lblRunNotes"), QString::fromUtf8("Caf\xc3\xa9"));
        EXPECT_EQ(text("txtDP"), QStringLiteral("10"));
        ASSERT_EQ(messages().size(), before + 1) << "the file lacks records";
        EXPECT_THAT(messages().back().text.toStdString(), HasSubstr("lacks 173 of the 175 values"));
        EXPECT_EQ(files().designText(), defaultDesignWith({{"frmMain_lblRunNotes", "Caf\xc3\xa9"}, {"frmMain_txtDP", "10"}}));
    }
}

// A design whose name is not valid UTF-8 (made in another locale) is found
// by its bytes, listed by them among the recent files, and saved back to
// the same file, with no other file made.
TEST_F(NamedDesignStart, ANameThatIsNotUtf8IsOpenedAndSavedBackByItsBytes)
{
    const std::string design = (folder.path() / "lat\xe9.cnd").string();
    writeFile(design, defaultDesignWith({{"frmMain_txtDP", "10"}}));
    ASSERT_NO_FATAL_FAILURE(startWith(design));
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_EQ(text("txtDP"), QStringLiteral("10"));
    EXPECT_EQ(files().ActiveFileName(true, true), design);
    EXPECT_TRUE(window("frmMain").caption().startsWith(QStringLiteral("Cindrel;   lat"))) << window("frmMain").caption().toStdString();

    {
        cindrel::shell::RunNotes quiet;
        cindrel::shell::clsRegisty settings(quiet, *store, "");
        EXPECT_EQ(settings.RecentFiles(), std::vector<std::string>{design});
    }

    window("frmMain").get<forms::TextBox>(QStringLiteral("txtNumTeeth"), 1).setText(QStringLiteral("41"));
    ASSERT_TRUE(files().FileSave());
    EXPECT_EQ(fileText(design), defaultDesignWith({{"frmMain_txtDP", "10"}, {"frmMain_txtNumTeeth#1", "41"}}));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().extension() == ".cnd")
            names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"lat\xe9.cnd"});
}

} // namespace
