#include "printing/PrinterOutput.h"

#include "dialogs/CommonDialogs.h"
#include "dialogs/QtDialogProvider.h"
#include "runtime/RuntimeError.h"

#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/FolderNames.h"
#include "support/FolderSwapRace.h"
#include "support/PdfReader.h"
#include "support/PlantingGround.h"
#include "support/TemporaryFolder.h"
#include "support/dialogs/PressPrint.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <stdio.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace printing;

ReportDocument onePage(const QString& text)
{
    ReportDocument document;
    document.pageSize = QSizeF(12240, 15840);
    Page page;
    page.items.emplace_back(TextItem{QPointF(1440, 2880), text, {}});
    document.pages.push_back(std::move(page));
    return document;
}

// Chooses `path` in the real printer dialog, as File > Print Setup does:
// typed in its file field, Print pressed, a question about replacing
// answered Yes. The questions asked.
QStringList chooseInTheDialog(const QString& path)
{
    testsupport::PrintPressed pressed;
    pressed.answer = QMessageBox::Yes;
    testsupport::pressPrintOnceShown(pressed, false, path);
    dialogs::PrinterDialogRequest request;
    request.initial = dialogs::currentPrinter();
    const dialogs::PrinterDialogAnswer answer = dialogs::showPrinterDialog(request);
    EXPECT_FALSE(answer.cancelled);
    EXPECT_EQ(answer.printer.pdfFile, path);
    return pressed.told;
}

// Prints on the program's current printer, as the design program's reports
// do after the printer was chosen once; the error's text, empty when printed.
std::string printOnTheChosenPrinter(const QString& text)
{
    try {
        printDocument(onePage(text), dialogs::currentPrinter(), QStringLiteral("Report"));
    } catch (const runtime::RuntimeError& error) {
        EXPECT_EQ(error.number(), PrinterError);
        return error.description().empty() ? "an error" : error.description();
    }
    return {};
}

std::string printedText(const fs::path& path)
{
    return testsupport::readPdf(QString::fromStdString(path.string())).allText().trimmed().toStdString();
}

class ChosenPdfFile : public ::testing::Test {
protected:
    void SetUp() override { dialogs::setCurrentPrinter({}); }
    void TearDown() override { dialogs::setCurrentPrinter({}); }

    TemporaryFolder folder;
};

// The file chosen once takes print after print, each replacing the one
// before; a file someone else put at the name in between is kept, and the
// print says so, naming the file, until the file is chosen again.
TEST_F(ChosenPdfFile, PrintsReplaceTheirOwnOutputButNoFilePutThereSince)
{
    const fs::path target = folder.file("r.pdf");
    const QString path = QString::fromStdString(target.string());
    dialogs::QtDialogProvider windows;
    const dialogs::ScopedDialogProvider shown(windows);
    EXPECT_TRUE(chooseInTheDialog(path).isEmpty()) << "no file was there to ask about";

    // Made at the name since it was chosen: kept, and told as made.
    std::ofstream(target, std::ios::binary) << "made";
    EXPECT_EQ(printOnTheChosenPrinter(QStringLiteral("zeroth")),
              "Printer error: the PDF file was not written: " + target.string() +
                  " was created after it was chosen; nothing was written. Choose the file again in the print dialog.");
    EXPECT_TRUE(testsupport::fileText(target) == "made");
    fs::remove(target);

    EXPECT_EQ(printOnTheChosenPrinter(QStringLiteral("first")), "");
    EXPECT_EQ(printedText(target), "first");
    EXPECT_EQ(printOnTheChosenPrinter(QStringLiteral("second")), "");
    EXPECT_EQ(printedText(target), "second");

    std::ofstream(folder.file("theirs"), std::ios::binary) << "theirs";
    fs::rename(folder.file("theirs"), target);
    for (const char* attempt : {"third", "fourth"}) {
        SCOPED_TRACE(attempt);
        const std::string told = printOnTheChosenPrinter(QString::fromLatin1(attempt));
        EXPECT_EQ(told, "Printer error: the PDF file was not written: " + target.string() +
                            " was changed after it was chosen; nothing was written. "
                            "Choose the file again in the print dialog.");
        EXPECT_TRUE(testsupport::fileText(target) == "theirs") << "the file put there was replaced";
    }
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});

    // Chosen again, the user is asked about it, and then it is replaced.
    const QStringList asked = chooseInTheDialog(path);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(path)) << asked[0].toStdString();
    EXPECT_EQ(printOnTheChosenPrinter(QStringLiteral("fifth")), "");
    EXPECT_EQ(printedText(target), "fifth");
    EXPECT_EQ(printOnTheChosenPrinter(QStringLiteral("sixth")), "");
    EXPECT_EQ(printedText(target), "sixth");
}

