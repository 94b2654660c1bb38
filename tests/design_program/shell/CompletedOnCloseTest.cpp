/*
 * Tests openCompletedOnClose, which writes to a hidden file named ".<name>." plus more beside the
 * target and replaces the target only when committed. A failure goes to the ErrorReporter as an
 * error number and to the teller as a sentence for the user. The cases are a write cut short by a
 * file-size limit in a child process, a file left by a killed writer, a writer unwound by an
 * exception, a rename blocked by a folder, and the messages from cannotWriteMessage.
 */
#include "shell/ProgramShell.h"

#include "runtime/AtomicFile.h"
#include "runtime/ErrorReporter.h"
#include "support/ChildProcess.h"
#include "support/FolderNames.h"
#include "support/FileText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testsupport::fileText;

namespace {

// Keeps only the error number of each report, and every text the file tells the user.
struct NumberReporter : runtime::ErrorReporter {
    void reportError(std::string_view, std::string_view, std::string_view number, std::string_view,
                     std::string_view) override
    {
        numbers.emplace_back(number);
    }
    // What the file hands on to be told to the user.
    std::function<void(const std::string&)> teller()
    {
        // Captures this, so the reporter must outlive the file holding the teller.
        return [this](const std::string& text) { told.push_back(text); };
    }
    std::vector<std::string> numbers;
    std::vector<std::string> told;
};


TEST(CompletedOnClose, AWriteThatFailsIsReportedAndLeavesTheEarlierFileWhole)
{
    TemporaryFolder folder;
    const std::string target = folder.file("report.csv").string();
    // The earlier content shows whether a failed write replaced the target.
    std::ofstream(target, std::ios::binary) << "earlier";
    // A process that may not grow a file past 100 bytes meets a full disk half-way.
    const int reported = testsupport::inChildProcess([&] {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        NumberReporter reporter;
        {
            auto file = cindrel::shell::openCompletedOnClose(target, reporter, reporter.teller());
            if (!file)
                return 2;
            *file << std::string(1 << 16, 'y');
            runtime::commitOutput(*file);
        }
        // 2 means the open failed, 1 a wrong error number, 3 a wrong told text, and 0 that error
        // 57 was both reported and told.
        if (reporter.numbers.size() != 1 || reporter.numbers[0] != "57")
            return 1;
        // Told as a failed open is, not only logged.
        return reporter.told == std::vector<std::string>{"Cannot write the file " + target + ": Device I/O error"} ? 0 : 3;
    });
    EXPECT_EQ(reported, 0);
    // The target keeps its earlier content and no temporary file is left.
    EXPECT_EQ(fileText(target), "earlier");
    EXPECT_TRUE(testsupport::namesStartingWith(folder.path(), ".report.csv.").empty());
}

TEST(CompletedOnClose, TheNextWriteRemovesWhatAKilledOneLeft)
{
    TemporaryFolder folder;
    const std::string target = folder.file("report.csv").string();
    testsupport::inChildProcess([&] {
        NumberReporter reporter;
        auto file = cindrel::shell::openCompletedOnClose(target, reporter, reporter.teller());
        *file << std::string(1 << 16, 'k') << std::flush;
        raise(SIGKILL);
        return 0;
    });
    // The killed writer left exactly one temporary file.
    ASSERT_EQ(testsupport::namesStartingWith(folder.path(), ".report.csv.").size(), 1u);

    NumberReporter reporter;
    // A new, empty write commits with 0, reports nothing and removes the leftover.
    EXPECT_EQ(runtime::commitOutput(*cindrel::shell::openCompletedOnClose(target, reporter, reporter.teller())), 0);
    EXPECT_TRUE(reporter.numbers.empty());
    EXPECT_TRUE(reporter.told.empty());
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_TRUE(testsupport::namesStartingWith(folder.path(), ".report.csv.").empty());
}

TEST(CompletedOnClose, AWriterUnwoundByAnExceptionLeavesTheEarlierFileAndReportsNothing)
{
    TemporaryFolder folder;
    const std::string target = folder.file("trace.csv").string();
    std::ofstream(target, std::ios::binary) << "earlier";
    NumberReporter reporter;
    try {
        auto file = cindrel::shell::openCompletedOnClose(target, reporter, reporter.teller());
        ASSERT_NE(file, nullptr);
        *file << "partial" << std::flush;
        // The file is destroyed during unwinding without a commit.
        throw std::runtime_error("the routine failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(fileText(target), "earlier");
    EXPECT_TRUE(testsupport::namesStartingWith(folder.path(), ".trace.csv.").empty());
    EXPECT_TRUE(reporter.numbers.empty());
    EXPECT_TRUE(reporter.told.empty());
}

TEST(CompletedOnClose, ACommitThatCannotTakeTheNameIsToldWithItsReason)
{
    TemporaryFolder folder;
    const std::string target = folder.file("trace.csv").string();
    NumberReporter reporter;
    auto file = cindrel::shell::openCompletedOnClose(target, reporter, reporter.teller());
    ASSERT_NE(file, nullptr);
    *file << "written whole";
    // Something took the name while the file was written: the rename fails.
    std::filesystem::create_directory(target);
    EXPECT_EQ(runtime::commitOutput(*file), EISDIR);
    EXPECT_EQ(reporter.numbers, std::vector<std::string>{"75"});
    EXPECT_EQ(reporter.told, std::vector<std::string>{"Cannot write the file " + target +
                                                      ": Path/File access error. The name is a folder, not a plain file."});
    // The folder is left in place and the temporary file is removed.
    EXPECT_TRUE(std::filesystem::is_directory(target));
    EXPECT_TRUE(testsupport::namesStartingWith(folder.path(), ".trace.csv.").empty());
}

TEST(CompletedOnClose, AReasonStandsAsASentenceOfItsOwnAfterTheError)
{
    TemporaryFolder folder;
    const std::string pipe = folder.file("Data.dat").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    NumberReporter reporter;
    // errno is cleared so the value read below comes from this open.
    errno = 0;
    // A named pipe is refused at open, with no file returned.
    EXPECT_EQ(cindrel::shell::openCompletedOnClose(pipe, reporter, reporter.teller()), nullptr);
    EXPECT_EQ(cindrel::shell::cannotWriteMessage(pipe, errno),
              "Cannot write the file " + pipe + ": Device I/O error. The name is a named pipe, not a plain file.");
    // Without a reason the error's description ends the message.
    const std::string plain = folder.file("plain.dat").string();
    // plain.dat was never created, so nothing at the name gives a reason and the error's
    // description ends the message.
    EXPECT_EQ(cindrel::shell::cannotWriteMessage(plain, ENOSPC), "Cannot write the file " + plain + ": Disk full");
}

} // namespace
