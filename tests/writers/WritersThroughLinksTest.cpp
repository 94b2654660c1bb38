// Every writer of the two programs, in one table: a new writer is added
// here (OwnWritersTest fails on one that writes by itself). Each is tried as
// a user without privileges against links another user planted in a folder
// anyone may write, sticky or not (where the system follows any link), one
// left dangling and one to a file of the user's own that the user may write;
// and in a folder of theirs that they put in place of one in their folder
// anyone may write and that is not sticky, at the name and one folder
// deeper, where the system follows any link. There, where anyone may rename
// entries, also the user's own link moved to the name written.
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
#include <tuple>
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
    int handed = 0;
    store.setNoticeHandler([&handed](const std::string&) { ++handed; });
    const auto change = [&store](const char* value) {
        registry::Handle key = 0;
        const registry::Status created = store.createKey(
            registry::root::CurrentUser, "Software\\Tesmark\\Cindrel\\Preferences", registry::access::All, key);
        return created != 0 ? created : store.setValue(key, "AutoUpdate", registry::Value::text(value));
    };
    const registry::Status set = change("True");
    // A second change: a store that keeps none says why once only.
    change("False");
    if (set == 0)
        return store.userNotice().empty() ? std::string() : "kept, yet: " + store.userNotice();
    if (store.userNotice().empty())
        return "refused with no notice";
    return handed == 1 ? store.userNotice() : "told " + std::to_string(handed) + " times: " + store.userNotice();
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
    // Where each variant plants: the folder, and what the refusal says of a
    // link there: planted by another user, or below a folder where anyone
    // may rename entries, with the cure.
    struct Ground {
        fs::path in;
        std::function<std::vector<std::string>(const fs::path& link)> told;
    };
    const auto planted_ = [](const fs::path& in) {
        return [in](const fs::path& link) {
            return std::vector<std::string>{"The link " + link.string() + " was put in the shared folder " +
                                            in.string() + " by another user, and such a link is not followed"};
        };
    };
    const Ground grounds[] = {{folder.file("shared"), planted_(folder.file("shared"))},
                              {folder.file("open"), planted_(folder.file("open"))},
                              {theirs / "sub", [&theirs](const fs::path& link) {
                                   return std::vector<std::string>{
                                       "The link " + link.string() + " is below the shared folder " + theirs.string() +
                                           ", where anyone may rename entries",
                                       "Make the folder " + theirs.string() + " sticky, or save elsewhere."};
                               }}};
    constexpr int Variants = 7;

    struct Planted {
        std::string writer;
        std::vector<std::string> told;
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
            planted.push_back({writer.name, ground.told(link), given, link, leadsTo});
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
        for (const std::string& part : link.told)
            EXPECT_THAT(message, HasSubstr(part));
        EXPECT_TRUE(fs::is_symlink(link.link));
    }
    EXPECT_EQ(testsupport::fileText(mine), "mine");
    for (const auto& entry : fs::recursive_directory_iterator(home))
        EXPECT_TRUE(entry.path() == mine || entry.path() == home / "folder")
            << "made where a link leads: " << entry.path();
}

