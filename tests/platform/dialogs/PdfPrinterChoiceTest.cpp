#include "dialogs/CommonDialogs.h"
#include "dialogs/QtDialogProvider.h"
#include "dialogs/ScriptedDialogProvider.h"
#include "runtime/AtomicFile.h"
#include "runtime/RuntimeError.h"

#include "support/FifoWatchdog.h"
#include "support/dialogs/PressPrint.h"
#include "support/FileText.h"
#include "support/ToldByAnUnprivilegedChild.h"
#include "support/PlantingGround.h"
#include "support/TemporaryFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dialogs;

namespace {

const QString Pdf = QString::fromLatin1(PdfPrinterName);
using testsupport::PrintPressed;
using testsupport::pressPrintOnceShown;
using testsupport::shownPrinterDialog;

class PdfPrinter : public ::testing::Test {
protected:
    void SetUp() override { setCurrentPrinter({}); }
    void TearDown() override { setCurrentPrinter({}); }
    QString file(const char* name) const { return QString::fromStdString(folder.file(name).string()); }

    TemporaryFolder folder;
    ScriptedDialogProvider script;
    ScopedDialogProvider use{script};
};

// Chosen in the printer dialog, the PDF printer asks for its file and the
// file always ends in ".pdf".
TEST_F(PdfPrinter, AsksForTheFileAndAddsTheExtension)
{
    struct Case {
        const char* answered;
        const char* kept;
    };
    for (const Case& c : {Case{"report", "report.pdf"}, Case{"report.PDF", "report.PDF"},
                          Case{"shop.sheet", "shop.sheet.pdf"}}) {
        script.answerPrinter({.printerName = Pdf, .orientation = PageOrientation::Landscape});
        script.answerFile(file(c.answered));
        PrinterDialogRequest request;
        request.initial = currentPrinter(); // as the programs ask
        const PrinterDialogAnswer answer = showPrinterDialog(request);
        ASSERT_FALSE(answer.cancelled) << c.answered;
        EXPECT_EQ(answer.printer.printerName, Pdf);
        EXPECT_EQ(answer.printer.pdfFile, file(c.kept));
        EXPECT_EQ(answer.printer.orientation, PageOrientation::Landscape);
        EXPECT_EQ(currentPrinter(), answer.printer);
    }
    const auto asked = script.requestsOf<FileDialogRequest>();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].mode, FileDialogMode::Save);
    EXPECT_EQ(asked[0].filter, QStringLiteral("PDF files (*.pdf)|*.pdf"));
    EXPECT_EQ(asked[0].defaultExtension, QStringLiteral("pdf"));
    EXPECT_TRUE(asked[0].flags & FileOverwritePrompt);
    // The next time the file chosen last is offered.
    EXPECT_EQ(asked[2].fileName, file("report.PDF"));
    EXPECT_EQ(script.unusedAnswers(), 0u);
}

// A printer dialog that named the file itself is not asked again.
TEST_F(PdfPrinter, AFileNamedInThePrinterDialogIsKept)
{
    script.answerPrinter({.printerName = Pdf, .pdfFile = file("drawing.pdf")});
    EXPECT_EQ(showPrinterDialog({}).printer.pdfFile, file("drawing.pdf"));
    EXPECT_TRUE(script.requestsOf<FileDialogRequest>().empty());
}

