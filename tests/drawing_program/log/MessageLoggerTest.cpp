/*
 * Tests the one-line message format and the message window that MessageLogger feeds. messageLine
 * builds each line as "\r\n" followed by the labelled non-empty parts. The logger appends each
 * line to a frmMessage and shows the window, unless a callback given to setMessagesOff returns
 * true. The window keeps its text when closed. Its text is emptied through mnuClearErrs, which the
 * keyboard reaches with F10 then Return. At its default size the window wraps a long notice.
 * text() keeps "\r\n" separators, while the plain text of txtMess shows "\n".
 */
#include "log/MessageLogger.h"
#include "messages/frmMessage.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <gtest/gtest.h>

using vantrope::frmMessage;
using vantrope::MessageLogger;
using vantrope::messageLine;

namespace {

// The cases show that a part gets its label only when it is non-empty, and that the extra part has
// no label. An empty module still leaves the ", " before Routine, and all-empty input gives just
// "\r\n".
TEST(MessageLine, JoinsTheNonEmptyParts)
{
    struct Case {
        const char *module, *routine, *number, *description, *extra, *line;
    };
    const Case cases[] = {
        {"clsGear", "Inputs", "13", "Type mismatch", "2",
         "\r\nModule; clsGear, Routine; Inputs, Mess#13, Description; Type mismatch, 2"},
        {"", "ReadInputs", "11", "Division by zero", "", "\r\n, Routine; ReadInputs, Mess#11, Description; Division by zero"},
        {"clsMesh", "", "", "", "", "\r\nModule; clsMesh"},
        {"", "", "", "", "", "\r\n"},
    };
    // Streaming c.line names the failing case in the output.
    for (const Case& c : cases)
        EXPECT_EQ(messageLine(c.module, c.routine, c.number, c.description, c.extra), c.line) << c.line;
}

TEST(MessageLogger, AppendsLinesAndShowsTheWindow)
{
    frmMessage window;
    MessageLogger logger(window);
    logger.LogMessage("clsGear", "Inputs", "13", "Type mismatch", "2");
    // reportError formats like LogMessage, and its empty extra adds no trailing ", ".
    logger.reportError("mAPI_draw", "DrawLine", "6", "Overflow", "");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Vantrope Messages");
    EXPECT_EQ(window.text(), "\r\nModule; clsGear, Routine; Inputs, Mess#13, Description; Type mismatch, 2"
                             "\r\nModule; mAPI_draw, Routine; DrawLine, Mess#6, Description; Overflow");
    // The edit box shows "\n" between lines where text() holds "\r\n", so the two views are
    // compared against different strings.
    EXPECT_EQ(window.txtMess()->toPlainText(),
              "\nModule; clsGear, Routine; Inputs, Mess#13, Description; Type mismatch, 2"
              "\nModule; mAPI_draw, Routine; DrawLine, Mess#6, Description; Overflow");
}

TEST(MessageLogger, MessagesOffLeavesNoTrace)
{
    frmMessage window;
    MessageLogger logger(window);
    // off is captured by reference, so flipping it later changes the callback's answer without
    // calling setMessagesOff again.
    bool off = true;
    logger.setMessagesOff([&off] { return off; });
    logger.LogMessage("clsGear", "Inputs", "13", "Type mismatch", "");
    EXPECT_FALSE(window.isVisible());
    // While the callback returns true, a message neither shows the window nor reaches text().
    EXPECT_EQ(window.text(), "");
    off = false;
    logger.LogMessage("clsGear", "Inputs", "13", "Type mismatch", "");
    EXPECT_TRUE(window.isVisible());
}

TEST(MessageWindow, ClosingHidesAndKeepsTheTextClearingEmptiesIt)
{
    frmMessage window;
    MessageLogger logger(window);
    logger.LogMessage("A", "", "", "", "");
    // close() may report refusal or success; either way the window must end up hidden, which the
    // next line checks.
    EXPECT_TRUE(window.close() == false || !window.isVisible());
    EXPECT_FALSE(window.isVisible());
    logger.LogMessage("B", "", "", "", "");
    EXPECT_TRUE(window.isVisible());
    // The line logged before closing is still there, so closing only hides the window.
    EXPECT_EQ(window.text(), "\r\nModule; A\r\nModule; B");
    window.mnuClearErrs()->trigger();
    EXPECT_EQ(window.text(), "");
    EXPECT_EQ(window.txtMess()->toPlainText(), "");
}

TEST(MessageWindow, F10ReachesClearMessagesFromTheKeyboard)
{
    frmMessage window;
    MessageLogger logger(window);
    logger.LogMessage("A", "", "", "", "");
    window.activateWindow();
    window.txtMess()->setFocus();
    // Key clicks go to the active window, so the F10 press below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.txtMess(), Qt::Key_F10);
    // F10 opens the menu bar with the clear action highlighted, so Return on the focused widget
    // triggers it.
    EXPECT_EQ(window.menuBar()->activeAction(), window.mnuClearErrs());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window.text(), "");
    // Once the action has been triggered, the menu bar has no active action left.
    EXPECT_EQ(window.menuBar()->activeAction(), nullptr);
}