// Below another user's folder "w" that anyone may write and is not sticky,
// anyone may rename entries: the user's own link to the user's own file
// (v/notes.txt, which the user may write) is moved by that user to the name
// a writer is given: (1) into "w" itself, (2) into a folder of theirs in
// "w", (3) in the user's own folder, itself renamed in "w". No writer
// follows it: each refuses, naming the link, "w" and why, and the cure;
// the file keeps its bytes and its inode, and no temporary is left anywhere.
// Kept as they were: the user's own link in a sticky folder, another user's
// link in their own folder with no such folder above, and a plain file of
// the user's in the user's own folder below "w".
TEST(WritersThroughLinks, NoWriterFollowsTheUsersOwnLinkBelowAFolderAnyoneMayRenameIn)
{
    using fs::perms;
    constexpr uid_t TheUser = 65534;
    TemporaryFolder folder;
    fs::permissions(folder.path(), perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
                                       perms::others_exec);
    const fs::path v = folder.file("v");
    const fs::path w = folder.file("w");
    const fs::path shared = folder.file("shared");
    const fs::path kept = folder.file("kept");
    const fs::path notes = v / "notes.txt";
    // Each folder, its owner and its mode.
    const std::tuple<fs::path, uid_t, perms> folders[] = {
        {v, TheUser, perms::owner_all | perms::others_read | perms::others_exec},
        {v / "folder", TheUser, perms::owner_all | perms::others_read | perms::others_exec},
        {w, AnotherUser, perms::all},
        {w / "sub", AnotherUser, perms::owner_all | perms::others_read | perms::others_exec},
        {w / "b", TheUser, perms::owner_all | perms::others_read | perms::others_exec},
        {shared, 0, perms::all | perms::sticky_bit},
        {kept, AnotherUser, perms::owner_all | perms::others_read | perms::others_exec},
    };
    for (const auto& [path, owner, mode] : folders) {
        fs::create_directory(path);
        ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
        fs::permissions(path, mode);
    }
    std::ofstream(notes, std::ios::binary) << "mine";
    ASSERT_EQ(::chown(notes.c_str(), TheUser, TheUser), 0);
    fs::permissions(notes, perms::owner_read | perms::owner_write | perms::others_read);
    struct stat before {};
    ASSERT_EQ(::stat(notes.c_str(), &before), 0);

    struct Layout {
        const char* name;
        fs::path in;       // where the user's link now stands
        const char* where; // "in" or "below" "w"
    };
    const Layout layouts[] = {
        {"the user's link moved into w", w, "in"},
        {"the user's link moved into a folder of theirs in w", w / "sub", "below"},
        {"the user's folder holding the link renamed in w", w / "b", "below"},
    };
    struct Tried {
        std::string name;
        fs::path given;
        fs::path link;
        std::vector<std::string> told; // empty: written
        fs::path written{};            // for a write that is kept: the file it made
    };
    std::vector<Tried> tried;
    int row = 0;
    const auto named = [&row](const fs::path& in, const char* suffix) {
        // Built piece by piece: g++ 12 warns falsely (-Wrestrict) on the chained form.
        fs::path path = in / "d";
        path += std::to_string(row);
        path += suffix;
        return path;
    };
    for (const WriterCase& writer : Writers) {
        const bool folderOnTheWay = *writer.givenSuffix != '\0';
        for (const Layout& layout : layouts) {
            ++row;
            const fs::path link = named(layout.in, writer.linkSuffix);
            if (!testsupport::plantLink(folderOnTheWay ? v / "folder" : notes, link, TheUser))
                GTEST_SKIP() << "links of another user can be made by the super-user only";
            tried.push_back({std::string(writer.name) + ", " + layout.name, named(layout.in, writer.givenSuffix), link,
                             {"The link " + link.string() + " is " + layout.where + " the shared folder " +
                                  w.string() + ", where anyone may rename entries",
                              "Make the folder " + w.string() + " sticky, or save elsewhere."}});
        }
        // The controls: a link of the store's journal kept aside (its own rows above).
        if (*writer.linkSuffix != '\0')
            continue;
        const std::pair<fs::path, uid_t> followedLinks[] = {{shared, TheUser}, {kept, AnotherUser}};
        for (const auto& [in, owner] : followedLinks) {
            ++row;
            const fs::path link = named(in, "");
            fs::path made = v / "made";
            made += std::to_string(row);
            if (folderOnTheWay)
                fs::create_directory(made);
            if (!testsupport::plantLink(made, link, owner))
                GTEST_SKIP() << "links of another user can be made by the super-user only";
            if (folderOnTheWay) {
                ASSERT_EQ(::chown(made.c_str(), TheUser, TheUser), 0);
                made /= "sub/settings";
            }
            tried.push_back({std::string(writer.name) + ", a link followed in " + in.filename().string(),
                             named(in, writer.givenSuffix), link, {}, made});
        }
        ++row;
        tried.push_back({std::string(writer.name) + ", a plain file below w", named(w / "b", writer.givenSuffix), {},
                         {}, named(w / "b", writer.givenSuffix)});
    }

    const std::optional<std::string> told =
        testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
        std::size_t index = 0;
        for (const WriterCase& writer : Writers) {
            const std::size_t rows = *writer.linkSuffix != '\0' ? std::size(layouts) : std::size(layouts) + 3;
            for (std::size_t i = 0; i < rows; ++i) {
                std::string message = writer.write(tried[index++].given.string());
                std::replace(message.begin(), message.end(), '\n', ' ');
                std::replace(message.begin(), message.end(), '\r', ' ');
                out << message << '\n';
            }
        }
    });
    if (!told)
        GTEST_SKIP() << "no user without privileges to become";

    std::istringstream in(*told);
    for (const Tried& t : tried) {
        std::string message;
        std::getline(in, message);
        SCOPED_TRACE(t.name + ": " + t.given.string());
        if (!t.link.empty()) {
            EXPECT_TRUE(fs::is_symlink(t.link));
        }
        if (t.told.empty()) {
            EXPECT_EQ(message, "");
            EXPECT_GT(fs::file_size(t.written), 0U) << "not written where it should be";
            continue;
        }
        for (const std::string& part : t.told)
            EXPECT_THAT(message, HasSubstr(part));
    }
    EXPECT_EQ(testsupport::fileText(notes), "mine");
    struct stat after {};
    ASSERT_EQ(::stat(notes.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the user's file was replaced";
    EXPECT_TRUE(fs::is_empty(v / "folder")) << "made in the user's folder through a link";
    for (const fs::path& path : {v, w, w / "sub", w / "b", shared, kept})
        EXPECT_EQ(testsupport::namesStartingWith(path, "."), std::vector<std::string>{}) << path;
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
