#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace forms {

// A window's frame rectangle (title bar and borders included) brought within
// an area: no larger than the area, nor smaller than `minimum`, and moved the
// least distance. A frame that cannot fit (its minimum exceeds the area) keeps
// its top-left corner in the area, so its title bar can still be reached.
QRect placedWithin(const QRect& frame, const QRect& area, const QSize& minimum = {});

// Of `areas`, the one a frame belongs to: the one it overlaps most, or, when
// it overlaps none (stored on a monitor that has gone), the nearest one; the
// first (the primary screen's) breaks ties. Null when there are no areas.
QRect areaFor(const QRect& frame, const QList<QRect>& areas);

// The available areas of the screens, the primary screen's first.
QList<QRect> availableScreenAreas();

// The frame the window system puts round a top-level widget, once known
// (null while it is hidden for the first time or not yet framed). A shown
// window's is read from its native window: the widget's own copy is taken at
// its last move or resize, and stays empty when the frame became known after.
QMargins knownFrameMargins(const QWidget& window);

// What the window system's frame will likely be: the frame of a shown window
// of the program that has one, or none.
QMargins likelyFrameMargins();

// The frame to plan a window's place with: its own once known, else that of
// a shown window (likelyFrameMargins); none for a frameless window.
QMargins expectedFrameMargins(const QWidget& window);

// What to plan a window's frame with: expectedFrameMargins, or, before any
// window of the program has been framed, a title bar and thin borders rather
// larger than most window systems put, so that windows planned apart do not
// touch. None for a frameless window.
QMargins plannedFrameMargins(const QWidget& window);

// A frame of `size` beside `other`, within `area`: right of it, else left,
// below or above, the first that covers none of it, or of these the one that
// covers least.
QRect frameBeside(const QSize& size, const QRect& other, const QRect& area);

// Where `window`'s frame goes beside the frame `other`, on the screen that
// shows `other` (frameBeside with the window's planned frame); none when no
// screen shows it.
std::optional<QRect> frameBesideOnScreen(const QWidget& window, const QRect& other);

// Moves and sizes a top-level widget (shown or not) so that its frame lies
// within the available area of its screen. `margins` stands in for the frame
// while the window system has not told it. True when the widget was changed.
bool keepFrameOnScreen(QWidget& window, const QMargins& margins);

// A window's place asked for, or its frame to be brought on the screen,
// while the window system has not yet framed it; followed through events that
// may come in either order: the frame becoming known, or the wait for it
// ending first. Points are screen coordinates.
class AwaitedFrame {
public:
    // The frame goes to `frameTopLeft` once known.
    void ask(const QPoint& frameTopLeft);
    std::optional<QPoint> askedPlace() const { return asked_; }
    // Takes the asked place away, for a caller that puts it in effect itself.
    std::optional<QPoint> takeAskedPlace();
    // The frame, once known, is to be brought within the screen.
    void setKeepOnScreenOnceFramed(bool keep);
    bool keepsOnScreenOnceFramed() const { return keepOnScreen_; }
    // Something still waits for the frame.
    bool awaiting() const { return asked_ || guessedFrame_ || keepOnScreen_; }
    // Whether the wait ended with no frame, the frame still taken if it comes.
    bool gaveUp() const { return gaveUp_; }
    // The wait for the frame ended first: the place asked, if any, to be put
    // in effect now. A window system that never frames puts the client area
    // there. Should the frame come after all, the place is put in effect
    // again, as if the frame were known in time (a window cannot be dragged
    // before it has a frame).
    std::optional<QPoint> giveUp();
    // The frame became known: the place for it, if any, to be put in effect
    // now. Bringing the frame on the screen still waits for the caller.
    std::optional<QPoint> placeOnceFramed();
    // The place is put in effect otherwise (the frame being known).
    void forgetPlace();
    // Nothing is awaited any more.
    void forget();

private:
    std::optional<QPoint> asked_;
    // The place asked when the wait ended, put in effect with no frame known.
    std::optional<QPoint> guessedFrame_;
    bool keepOnScreen_ = false;
    bool gaveUp_ = false;
};

} // namespace forms