// Giving up on the file gives up the print, as a cancelled printer dialog does;
// so does refusing to replace a file that the added ".pdf" hit.
TEST_F(PdfPrinter, NoFileIsACancelledPrint)
{
    const PrinterChoice before{.printerName = QStringLiteral("Office")};
    setCurrentPrinter(before);
    script.answerPrinter({.printerName = Pdf});
    script.cancelFile();
    EXPECT_TRUE(showPrinterDialog({}).cancelled);

    {
        QFile existing(file("old.pdf"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("kept");
    }
    script.answerPrinter({.printerName = Pdf});
    script.answerFile(file("old"));
    script.answerMessageBox(ButtonNo);
    PrinterDialogRequest request;
    request.cancelError = true;
    try {
        showPrinterDialog(request);
        ADD_FAILURE() << "a refused file must count as cancelled";
    } catch (const runtime::RuntimeError& error) {
        EXPECT_EQ(error.number(), runtime::CancelError);
    }
    EXPECT_EQ(currentPrinter(), before);
    const auto boxes = script.requestsOf<MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(file("old.pdf")));
    EXPECT_EQ(boxes[0].defaultButton, ButtonNo);

    script.answerPrinter({.printerName = Pdf});
    script.answerFile(file("old"));
    script.answerMessageBox(ButtonYes);
    EXPECT_EQ(showPrinterDialog({}).printer.pdfFile, file("old.pdf"));

    // What no writer replaces is not asked about: the writer says why.
    std::filesystem::create_directory(folder.file("folder.pdf"));
    script.answerPrinter({.printerName = Pdf, .pdfFile = file("folder")});
    EXPECT_EQ(showPrinterDialog({}).printer.pdfFile, file("folder.pdf"));
    EXPECT_EQ(script.requestsOf<MessageBoxRequest>().size(), 2u);
}

// The window offers the PDF printer even when print-to-file is asked to be
// hidden, preselects the file printed to last, and hands it back.
TEST_F(PdfPrinter, TheWindowAlwaysOffersPrintingToAFile)
{
    PrinterDialogRequest request;
    request.flags = PrinterHidePrintToFile + PrinterNoPageNumbers + PrinterNoSelection;
    request.initial = {.printerName = Pdf, .pdfFile = file("last.pdf")};
    QTimer::singleShot(0, [this] {
        QPrintDialog* dialog = shownPrinterDialog();
        if (dialog == nullptr)
            return;
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_EQ(dialog->printer()->outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(dialog->printer()->outputFileName(), file("last.pdf"));
        dialog->accept();
    });
    const PrinterDialogAnswer answer = QtDialogProvider().printerDialog(request);
    ASSERT_FALSE(answer.cancelled);
    EXPECT_EQ(answer.printer.printerName, Pdf);
    EXPECT_EQ(answer.printer.pdfFile, file("last.pdf"));
}

// The paper chosen in the dialog's properties comes back with the choice,
// and the next dialog opens on it. Legal is neither locale's default paper.
TEST_F(PdfPrinter, ThePaperChosenInThePropertiesComesBackAndIsOfferedAgain)
{
    QtDialogProvider windows;
    const ScopedDialogProvider shown(windows);
    QString offered;
    QTimer::singleShot(0, [&offered] {
        QPrintDialog* dialog = shownPrinterDialog();
        if (dialog == nullptr)
            return;
        offered = dialog->printer()->pageLayout().pageSize().name();
        auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
        if (properties == nullptr) {
            ADD_FAILURE() << "no Properties button";
            dialog->reject();
            return;
        }
        // The properties window is modal: chosen in once it shows.
        QTimer::singleShot(0, [] {
            QWidget* window = QApplication::activeModalWidget();
            auto* paper = window != nullptr ? window->findChild<QComboBox*>(QStringLiteral("pageSizeCombo")) : nullptr;
            if (paper == nullptr) {
                ADD_FAILURE() << "no paper list in the properties";
                if (window != nullptr)
                    window->close();
                return;
            }
            paper->setCurrentIndex(paper->findText(QStringLiteral("Legal")));
            for (auto* box : window->findChildren<QDialogButtonBox*>())
                for (QAbstractButton* button : box->buttons())
                    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        return button->click();
        });
        properties->click();
        dialog->accept();
    });
    PrinterDialogRequest request;
    request.initial = {.printerName = Pdf, .pdfFile = file("legal.pdf")};
    const PrinterDialogAnswer answer = showPrinterDialog(request);
    ASSERT_FALSE(answer.cancelled);
    EXPECT_NE(offered, QStringLiteral("Legal"));
    EXPECT_EQ(answer.printer.paper.id(), QPageSize::Legal);
    EXPECT_EQ(currentPrinter().paper.id(), QPageSize::Legal);

    QTimer::singleShot(0, [&offered] {
        if (QPrintDialog* dialog = shownPrinterDialog()) {
            offered = dialog->printer()->pageLayout().pageSize().name();
            dialog->reject();
        }
    });
    request.initial = currentPrinter();
    EXPECT_TRUE(showPrinterDialog(request).cancelled);
    EXPECT_EQ(offered, QStringLiteral("Legal"));
}

// What the user agreed to when Print was pressed goes with the choice: the
// file asked about and answered Yes to (for a link, the file it leads to,
// which a print replaces), or nothing where no file was. A print later
// replaces only that.
TEST_F(PdfPrinter, TheChoiceKeepsTheFileTheUserAgreedToReplace)
{
    namespace fs = std::filesystem;
    std::ofstream(folder.file("old.pdf")) << "old";
    fs::create_symlink("old.pdf", folder.file("alias.pdf"));
    const auto identity = [](const fs::path& path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return runtime::ExpectedTarget::file(status.st_dev, status.st_ino);
    };
    struct Case {
        const char* typed;
        const char* taken;
        int asked;
        runtime::ExpectedTarget agreed;
    };
    const Case cases[] = {
        {"new", "new.pdf", 0, runtime::ExpectedTarget::nothing()},
        {"old.pdf", "old.pdf", 1, identity(folder.file("old.pdf"))},
        {"old", "old.pdf", 1, identity(folder.file("old.pdf"))},
        {"alias.pdf", "alias.pdf", 1, identity(folder.file("old.pdf"))},
    };
    QtDialogProvider windows;
    const ScopedDialogProvider shown(windows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        PrintPressed pressed;
        pressed.answer = QMessageBox::Yes;
        pressPrintOnceShown(pressed, false, file(c.typed));
        PrinterDialogRequest request;
        request.initial = {.printerName = Pdf};
        const PrinterDialogAnswer answer = showPrinterDialog(request);
        ASSERT_FALSE(answer.cancelled);
        EXPECT_EQ(pressed.told.size(), c.asked);
        EXPECT_EQ(answer.printer.pdfFile, file(c.taken));
        EXPECT_EQ(answer.printer.pdfReplaces, c.agreed);
        EXPECT_EQ(currentPrinter(), answer.printer);
    }
}

// A name to print to that the path guard refuses (a link another user
// planted in a shared folder, dangling or to a file of the user's, or a
// FIFO, folder or other special file) is refused when Print is pressed,
// before the system's dialog opens the file or asks about replacing it: one
// message with the reason, the dialog stays open, and nothing is made or
// changed. The user's own new file and own links are still taken. The name
// checked and asked about is the one written: a relative name is taken from
// the home folder, not the working folder, and with the ".pdf" that is added
// to a name typed without it. Pressed as a user without privileges, for whom
// the links are another user's, through the call the programs make.
TEST_F(PdfPrinter, PressingPrintRefusesWhatTheGuardRefusesBeforeTheFileIsTouched)
{
    namespace fs = std::filesystem;
    using fs::perms;
    constexpr uid_t AnotherUser = 4242;
    constexpr uid_t TheUser = 65534; // the user the child becomes
    const fs::path mine = testsupport::plantingGround(folder, "mine.pdf");
    const fs::path shared = folder.file("shared");
    const fs::path home = folder.file("home");
    using testsupport::plantLink;
    if (!plantLink(home / "fresh.pdf", shared / "dangling.pdf", AnotherUser) ||
        !plantLink(mine, shared / "planted.pdf", AnotherUser) ||
        !plantLink(home / "own-fresh.pdf", shared / "own.pdf", TheUser) ||
        !plantLink(mine, shared / "own-mine.pdf", TheUser))
        GTEST_SKIP() << "links of another user can be made by the super-user only";
    const fs::path pipe = shared / "pipe.pdf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Writable by the user, so that a dialog opening it waits for a reader.
    fs::permissions(pipe, perms::owner_read | perms::owner_write | perms::others_read | perms::others_write);
    ASSERT_EQ(::chown(pipe.c_str(), AnotherUser, static_cast<gid_t>(-1)), 0);
    fs::create_directory(home / "folder.pdf");
    fs::create_directory(home / "plain");
    const fs::path locked = folder.file("locked"); // the super-user's, closed to others
    fs::create_directory(locked);
    fs::permissions(locked, perms::owner_all | perms::others_read | perms::others_exec);
    // Present only in the working folder (locked), never in the home folder.
    std::ofstream(locked / "elsewhere.pdf") << "root's";

    // What the user is told, the dialog still open and nothing printed; or,
    // with `told` empty, the name taken.
    struct Case {
        const char* name;
        fs::path given;
        bool byEnter;
        std::string told;
        QString typed{}; // typed over the file field; empty: `given` stands there
        fs::path workingFolder{}; // empty: locked
    };
    const auto notFollowed = [&shared](const fs::path& link) {
        return "cannot write " + link.string() + ": Permission denied. The link " + link.string() +
               " was put in the shared folder " + shared.string() + " by another user, and such a link is not followed.";
    };
    const std::string replace = " already exists. Do you want to overwrite it?";
    const Case cases[] = {
        {"dangling planted link", shared / "dangling.pdf", false, notFollowed(shared / "dangling.pdf")},
        {"dangling planted link, Enter", shared / "dangling.pdf", true, notFollowed(shared / "dangling.pdf")},
        {"planted link to the user's file", shared / "planted.pdf", false, notFollowed(shared / "planted.pdf")},
        {"FIFO another user made", pipe, false,
         "cannot write " + pipe.string() + ": Invalid argument. The name is a named pipe, not a plain file."},
        {"folder", home / "folder.pdf", true,
         "cannot write " + (home / "folder.pdf").string() + ": Is a directory. The name is a folder, not a plain file."},
        {"folder the user may not write", locked / "new.pdf", false,
         "cannot write " + (locked / "new.pdf").string() + ": Permission denied. The folder " + locked.string() +
             " may not be written: nothing can be printed there."},
        {"the user's file, not replaced", mine, false, mine.string() + replace},
        {"the user's own link to the user's file, not replaced", shared / "own-mine.pdf", true,
         (shared / "own-mine.pdf").string() + " links to " + mine.string() + ", which" + replace},
        {"the user's new file", home / "new.pdf", false, ""},
        {"the user's own link to a new file", shared / "own.pdf", true, ""},
        {"dangling planted link, typed without .pdf", shared / "dangling.pdf", false,
         notFollowed(shared / "dangling.pdf"), QString::fromStdString((shared / "dangling").string())},
        {"planted link, typed without .pdf", shared / "planted.pdf", true, notFollowed(shared / "planted.pdf"),
         QString::fromStdString((shared / "planted").string())},
        {"FIFO, typed without .pdf", pipe, false,
         "cannot write " + pipe.string() + ": Invalid argument. The name is a named pipe, not a plain file.",
         QString::fromStdString((shared / "pipe").string())},
        {"folder, typed without .pdf", home / "folder.pdf", false,
         "cannot write " + (home / "folder.pdf").string() + ": Is a directory. The name is a folder, not a plain file.",
         QString::fromStdString((home / "folder").string())},
        {"relative name of the user's file in the home folder", mine, false, mine.string() + replace,
         QStringLiteral("mine.pdf"), shared},
        {"relative name typed without .pdf", mine, true, mine.string() + replace, QStringLiteral("mine")},
        {"relative name of a file only in the working folder", home / "elsewhere.pdf", false, "",
         QStringLiteral("elsewhere.pdf")},
        {"relative new name, the working folder closed", home / "fresh.pdf", false, "", QStringLiteral("fresh")},
        {"relative name of a folder, not a hidden file in it", home / "plain/", true,
         "cannot write " + (home / "plain/").string() + ": Is a directory. The name is a folder, not a plain file.",
         QStringLiteral("plain/")},
    };

    // No thread may run at the fork: a lock one holds at that moment stays
    // locked in the child, whose drawing then waits on it for ever. The pool's
    // threads left from drawing earlier dialogs are ended, and the watchdog's
    // thread is started in the child.
    QThreadPool::globalInstance()->waitForDone();
    const std::optional<std::string> told =
        testsupport::toldByAnUnprivilegedChild(folder.file("told.txt"), [&](std::ostream& out) {
            // A dialog that wrongly opens the FIFO is freed after a while, and
            // fails by what it asks next.
            const testsupport::FifoWatchdog watchdog(pipe, std::chrono::seconds(5), O_RDONLY);
            // Started elsewhere than at home.
            qputenv("HOME", QByteArray::fromStdString(home.string()));
            QtDialogProvider windows;
            const ScopedDialogProvider shown(windows);
            for (const Case& c : cases) {
                if (::chdir((c.workingFolder.empty() ? locked : c.workingFolder).c_str()) != 0)
                    out << "cannot start in the working folder ";
                PrinterDialogRequest request;
                request.initial = {.printerName = Pdf,
                                   .pdfFile = c.typed.isEmpty() ? QString::fromStdString(c.given.string()) : QString()};
                PrintPressed pressed;
                pressPrintOnceShown(pressed, c.byEnter, c.typed);
                const PrinterDialogAnswer answer = showPrinterDialog(request);
                out << pressed.told.size() << '|' << pressed.stayedOpen << '|'
                    << (answer.cancelled ? std::string("-") : answer.printer.pdfFile.toStdString()) << '|'
                    << pressed.told.join(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
                    << '\n';
            }
        });
    if (!told)
        GTEST_SKIP() << "no user without privileges to become";

    std::istringstream lines(*told);
    for (const Case& c : cases) {
        std::string line;
        std::getline(lines, line);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line, c.told.empty() ? "0|0|" + c.given.string() + "|" : "1|1|-|" + c.told);
    }
    EXPECT_EQ(testsupport::fileText(mine), "mine");
    EXPECT_EQ(testsupport::fileText(locked / "elsewhere.pdf"), "root's");
    for (const char* made : {"fresh.pdf", "own-fresh.pdf", "new.pdf", "elsewhere.pdf", "plain/.pdf"})
        EXPECT_FALSE(fs::exists(home / made)) << made;
    for (const char* name : {"dangling.pdf", "planted.pdf", "own.pdf", "own-mine.pdf"})
        EXPECT_TRUE(fs::is_symlink(shared / name)) << name;
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(home / "folder.pdf"));
}

// A name no file can have is refused when Print is pressed, with one
// message, not after the dialog closed: a name or path too long for the
// writer (the file, or the temporary it is first written as, ".", the name
// cut to 233 bytes, ".~saving~" and 12 letters), and a last part of "." or
// "..", which names a folder (never a hidden "..pdf"). What is taken the
// writer writes. Limits worked from NAME_MAX 255 and PATH_MAX 4096 (4095
// bytes and the ending zero).
TEST_F(PdfPrinter, PressingPrintRefusesANameNoFileCanHave)
{
    namespace fs = std::filesystem;
    const fs::path home = folder.file("home");
    fs::create_directories(home / "sub");
    std::ofstream(home / "sub" / "plain.pdf") << "kept";
    if (::pathconf(home.c_str(), _PC_NAME_MAX) != 255)
        GTEST_SKIP() << "the temporary folder's file system does not take names of 255 bytes";
    static_assert(PATH_MAX == 4096);
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.string()));
    const struct HomeBack {
        QByteArray home;
        ~HomeBack() { qputenv("HOME", home); }
    } homeBack{savedHome};

    // A folder under home whose path is `length` bytes long, made of names of
    // up to 200 bytes that begin with `letter`.
    const auto deepFolder = [&home](std::size_t length, char letter) {
        std::string path = home.string();
        while (path.size() < length) {
            const std::size_t left = length - path.size() - 1; // after the "/"
            const std::size_t part = left <= 200 ? left : left - 200 >= 2 ? 200 : 190;
            path += '/';
            path += letter;
            path.append(part - 1, 'd');
        }
        fs::create_directories(path);
        return path;
    };
    const std::string letters251(251, 'a');
    const std::string letters252(252, 'b');
    std::string umlauts125; // two bytes each in UTF-8
    for (int i = 0; i < 125; ++i)
        umlauts125 += "\u00fc";
    const std::string folder3839 = deepFolder(3839, 'p');
    const std::string folder3840 = deepFolder(3840, 'q');
    const std::string folder4067 = deepFolder(4067, 'r');
    const std::string folder4068 = deepFolder(4068, 's');
    for (const auto& [made, length] : {std::pair{&folder3839, 3839u}, std::pair{&folder3840, 3840u},
                                       std::pair{&folder4067, 4067u}, std::pair{&folder4068, 4068u}})
        ASSERT_EQ(made->size(), length);
    // The user's own link to a file whose name is one byte too long.
    fs::create_symlink(std::string(252, 'c') + ".pdf", home / "short.pdf");

    const std::string h = home.string();
    const auto tooLong = [](const std::string& path, const std::string& reasons) {
        return "cannot write " + path + ": File name too long. " + reasons;
    };
    const auto nameOf = [&h](std::size_t bytes) {
        return "The file's name, with its ending, is " + std::to_string(bytes) +
               " bytes long; the folder " + h + " takes names of at most 255 bytes.";
    };
    const auto aFolder = [](const std::string& path) {
        return "cannot write " + path + ": Is a directory. The name is a folder, not a plain file.";
    };
    struct Case {
        const char* name;
        std::string typed;
        std::string given; // the file taken; empty: refused
        std::string told{};
    };
    const Case cases[] = {
        {"251 letters: 255 bytes with .pdf", letters251, h + "/" + letters251 + ".pdf"},
        {"252 letters", letters252, "", tooLong(h + "/" + letters252 + ".pdf", nameOf(256))},
        {"253 letters", std::string(253, 'b'), "", tooLong(h + "/" + std::string(253, 'b') + ".pdf", nameOf(257))},
        {"125 two-byte letters and one: 255 bytes", umlauts125 + "a", h + "/" + umlauts125 + "a.pdf"},
        {"126 two-byte letters: 130 letters, 256 bytes", umlauts125 + "\u00fc", "",
         tooLong(h + "/" + umlauts125 + "\u00fc.pdf", nameOf(256))},
        {"the user's link to a name too long", "short.pdf", "",
         tooLong(h + "/short.pdf", "The name of the file it links to, " + h + "/" + std::string(252, 'c') +
                                       ".pdf, is 256 bytes long; the folder " + h +
                                       " takes names of at most 255 bytes.")},
        {"path of 4095 bytes", folder3839 + "/" + letters251, folder3839 + "/" + letters251 + ".pdf"},
        {"path of 4096 bytes", folder3840 + "/" + letters251, "",
         tooLong(folder3840 + "/" + letters251 + ".pdf",
                 "The whole path is 4096 bytes long; with this name at most 4095 bytes can be written.")},
        // "a.pdf" is written as ".a.pdf.~saving~" and 12 letters, 22 bytes longer.
        {"short name, its temporary's path 4095 bytes", folder4067 + "/a", folder4067 + "/a.pdf"},
        {"short name, its temporary's path 4096 bytes", folder4068 + "/a", "",
         tooLong(folder4068 + "/a.pdf",
                 "The whole path is 4074 bytes long; with this name at most 4073 bytes can be written.")},
        {"name and path too long, both told", folder3840 + "/" + letters252, "",
         tooLong(folder3840 + "/" + letters252 + ".pdf",
                 "The file's name, with its ending, is 256 bytes long; the folder " + folder3840 +
                     " takes names of at most 255 bytes. The whole path is 4097 bytes long; with this name at "
                     "most 4095 bytes can be written.")},
        {"a folder on the way of 256 letters", std::string(256, 'f') + "/a", "",
         "cannot write " + h + "/" + std::string(256, 'f') + "/a.pdf: File name too long"},
        {"a file on the way taken for a folder", "sub/plain.pdf/a", "",
         "cannot write " + h + "/sub/plain.pdf/a.pdf: Not a directory"},
        {".", ".", "", aFolder(h + "/.")},
        {"..", "..", "", aFolder(h + "/..")},
        {"sub/.", "sub/.", "", aFolder(h + "/sub/.")},
        {"sub/..", "sub/..", "", aFolder(h + "/sub/..")},
        {"a folder's path ending in /.", h + "/sub/.", "", aFolder(h + "/sub/.")},
    };

    // Everything under the test's folder, to find whatever a print left.
    const auto everything = [this] {
        std::set<std::string> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path()))
            found.insert(entry.path().string());
        return found;
    };
    QtDialogProvider windows;
    const ScopedDialogProvider shown(windows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> before = everything();
        PrintPressed pressed;
        pressPrintOnceShown(pressed, false, QString::fromStdString(c.typed));
        PrinterDialogRequest request;
        request.initial = {.printerName = Pdf};
        const PrinterDialogAnswer answer = showPrinterDialog(request);
        const std::string told =
            pressed.told.join(QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString();
        if (c.given.empty()) {
            EXPECT_TRUE(answer.cancelled);
            EXPECT_TRUE(pressed.stayedOpen);
            EXPECT_EQ(pressed.told.size(), 1);
            EXPECT_EQ(told, c.told);
        } else {
            ASSERT_FALSE(answer.cancelled) << told;
            EXPECT_TRUE(pressed.told.isEmpty()) << told;
            EXPECT_EQ(answer.printer.pdfFile.toStdString(), c.given);
            EXPECT_EQ(runtime::writeFileAtomically(answer.printer.pdfFile.toStdString(), "%PDF-1.4"), 0);
            EXPECT_EQ(testsupport::fileText(c.given), "%PDF-1.4");
            fs::remove(c.given);
        }
        // Nothing made, or left over from the write.
        EXPECT_EQ(everything(), before);
    }
}

} // namespace
