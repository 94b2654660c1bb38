#include "FormWindow.h"

#include "Form.h"
#include "InterfaceFont.h"
#include "ScreenPlacement.h"

#include <QCloseEvent>
#include <QWindow>

namespace forms {

namespace {

constexpr int FrameWatchInterval = 20;
// About two seconds of a running event loop.
constexpr int FrameWatchTicks = 100;
// After the wait: a frame may yet come, or never; after a minute more the
// watch ends, so that a window system that never frames costs nothing.
constexpr int LateFrameWatchInterval = 250;
constexpr int LateFrameWatchTicks = 240;

} // namespace

FormWindow::FormWindow(Form& form) : form_(form), client_(new QWidget(this)) {
    // Every control of the window inherits it, unless it sets its own.
    setFont(interfaceFont());
    client_->setMouseTracking(true);
    setMouseTracking(true);
    connect(&frameWatch_, &QTimer::timeout, this, [this] { frameWatchTick(); });
}

QMenuBar* FormWindow::menuBar() {
    if (menuBar_ == nullptr) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
        menuBar_->setVisible(menuBarShown_);
    }
    return menuBar_;
}

void FormWindow::setMenuBarShown(bool shown) {
    menuBarShown_ = shown;
    if (menuBar_ != nullptr)
        menuBar_->setVisible(shown);
    layoutClient();
}

int FormWindow::menuBarHeight() const {
    if (menuBar_ == nullptr || !menuBarShown_)
        return 0;
    return menuBar_->heightForWidth(width()) > 0 ? menuBar_->heightForWidth(width()) : menuBar_->sizeHint().height();
}

void FormWindow::layoutClient() {
    const int bar = menuBarHeight();
    if (menuBar_ != nullptr)
        menuBar_->setGeometry(0, 0, width(), bar);
    client_->setGeometry(0, bar, width(), qMax(0, height() - bar));
}

bool FormWindow::frameKnown() const {
    return (windowFlags() & Qt::FramelessWindowHint) || !knownFrameMargins(*this).isNull();
}

bool FormWindow::frameNoted() const {
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QMargins noted(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
    return noted == knownFrameMargins(*this);
}

void FormWindow::keepOnScreen() {
    // Placed again once framed, even after the wait: a window cannot be
    // dragged before it has a frame, and one never framed is never pulled
    // back. Qt's own account of the frame, which the place is read from, may
    // lag the window system's; it is placed again when that has caught up.
    awaited_.setKeepOnScreenOnceFramed(isVisible() && !(frameKnown() && frameNoted()));
    if (awaited_.keepsOnScreenOnceFramed())
        watchForFrame();
    if (keepFrameOnScreen(*this, expectedFrameMargins(*this)))
        layoutClient();
}

QPoint FormWindow::framePosition() const { return awaited_.askedPlace().value_or(pos()); }

void FormWindow::moveFrame(const QPoint& topLeft) {
    // Before its native window exists, a widget's position is its frame's.
    // After, Qt takes a point for the client area's, less the frame it noted,
    // and has the window system keep the client there (static gravity): one
    // not yet framed goes there once its frame is known.
    if (!testAttribute(Qt::WA_WState_Created)) {
        awaited_.forget();
        move(topLeft);
        return;
    }
    if (!frameKnown()) {
        awaited_.ask(topLeft);
        watchForFrame();
        return;
    }
    awaited_.forgetPlace();
    putFrameAt(topLeft);
}

void FormWindow::putFrameAt(const QPoint& topLeft) {
    if (!isVisible()) {
        move(topLeft);
        return;
    }
    // A shown window's client area goes inside the frame the window system
    // told. Qt would add the frame it noted at the window's last move or
    // resize, which may lag that one: its part is taken back.
    const QMargins margins = knownFrameMargins(*this);
    const QPoint client = topLeft + QPoint(margins.left(), margins.top());
    move(client - (geometry().topLeft() - pos()));
}

QRect FormWindow::normalFrameGeometry() const {
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return {framePosition(), frameGeometry().size()};
    if (normalFrame_.isValid())
        return normalFrame_;
    // Never shown in the normal state: its normal client bounds in the frame
    // it will likely have.
    const QRect client = normalGeometry();
    const QMargins margins = expectedFrameMargins(*this);
    return {client.topLeft() - QPoint(margins.left(), margins.top()), client.size().grownBy(margins)};
}

void FormWindow::keepInFrontOf(FormWindow& owner) {
    if (windowType() == Qt::Window) {
        // Changing the flags hides a shown window; it is shown again as it was.
        const bool shown = isVisible();
        setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        // The native window made anew takes a place asked for as its frame's.
        if (!testAttribute(Qt::WA_WState_Created))
            if (const auto asked = awaited_.takeAskedPlace())
                move(*asked);
        if (shown)
            show();
    }
    winId();
    owner.winId();
    windowHandle()->setTransientParent(owner.windowHandle());
}

QMargins FormWindow::normalFrameMargins() const {
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (!normal && normalFrame_.isValid())
        return normalMargins_;
    return expectedFrameMargins(*this);
}

void FormWindow::noteNormalFrame() {
    if (isVisible() && frameKnown() && frameNoted() &&
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        normalFrame_ = QRect(framePosition(), frameGeometry().size());
        normalMargins_ = knownFrameMargins(*this);
    }
}

void FormWindow::watchForFrame() {
    // A hidden window is framed when shown; the watch starts then.
    if (!isVisible())
        return;
    frameWatchTicksLeft_ = awaited_.gaveUp() ? LateFrameWatchTicks : FrameWatchTicks;
    frameWatch_.start(awaited_.gaveUp() ? LateFrameWatchInterval : FrameWatchInterval);
}

void FormWindow::frameWatchTick() {
    placeAgainIfFramed();
    if (!awaited_.awaiting()) {
        frameWatch_.stop();
        return;
    }
    if (--frameWatchTicksLeft_ > 0)
        return;
    if (awaited_.gaveUp()) {
        frameWatch_.stop();
        return;
    }
    // No frame yet: a window system that does not frame it puts the client
    // where its frame would be. A frame that comes later is still taken.
    if (const auto place = awaited_.giveUp())
        putFrameAt(*place);
    frameWatchTicksLeft_ = LateFrameWatchTicks;
    frameWatch_.start(LateFrameWatchInterval);
    noteNormalFrame();
}

void FormWindow::placeAgainIfFramed() {
    if (!awaited_.awaiting() || !frameKnown())
        return;
    if (const auto place = awaited_.placeOnceFramed())
        putFrameAt(*place);
    if (awaited_.keepsOnScreenOnceFramed() && frameNoted())
        keepOnScreen();
    if (!awaited_.awaiting())
        frameWatch_.stop();
    noteNormalFrame();
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The window decides through QueryUnload and Unload; the widget never
    // closes by itself.
    event->ignore();
    form_.windowClosedByUser();
}

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        form_.windowStateChangedBySystem();
    else if (event->type() == QEvent::ActivationChange)
        form_.windowActivationChanged(isActiveWindow());
}

void FormWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placeAgainIfFramed();
    noteNormalFrame();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutClient();
    form_.windowResized();
    placeAgainIfFramed();
    noteNormalFrame();
}

void FormWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A place asked for stays asked for; it is taken when next shown.
    awaited_.setKeepOnScreenOnceFramed(false);
    frameWatch_.stop();
    if (!event->spontaneous())
        form_.windowHidden();
}

void FormWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (awaited_.awaiting())
        watchForFrame();
    if (!event->spontaneous())
        form_.windowShown();
}

} // namespace forms
