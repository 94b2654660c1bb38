#include "messages/frmMessage.h"

#include "forms/FormWindow.h"
#include "forms/MenuItem.h"
#include "forms/ScreenPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>
#include <QTextOption>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace vantrope {

frmMessage::frmMessage(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Vantrope Messages"));
    txtMess_ = new QPlainTextEdit(this);
    txtMess_->setObjectName(QStringLiteral("txtMess"));
    // A notice ends with its reason: wrapped at the window's width, so it is
    // read without scrolling sideways; a path or word longer than a line is
    // broken where it must be.
    txtMess_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtMess_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtMess_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMess_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The central widget fills the client area at every size.
    setCentralWidget(txtMess_);
    mnuClearErrs_ = menuBar()->addAction(QStringLiteral("Clear Messages"));
    mnuClearErrs_->setObjectName(QStringLiteral("mnuClearErrs"));
    connect(mnuClearErrs_, &QAction::triggered, this, [this] { setText({}); });
    // Its one command has no access letter: F10 reaches it from the keyboard,
    // as in the programs' other windows.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] { forms::activateMenuBarByKeys(menuBar()); });
    resize(480, 240);
}

namespace {

// A window's frame, where it is to be when not yet framed.
QRect frameOf(const QWidget& window)
{
    const auto* form = dynamic_cast<const forms::FormWindow*>(&window);
    const QPoint topLeft = form != nullptr ? form->framePosition() : window.pos();
    return {topLeft, window.size().grownBy(forms::plannedFrameMargins(window))};
}

} // namespace

void frmMessage::placeBesideOnFirstShow(QWidget& other)
{
    besideOf_ = &other;
    // Shown already by a message of the start, before `other` was there.
    if (isVisible() && other.isVisible()) {
        besideOf_ = nullptr;
        placeBeside(other);
    }
}

void frmMessage::placeBeside(const QWidget& other)
{
    const std::optional<QRect> placed = forms::frameBesideOnScreen(*this, frameOf(other));
    if (!placed)
        return;
    resize(placed->size().shrunkBy(forms::plannedFrameMargins(*this)));
    move(placed->topLeft());
}

void frmMessage::showMessages()
{
    shownBefore_ = true;
    if (!isVisible() && besideOf_ && besideOf_->isVisible())
        placeBeside(*std::exchange(besideOf_, nullptr));
    show();
    // Each new warning comes to the front: a window manager puts a window a
    // program shows by itself behind the one the user works in.
    raise();
    activateWindow();
}

namespace {

// Runs `then` once, after the next activation of a window, and goes; it
// goes as well when none comes soon (a window manager that activates no
// new window), so that a later click in that window runs nothing.
class AfterNextActivation : public QObject {
public:
    static constexpr int WaitMilliseconds = 3000;

    AfterNextActivation(QWidget& window, QObject* owner, std::function<void()> then)
        : QObject(owner), window_(&window), then_(std::move(then))
    {
        window.installEventFilter(this);
        QTimer::singleShot(WaitMilliseconds, this, [this] { deleteLater(); });
    }
    ~AfterNextActivation() override
    {
        if (!window_.isNull())
            window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_.data() && event->type() == QEvent::WindowActivate && then_) {
            // After the activation has been handled, not in the middle of it.
            QTimer::singleShot(0, parent(), std::exchange(then_, {}));
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> then_;
};

} // namespace

void frmMessage::showInFrontOf(QWidget& later)
{
    showMessages();
    new AfterNextActivation(later, this, [this] {
        if (isVisible())
            showMessages();
    });
}

namespace {

QString shownText(std::string_view text)
{
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

} // namespace

void frmMessage::setText(std::string text)
{
    // A message only adds to the end: insert just that, so a burst of
    // messages does not redo the whole text each time.
    bool appended = text.size() >= text_.size() && text.compare(0, text_.size(), text_) == 0 &&
                    !text_.empty() && text_.back() != '\r';
    std::string added = appended ? text.substr(text_.size()) : std::string();
    text_ = std::move(text);
    if (appended) {
        QTextCursor end(txtMess_->document());
        end.movePosition(QTextCursor::End);
        end.insertText(shownText(added));
    } else {
        txtMess_->setPlainText(shownText(text_));
    }
    txtMess_->verticalScrollBar()->setValue(txtMess_->verticalScrollBar()->maximum());
}

void frmMessage::showUntilClosed()
{
    if (waiting_)
        return;
    showMessages();
    // Nothing to wait for where no window can be shown.
    if (!isVisible())
        return;
    QEventLoop loop;
    waiting_ = &loop;
    loop.exec();
    waiting_ = nullptr;
}

void frmMessage::stopWaiting()
{
    if (waiting_)
        waiting_->quit();
}

void frmMessage::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
    stopWaiting();
}

} // namespace vantrope
