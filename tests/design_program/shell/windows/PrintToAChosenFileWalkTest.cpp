#include "design_program/shell/windows/WalkedProgram.h"

#include "dialogs/QtDialogProvider.h"
#include "forms/MenuItem.h"

#include "support/FolderNames.h"
#include "support/PdfReader.h"
#include "support/dialogs/PressPrint.h"

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include <sys/stat.h>

namespace {

// The system's printer dialog as the user sees it; the other dialogs
// scripted. The question about the user information, asked after the
// printer dialog and before the report is written, is where `meanwhile`
// runs: what another program does while the user reads it.
class RealPrinterDialog : public dialogs::ScriptedDialogProvider {
public:
    dialogs::PrinterDialogAnswer printerDialog(const dialogs::PrinterDialogRequest& request) override
    {
        return dialogs::QtDialogProvider().printerDialog(request);
    }
    dialogs::CheckableMessageAnswer checkableMessage(const dialogs::CheckableMessageRequest& request) override
    {
        if (meanwhile)
            std::exchange(meanwhile, nullptr)();
        return ScriptedDialogProvider::checkableMessage(request);
    }

    std::function<void()> meanwhile;
};

class PrintToAChosenFile : public WalkedProgram {
protected:
    // File > Print with the PDF file typed in the real dialog and Print
    // pressed, a question about replacing it answered Yes; the questions
    // the dialog asked. `told`: a message comes after, answered OK.
    QStringList printFromTheFileMenu(bool told = false)
    {
        testsupport::PrintPressed pressed;
        pressed.answer = QMessageBox::Yes;
        testsupport::pressPrintOnceShown(pressed, false, path);
        // The user information is not filled in: asked each time, answered No.
        real.answerCheckableMessage(4, false);
        if (told)
            real.answerMessageBox(dialogs::ButtonOK);
        main().get<forms::MenuItem>(QStringLiteral("mnuFilePrint")).click();
        QCoreApplication::processEvents();
        return pressed.told;
    }
    ino_t inode()
    {
        struct stat status {};
        return ::stat(target.c_str(), &status) == 0 ? status.st_ino : 0;
    }

    RealPrinterDialog real;
    dialogs::ScopedDialogProvider useReal{real};
    std::filesystem::path target = folder.file("results.pdf");
    QString path = QString::fromStdString(target.string());
};

// Two prints in a row to the file chosen both land, the second replacing
// the first. The file agreed to is the one at the name after the last
// question: one the user's editor saves while the question about the user
// information is open is replaced, not refused. Where nothing stood when the
// file was chosen, a file another program puts at the name meanwhile is
// kept, and the user is told the report was not printed and why.
TEST_F(PrintToAChosenFile, EachPrintReplacesOnlyTheFileTheUserAgreedTo)
{
    EXPECT_TRUE(printFromTheFileMenu().isEmpty()) << "no file was there to ask about";
    const ino_t first = inode();
    ASSERT_NE(first, 0u) << "the first report was not written";
    EXPECT_TRUE(testsupport::readPdf(path).allText().contains(QStringLiteral("Cindrel results:")));

    EXPECT_EQ(printFromTheFileMenu().size(), 1) << "the first report is asked about";
    const ino_t second = inode();
    EXPECT_NE(second, first) << "the second report did not replace the first";
    EXPECT_TRUE(testsupport::readPdf(path).allText().contains(QStringLiteral("Cindrel results:")));
    EXPECT_TRUE(real.requestsOf<dialogs::MessageBoxRequest>().empty());

    const auto putThere = [this](const char* text) {
        return [this, text] {
            std::ofstream(folder.file("theirs"), std::ios::binary) << text;
            std::filesystem::rename(folder.file("theirs"), target);
        };
    };
    real.meanwhile = putThere("saved by the user's editor");
    EXPECT_EQ(printFromTheFileMenu().size(), 1);
    EXPECT_TRUE(testsupport::readPdf(path).allText().contains(QStringLiteral("Cindrel results:")))
        << "the file saved while the last question was open was not replaced";
    EXPECT_TRUE(real.requestsOf<dialogs::MessageBoxRequest>().empty());

    std::filesystem::remove(target);
    real.meanwhile = putThere("theirs");
    EXPECT_TRUE(printFromTheFileMenu(true).isEmpty()) << "no file was there to ask about";
    EXPECT_TRUE(fileText(target) == "theirs") << "the file put there was replaced";
    const auto boxes = real.requestsOf<dialogs::MessageBoxRequest>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("The results report was not printed.")))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(path + QStringLiteral(" was created after it was chosen; nothing was written.")))
        << boxes[0].text.toStdString();
    EXPECT_EQ(testsupport::namesStartingWith(folder.path(), "."), std::vector<std::string>{});
    EXPECT_EQ(real.requestsOf<dialogs::CheckableMessageRequest>().size(), 4u);
    EXPECT_EQ(real.unusedAnswers(), 0u);
    EXPECT_TRUE(real.failures().isEmpty()) << real.failures().join(QLatin1Char(' ')).toStdString();
}

} // namespace
