// Every writer of the two programs, in one table: a new writer is added
// here (OwnWritersTest fails on one that writes by itself). Each is tried as
// a user without privileges against links another user planted in a folder
// anyone may write, sticky or not (where the system follows any link), one
// left dangling and one to a file of the user's own that the user may write;
// and in a folder of theirs that they put in place of one in their folder
// anyone may write and that is not sticky, at the name and one folder
// deeper, where the system follows any link.
#include "shell/ProgramShell.h"
#include "shell/RunNotes.h"
#include "shell/frmMain.h"

#include "dialogs/DialogTypes.h"
#include "dialogs/ScriptedDialogProvider.h"
#include "forms/Forms.h"
#include "forms/Layout.h"
#include "log/TraceLog.h"
#include "printing/PrinterOutput.h"
#include "printing/ReportDocument.h"
#include "registry/Store.h"
#include "runtime/AtomicFile.h"
#include "runtime/RegularFile.h"
#include "runtime/RuntimeError.h"
#include "support/ChildProcess.h"
#include "support/ToldByAnUnprivilegedChild.h"
#include "support/FileText.h"
#include "support/FolderFlushFailing.h"
#include "support/FolderNames.h"
#include "support/PlantingGround.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <optional>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr uid_t AnotherUser = 4242;

// What a writer told of its failure; empty when it says it wrote.
using Writer = std::function<std::string(const std::string& path)>;

struct WriterCase {
    const char* name;
    // The name the link is planted at, after the row's own name.
    const char* linkSuffix;
    Writer write;
    // The name the writer is given, after the row's own name: below the link
    // where the link stands for a folder on the way.
    const char* givenSuffix = "";
};

printing::ReportDocument onePage()
{
    printing::ReportDocument document;
    document.pageSize = QSizeF(12240, 15840);
    printing::Page page;
    page.items.emplace_back(printing::TextItem{QPointF(1440, 1440), QStringLiteral("Pinion"), {}});
    document.pages.push_back(std::move(page));
    return document;
}

std::string printed(const std::string& path)
{
    // Both programs print through the current output; the PDF printer writes the file.
    dialogs::PrinterChoice printer;
    printer.printerName = QString::fromLatin1(dialogs::PdfPrinterName);
    printer.pdfFile = QString::fromStdString(path);
    try {
        printing::printDocument(onePage(), printer, QStringLiteral("Report"));
    } catch (const runtime::RuntimeError& error) {
        return error.what();
    }
    return {};
}

// A small graph saved as JPEG at `path`: whether it was saved, and what it told.
std::pair<bool, std::string> saveGraph(const std::string& path)
{
    forms::Forms windows;
    static const std::vector<forms::ControlSpec> layout = {
        {.kind = forms::ControlKind::Label, .name = "lblGraph", .width = 1500, .height = 600, .caption = "graph"}};
    windows.define(QStringLiteral("frmGraph"), [](forms::Form& form) { forms::buildLayout(form, layout); });
    windows[QStringLiteral("frmGraph")].load();
    QString why;
    const bool saved = cindrel::shell::saveGraphAsJpeg(
        windows[QStringLiteral("frmGraph")].get<forms::Control>(QStringLiteral("lblGraph")),
        QString::fromStdString(path), &why);
    return {saved, why.toStdString()};
}

std::string graphSaved(const std::string& path)
{
    const auto [saved, why] = saveGraph(path);
    return saved ? std::string() : why;
}

std::string logged(const std::string& path)
{
    bool on = true;
    std::vector<std::string> told;
    vantrope::TraceLog log(on, path, [&told](std::string_view message) { told.emplace_back(message); });
    log.write("Sub Main");
    log.write("Ending program......");
    if (told.size() > 1)
        return "told " + std::to_string(told.size()) + " times";
    return told.empty() ? std::string() : told.front();
}

std::string stored(const std::string& databasePath)
{
    registry::Store store(databasePath, [](std::string_view) {});
    registry::Handle key = 0;
    const registry::Status created = store.createKey(registry::root::CurrentUser,
                                                     "Software\\Tesmark\\Cindrel\\Preferences", registry::access::All, key);
    const registry::Status set =
        created != 0 ? created : store.setValue(key, "AutoUpdate", registry::Value::text("True"));
    if (set == 0)
        return store.userNotice().empty() ? std::string() : "kept, yet: " + store.userNotice();
    return store.userNotice().empty() ? "refused with no notice" : store.userNotice();
}

