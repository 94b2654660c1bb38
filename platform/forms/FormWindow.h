#pragma once

#include "ScreenPlacement.h"

#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace forms {

class Form;

// The top-level widget of a window: an optional menu bar over the client area
// in which the controls live. It hands the window system's events to its Form.
class FormWindow : public QWidget {
public:
    explicit FormWindow(Form& form);

    QWidget* client() const { return client_; }
    QMenuBar* menuBar();
    bool hasMenuBar() const { return menuBar_ != nullptr; }
    void setMenuBarShown(bool shown);
    bool menuBarShown() const { return menuBarShown_; }
    int menuBarHeight() const;
    void layoutClient();
    // Brings the frame within the available area of the window's screen,
    // smaller where it must be. Until the window system tells the frame of a
    // window just shown, the frame of another window stands in, and the window
    // is placed again as soon as its own frame is known, even a late one.
    void keepOnScreen();
    // Where the frame's top-left corner is, or goes once the window system
    // has framed the window.
    QPoint framePosition() const;
    // Puts the frame's top-left corner at `topLeft`. A window whose native
    // window exists but is not yet framed goes there once its frame is known:
    // moved before, it would be the client area that is put there (the frame
    // then above and left of it, its title bar off a screen's top). Should the
    // wait for the frame end first, the client area goes there, and the frame
    // does once it comes.
    void moveFrame(const QPoint& topLeft);
    // The frame's place and size in the normal state, also while minimised
    // or maximised: the bounds the window returns to.
    QRect normalFrameGeometry() const;
    // The frame round the window in the normal state (a maximised window's
    // may differ).
    QMargins normalFrameMargins() const;
    // Keeps this window in front of `owner`. Window systems keep only a
    // dialog in front of the window it belongs to (X11 marks no other
    // window so): the window becomes one, with its title bar's buttons.
    void keepInFrontOf(FormWindow& owner);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Form& form_;
    QWidget* client_;
    QPointer<QMenuBar> menuBar_;
    bool menuBarShown_ = false;
    AwaitedFrame awaited_;
    QRect normalFrame_;
    QMargins normalMargins_;
    // Looks for the frame while a placement waits for it: the window system
    // may frame a window without moving or resizing it. The wait is counted
    // in its ticks, not by the clock, so a program busy past it (a slow
    // start) has still run its event loop, and seen the frame, before giving
    // up; after that it looks more seldom.
    QTimer frameWatch_;
    int frameWatchTicksLeft_ = 0;

    // The window system has told the frame.
    bool frameKnown() const;
    // Qt's own account of the frame (frameGeometry, pos) is the one told.
    bool frameNoted() const;
    void watchForFrame();
    void frameWatchTick();
    void placeAgainIfFramed();
    // Puts the frame's top-left corner at `topLeft` now, in the frame the
    // window system told (none yet: the client area goes there).
    void putFrameAt(const QPoint& topLeft);
    void noteNormalFrame();
};

} // namespace forms