// The file the user agreed to replace is the one at the name when Yes is
// pressed: one the user's own editor saved there while the question was
// open is replaced by the print, and by the print after it.
TEST_F(ChosenPdfFile, TheFileAgreedToIsTheOneThereWhenYesIsPressed)
{
    const fs::path target = folder.file("r.pdf");
    const QString path = QString::fromStdString(target.string());
    std::ofstream(target, std::ios::binary) << "old";
    dialogs::QtDialogProvider windows;
    const dialogs::ScopedDialogProvider shown(windows);

    testsupport::PrintPressed pressed;
    testsupport::pressPrintOnceShown(pressed, false, path);
    // The question answered here instead: the file saved anew while it is open, then Yes.
    pressed.answerer.stop();
    QStringList asked;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        asked.append(box->text());
        std::ofstream(folder.file("saving"), std::ios::binary) << "saved by the editor";
        fs::rename(folder.file("saving"), target);
        box->button(QMessageBox::Yes)->click();
    });
    answerer.start(10);
    dialogs::PrinterDialogRequest request;
    request.initial = dialogs::currentPrinter();
    const dialogs::PrinterDialogAnswer answer = dialogs::showPrinterDialog(request);
    answerer.stop();
    ASSERT_FALSE(answer.cancelled);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(path)) << asked[0].toStdString();

    EXPECT_EQ(printOnTheChosenPrinter(QStringLiteral("first")), "");
    EXPECT_EQ(printedText(target), "first");
    EXPECT_EQ(printOnTheChosenPrinter(QStringLiteral("second")), "");
    EXPECT_EQ(printedText(target), "second");
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
}

// A choice no one was asked about (made in code) replaces the file as found,
// as it always did, and stays so after printing.
TEST_F(ChosenPdfFile, AChoiceNoOneWasAskedAboutReplacesTheFileAsFound)
{
    const fs::path target = folder.file("r.pdf");
    dialogs::setCurrentPrinter({.printerName = QString::fromLatin1(dialogs::PdfPrinterName),
                                .pdfFile = QString::fromStdString(target.string())});
    std::ofstream(target, std::ios::binary) << "old";
    EXPECT_EQ(printOnTheChosenPrinter(QStringLiteral("first")), "");
    EXPECT_EQ(printedText(target), "first");
    EXPECT_EQ(dialogs::currentPrinter().pdfReplaces, runtime::ExpectedTarget::any());
}

// The way another user turned prints onto a file of the user's: the user
// chose a new file x/sub/r.pdf in the real dialog, in another user's folder
// `sub` whose parent `x` anyone may write (not sticky, so the system follows
// any link there); that user then keeps swapping `sub` for a link to the
// user's own folder while the user prints to the chosen file again and
// again. The user's own r.pdf, which the user may write, is never replaced
// and nothing is left beside it: a print that meets the link is refused,
// for the link, or as not the file the last print made.
TEST_F(ChosenPdfFile, AFolderSwappedForALinkNeverTurnsAPrintOntoTheUsersFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the user and the other user are two uids only the super-user can become";
    testsupport::FolderSwapRace race;
    ASSERT_NO_FATAL_FAILURE(race.layOut(folder.path(), 0644));
    testsupport::FolderSwapRace::Shared& shared = race.shared();
    // No thread may run at a fork: a lock held then stays locked in the child.
    // The dialogs of the tests before leave threads that end with their
    // windows, deleted later.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(testsupport::onlyThisThreadRuns()) << "a thread still runs: a fork now may hang";
    race.start(true);

    using Clock = std::chrono::steady_clock;
    const int result = testsupport::asUnprivilegedUser([&] {
        dialogs::QtDialogProvider windows;
        const dialogs::ScopedDialogProvider shown(windows);
        // Chosen while `sub` was the other user's folder, with no r.pdf in it.
        const QStringList asked = chooseInTheDialog(QString::fromStdString((race.sub / "r.pdf").string()));
        if (!asked.isEmpty() || dialogs::currentPrinter().pdfReplaces != runtime::ExpectedTarget::nothing())
            return 3;
        shared.go = 1;
        race.awaitFirstSwap();
        // Past 500 prints only while one way was not met yet: the other
        // user's process may be held off the processor for a while.
        const auto end = Clock::now() + std::chrono::minutes(1);
        const auto bothMet = [&shared] { return shared.written > 0 && shared.refused > 0; };
        for (int print = 0; (print < 500 || !bothMet()) && print < 5000 && Clock::now() < end; ++print) {
            const std::string told = printOnTheChosenPrinter(QStringLiteral("print %1").arg(print));
            if (told.empty())
                ++shared.written;
            else if (told.find(" by another user, and such a link is not followed") != std::string::npos ||
                     told.find(" was created after it was chosen") != std::string::npos ||
                     told.find(" was changed after it was chosen") != std::string::npos)
                ++shared.refused;
            else if (shared.otherwise++ == 0)
                told.copy(shared.firstOther, sizeof shared.firstOther - 1);
        }
        return 0;
    });
    ASSERT_TRUE(race.stop()) << "the other user could not swap the folder";
    ASSERT_EQ(result, 0) << "the user's prints did not end normally";
    EXPECT_GT(shared.swaps, 0);
    EXPECT_GT(shared.written, 0) << "no print went to the chosen file";
    EXPECT_GT(shared.refused, 0) << "no print met the link";
    if (shared.withoutExchange == 0) {
        EXPECT_EQ(shared.otherwise, 0) << shared.firstOther << " (the folder or the link is always at the name)";
    }
    race.expectTheUsersFileUntouched();
    EXPECT_EQ(testsupport::namesStartingWith(race.home, ""), std::vector<std::string>{"r.pdf"});
    const fs::path folderOfTheirs = race.folderOfTheirs();
    ASSERT_TRUE(fs::is_directory(fs::symlink_status(folderOfTheirs)));
    EXPECT_EQ(testsupport::namesStartingWith(folderOfTheirs, "."), std::vector<std::string>{});
    EXPECT_TRUE(testsupport::fileText(folderOfTheirs / "r.pdf").starts_with("%PDF-")) << "the last print written";
}

} // namespace
