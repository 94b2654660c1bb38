#pragma once

#include "runtime/AtomicFile.h"
#include "runtime/ErrorReporter.h"
#include "runtime/SequentialFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cindrel::shell {

// The run-log window as the run log sees it: newest line at the top.
class RunLogWindow {
public:
    virtual ~RunLogWindow() = default;
    virtual void showWindow() = 0; // shown, not modal
    // Puts the line and CR LF in front of the window's text.
    virtual void prependLine(const std::string& line) = 0;
    virtual void clearText() = 0;
};

// The program's run log and common error handler: numbered progress notes
// and error records that share one counter, shown in the run-log window and
// appended to the run-notes file. Neither ever fails its caller.
class RunNotes : public runtime::RunLog {
public:
    explicit RunNotes(RunLogWindow* window = nullptr) : window_(window) {}

    void setWindow(RunLogWindow* window) { window_ = window; }

    // "Show Run Notes": gates every output of the log and of the error handler.
    bool ShowRunNotes = false;
    // "Write Run Notes To File": notes and errors are also appended to RunNotesPath.
    bool WriteRunNotes2File = false;
    std::string RunNotesPath;

    std::int32_t RunNoteCount() const { return count_; }
    void setRunNoteCount(std::int32_t count) { count_ = count; }

    // Recreates the run-notes file with its date-and-time record, written whole
    // beside it and put in its place, so that a file that cannot be written
    // keeps the earlier log. 0, or the system error (errno) of the failure;
    // `placed`, when given, receives what was put in place, also when only
    // the flush of its folder to disk failed after (runtime::Placed).
    int CreateRunNotesFile(const runtime::CalendarDate& date, const runtime::ClockTime& time,
                           runtime::Placed* placed = nullptr) noexcept;

    void WriteRunNote(std::string_view Message) noexcept;
    void MainErrHandler(std::string_view ModuleName, std::string_view RoutineName, std::string_view ErrorNumber,
                        std::string_view Description, std::string_view Other) noexcept;

    void writeRunNote(std::string_view note) override { WriteRunNote(note); }
    void reportError(std::string_view module, std::string_view routine, std::string_view errorNumber,
                     std::string_view description, std::string_view other) override
    {
        MainErrHandler(module, routine, errorNumber, description, other);
    }

private:
    // The counter never overflows: after the largest 32-bit number it starts again at 1.
    std::int32_t nextCount();
    void appendRecord(const std::string& text) const;
    void reportOwnFailure(int number, const std::string& description);

    RunLogWindow* window_;
    std::int32_t count_ = 0;
    // Set while the handler reports one of its own failures: a failure inside
    // that report is not reported again, so a log that can never be written
    // cannot make the handler call itself without end.
    bool reportingOwnFailure_ = false;
};

// Why run notes that could not be started at `wanted`, in the program
// folder, go elsewhere, when their folder is the cause: a link on the way
// that the writers' guard does not follow (below a folder where anyone may
// rename entries, or planted by another user), a folder this user may not
// write, or a read-only file system. The reason names the folder or link and
// ends in the cure where there is one. `programFolderWritable` tells a
// program folder that cannot take a file for a reason the folder's own
// permissions do not show (it is no folder). Empty for any other cause (a
// name taken by a folder or a pipe, a full disk): the folder is sound.
std::string runNotesFolderProblem(const std::string& wanted, bool programFolderWritable);

// The notice of run notes that go to `movedTo` in place of `wanted`, for the
// run log and the user: where they go, where not, and `reason`.
std::string runNotesMovedNotice(const std::string& wanted, const std::string& movedTo, const std::string& reason);

} // namespace cindrel::shell