std::string runNoted(const std::string& path)
{
    // The design program's run log appends each note and error to its file;
    // its own failure is told in its window.
    struct Window : cindrel::shell::RunLogWindow {
        std::string text;
        void showWindow() override {}
        void prependLine(const std::string& line) override { text = line + " " + text; }
        void clearText() override { text.clear(); }
    } window;
    cindrel::shell::RunNotes notes(&window);
    notes.ShowRunNotes = true;
    notes.WriteRunNotes2File = true;
    notes.RunNotesPath = path;
    notes.MainErrHandler("Module", "Routine", "5", "Invalid procedure call", "");
    return window.text.find("Startup") == std::string::npos ? std::string() : window.text;
}

std::string appended(const std::string& path)
{
    runtime::AppendedFile file(path);
    const int opened = file.isOpen() ? 0 : errno;
    file << "theirs";
    const int error = opened != 0 ? opened : file.finish();
    return error == 0 ? std::string() : runtime::cannotWriteDetail(path, error);
}

std::string replaced(const std::string& path)
{
    // The writer of design files, settings files (the INI writer), exports and the scripted output.
    const int error = runtime::writeFileAtomically(path, "theirs");
    return error == 0 ? std::string() : runtime::cannotWriteDetail(path, error);
}

std::string opened(const std::string& path)
{
    const int descriptor = runtime::openForWriting(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (descriptor < 0)
        return runtime::cannotWriteDetail(path, errno);
    [[maybe_unused]] const ssize_t ignored = ::write(descriptor, "theirs", 6);
    ::close(descriptor);
    return {};
}

const WriterCase Writers[] = {
    {"printed PDF (both programs)", "", printed},
    {"graph saved as JPEG", "", graphSaved},
    {"drawing program's log", "", logged},
    {"design program's run notes", "", runNoted},
    {"settings store", "", stored},
    {"settings store's journal", "-journal", stored},
    {"settings store's write-ahead log", "-wal", stored},
    {"settings store in a folder behind the link", "", stored, "/sub/settings"},
    {"appending writer", "", appended},
    {"atomic writer", "", replaced},
    {"guarded open", "", opened},
};

TEST(WritersThroughLinks, NoWriterFollowsALinkAnotherUserPlantedInAFolderAnyoneMayWrite)
{
    using fs::perms;
    TemporaryFolder folder;
    const fs::path mine = testsupport::plantingGround(folder, "mine");
    const fs::path home = folder.file("home");
    // Another user's "w", anyone may write it, not sticky; "w/sub" stands
    // where that user put it, open to the user but no longer to all.
    const fs::path theirs = folder.file("w");
    fs::create_directories(theirs / "sub");
    for (const fs::path& made : {theirs, theirs / "sub"})
        ASSERT_EQ(::chown(made.c_str(), AnotherUser, AnotherUser), 0);
    fs::permissions(theirs, perms::all);
    // Where each variant plants: the folder, and the shared folder the refusal names.
    struct Ground {
        fs::path in;
        std::string told;
    };
    const Ground grounds[] = {{folder.file("shared"), "in the shared folder " + folder.file("shared").string()},
                              {folder.file("open"), "in the shared folder " + folder.file("open").string()},
                              {theirs / "sub", "below the shared folder " + theirs.string()}};
    constexpr int Variants = 7;

    struct Planted {
        std::string writer;
        std::string where;
        fs::path given;
        fs::path link;
        fs::path leadsTo;
    };
    std::vector<Planted> planted;
    int row = 0;
    for (const WriterCase& writer : Writers) {
        for (int variant = 0; variant < Variants; ++variant) {
            const bool dangling = variant % 2 == 1 && variant < 6;
            // The last: "w/sub/d" a link to the user's folder, the writer given a name in it.
            const bool folderLink = variant == 6;
            const Ground& ground = grounds[std::min(variant / 2, 2)];
            // Names built piece by piece: g++ 12 warns falsely (-Wrestrict) on the chained form.
            std::string number = std::to_string(row++);
            fs::path named = ground.in / "w";
            named += number;
            fs::path given = named;
            given += writer.givenSuffix;
            fs::path link = named;
            link += writer.linkSuffix;
            fs::path leadsTo = mine;
            if (folderLink) {
                link = named;
                leadsTo = home;
                given = named / "mine";
            } else if (dangling) {
                leadsTo = home / "fresh";
                leadsTo += number;
            } else if (*writer.givenSuffix != '\0') {
                // A folder of the user's that the writer would make its folders in.
                leadsTo = home / "folder";
                fs::create_directory(leadsTo);
                fs::permissions(leadsTo, perms::all);
            }
            if (!testsupport::plantLink(leadsTo, link, AnotherUser))
                GTEST_SKIP() << "links of another user can be made by the super-user only";
            planted.push_back({writer.name, ground.told, given, link, leadsTo});
        }
    }

    const std::optional<std::string> told =
        testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
        std::size_t index = 0;
        for (const WriterCase& writer : Writers)
            for (int variant = 0; variant < Variants; ++variant) {
                std::string message = writer.write(planted[index++].given.string());
                for (char& c : message)
                    if (c == '\n' || c == '\r')
                        c = ' ';
                out << message << '\n';
            }
    });
    if (!told)
        GTEST_SKIP() << "no user without privileges to become";

    std::istringstream in(*told);
    for (const Planted& link : planted) {
        std::string message;
        std::getline(in, message);
        SCOPED_TRACE(link.writer + " through " + link.link.string() + " to " + link.leadsTo.string());
        EXPECT_THAT(message, HasSubstr("The link " + link.link.string() + " was put " + link.where + " by another user"));
        EXPECT_TRUE(fs::is_symlink(link.link));
    }
    EXPECT_EQ(testsupport::fileText(mine), "mine");
    for (const auto& entry : fs::recursive_directory_iterator(home))
        EXPECT_TRUE(entry.path() == mine || entry.path() == home / "folder")
            << "made where a link leads: " << entry.path();
}

