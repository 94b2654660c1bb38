#pragma once

#include "log/MessageLogger.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QSize>

class QAction;
class QEventLoop;
class QPlainTextEdit;

namespace vantrope {

// "Vantrope Messages": one scrolling text that grows at the bottom. Closing
// hides it and keeps its text; "Clear Messages" empties it.
class frmMessage : public QMainWindow, public MessageWindow {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);

    // Shows the window in front of the others and active.
    void showMessages() override;
    // The same, and again when `later`, a window shown after this one, is
    // first activated: a window manager activates and raises a window it
    // has just mapped, which would then cover this one.
    void showInFrontOf(QWidget& later);
    // With no place of its own (none was saved), the window goes beside
    // `other`, not over it: at once when it shows already (a message of the
    // start), else the first time it shows, wherever `other` is then.
    void placeBesideOnFirstShow(QWidget& other);
    // Shows the window in front and returns once the user has closed it, or
    // stopWaiting() was called: for a notice the program must not end before
    // it could be read.
    void showUntilClosed();
    void stopWaiting();
    // Whether it was ever shown: a place it never showed at is not its own.
    bool hasBeenShown() const { return shownBefore_; }
    const std::string& text() const override { return text_; }
    void setText(std::string text) override;

    QPlainTextEdit* txtMess() const { return txtMess_; }
    QAction* mnuClearErrs() const { return mnuClearErrs_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void placeBeside(const QWidget& other);

    // The text exactly as logged, CR LF line ends included; the box shows it
    // with plain line ends.
    std::string text_;
    QPlainTextEdit* txtMess_;
    QAction* mnuClearErrs_;
    QPointer<QWidget> besideOf_;
    bool shownBefore_ = false;
    QEventLoop* waiting_ = nullptr;
};

} // namespace vantrope