// At the size the window has when no place was saved (5000 by 6000 twips),
// a notice longer than a line is wrapped: its last words are in view with
// nothing scrolled sideways, a long path is broken where it must be, and the
// logged text itself keeps its one line.
TEST(MessageWindow, ALongNoticeWrapsAtTheWindowsWidth)
{
    const std::string path = "/home/engineer/.config/gearsuite/" + std::string(120, 'x') + "/registry.sqlite3";
    const std::string description = "Settings changes cannot be kept in " + path +
                                    ". Another program kept it locked for more than 5 seconds. "
                                    "Changes made from now on in this run are not kept.";
    frmMessage window;
    // Twips are divided by 15, which is 1440 twips per inch at 96 pixels per inch, giving 333 by
    // 400 pixels after integer division.
    window.resize(5000 / 15, 6000 / 15);
    MessageLogger logger(window);
    logger.LogMessage("Startup", "TraceLog", "75", description, "");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Processing events lets the layout run, so the scroll bar and the text layout reflect the
    // window's size.
    QApplication::processEvents();

    QPlainTextEdit& box = *window.txtMess();
    EXPECT_EQ(window.text(), "\r\nModule; Startup, Routine; TraceLog, Mess#75, Description; " + description);
    // A horizontal maximum of 0 means no laid-out line is wider than the viewport, so the text
    // wrapped instead of running off to the right.
    EXPECT_EQ(box.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(box.horizontalScrollBar()->value(), 0);

    // Each logged line starts a new block, and the first block is empty because of the leading
    // newline, so the notice is the last block.
    const QTextBlock notice = box.document()->lastBlock();
    ASSERT_NE(notice.layout(), nullptr);
    // About 360 letters at a width of some 300 pixels: many lines, none wider than the box.
    EXPECT_GE(notice.layout()->lineCount(), 5) << notice.layout()->lineCount();
    // Every wrapped line must fit the viewport, including those broken inside the long path, which
    // has no spaces to break at.
    for (int line = 0; line < notice.layout()->lineCount(); ++line)
        EXPECT_LE(notice.layout()->lineAt(line).naturalTextWidth(), box.viewport()->width()) << line;

    // The last words, where the cursor ends, are in view without scrolling sideways.
    QTextCursor end(box.document());
    end.movePosition(QTextCursor::End);
    box.setTextCursor(end);
    box.ensureCursorVisible();
    EXPECT_EQ(box.horizontalScrollBar()->value(), 0);
    // Checking that the cursor rectangle's centre lies in the viewport shows the end of the text
    // is visible, not merely that nothing was scrolled.
    const QRect last = box.cursorRect(end);
    EXPECT_TRUE(box.viewport()->rect().contains(last.center())) << last.x() << "," << last.y();
}

} // namespace