// The design program's writers that replace a file whole, with the flush of
// the folder to disk failing after the rename (a failing disk: EIO): the new
// file stands whole at its name, and each writer tells that it was written
// and replaced the earlier one (or was made) and that a crash soon may lose
// it, never that nothing was written.
TEST(WritersNotFlushed, EachTellsTheFileWrittenAndTheFlushThatFailed)
{
    TemporaryFolder folder;
    dialogs::ScriptedDialogProvider shown;
    const dialogs::ScopedDialogProvider scoped(shown);
    shown.answerEveryMessageBox(dialogs::ButtonOK);
    // What the writer told, in its own words or in a message box, and whether it said it wrote.
    struct Told {
        bool written;
        std::string text;
    };
    const auto lastBox = [&shown](std::size_t before) {
        const auto boxes = shown.requestsOf<dialogs::MessageBoxRequest>();
        return boxes.size() == before + 1 ? boxes.back().text.toStdString()
                                          : std::to_string(boxes.size() - before) + " boxes";
    };
    struct Case {
        const char* name;
        const char* file;
        std::function<Told(const std::string&)> write;
        std::string startsWith; // the new file's first bytes
        std::string toldFirst;  // what the telling begins with
    };
    const Case cases[] = {
        {"printed PDF (both programs)", "report.pdf",
         [&](const std::string& path) {
             const std::size_t before = shown.requestsOf<dialogs::MessageBoxRequest>().size();
             const std::string failure = printed(path);
             return Told{failure.empty(), failure.empty() ? lastBox(before) : failure};
         },
         "%PDF", "The PDF file was written: "},
        {"graph saved as JPEG", "graph.jpg",
         [](const std::string& path) {
             const auto [saved, why] = saveGraph(path);
             return Told{saved, why};
         },
         "\xFF\xD8", "The graph was saved: "},
        {"analysis reports and traces", "report.txt",
         [](const std::string& path) {
             struct : runtime::ErrorReporter {
                 std::string logged;
                 void reportError(std::string_view, std::string_view, std::string_view, std::string_view,
                                  std::string_view other) override
                 {
                     logged += std::string(other);
                 }
             } log;
             std::string told;
             auto file = cindrel::shell::openCompletedOnClose(path, log,
                                                              [&told](const std::string& text) { told += text; });
             if (file == nullptr)
                 return Told{false, "not opened"};
             *file << "new";
             const int error = runtime::commitOutput(*file);
             // The run log holds the same account.
             const bool logged = told.find(log.logged) != std::string::npos && !log.logged.empty();
             return Told{error == 0 && logged, told};
         },
         "new", "The file was written: "},
    };
    for (const Case& c : cases) {
        for (const bool replacing : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (replacing ? ", replacing" : ", new"));
            const fs::path path = folder.file(replacing ? std::string("old-") + c.file : c.file);
            if (replacing)
                std::ofstream(path, std::ios::binary) << "old";
            Told told;
            {
                const testsupport::FolderFlushFailing failing(EIO);
                told = c.write(path.string());
            }
            EXPECT_TRUE(told.written) << told.text;
            EXPECT_EQ(told.text, c.toldFirst + path.string() +
                                     (replacing ? " was written and replaced the earlier file"
                                                : " was written as a new file") +
                                     ", but its folder could not be flushed to disk (Input/output error), so a "
                                     "crash soon may lose it.");
            EXPECT_TRUE(testsupport::fileText(path).starts_with(c.startsWith));
        }
    }
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
}

} // namespace
