/*
 * Keeps top-level windows' frames on the screens and plans where new frames go. placedWithin
 * clamps a rectangle along each axis, areaFor picks the screen area a frame belongs to from
 * availableScreenAreas, and frame margins come from the native window, another shown window or a
 * fixed guess; keepFrameOnScreen and frameBesideOnScreen combine these. AwaitedFrame is a small
 * state holder with no Qt calls: ask records a place, giveUp or placeOnceFramed hands it out
 * depending on which event comes first, and forget clears everything.
 */
#include "ScreenPlacement.h"

#include "FormWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace forms {

namespace {

// Where `start` goes along one axis so that [start, start + length) lies in
// [low, high); a length larger than the span starts at its low end.
int placedAlong(int start, int length, int low, int high) {
    // Taking min first and max last lets low win when the length exceeds the span: start 50,
    // length 300 and span [0, 200) give min(50, -100) = -100, then max(0, -100) = 0.
    return std::max(low, std::min(start, high - length));
}

// The area in common is computed in 64 bits, so multiplying two int sides cannot overflow;
// disjoint rectangles give 0.
std::int64_t overlapArea(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : std::int64_t(common.width()) * common.height();
}

// Squared distance between two rectangles (0 when they touch or overlap).
std::int64_t gapSquared(const QRect& a, const QRect& b) {
    // The gap per axis is measured between the inclusive edges that QRect's right() and bottom()
    // return; overlapping spans give 0.
    const auto gap = [](int lowA, int highA, int lowB, int highB) -> std::int64_t {
        if (highA < lowB)
            return std::int64_t(lowB) - highA;
        if (highB < lowA)
            return std::int64_t(lowA) - highB;
        return 0;
    };
    const std::int64_t dx = gap(a.left(), a.right(), b.left(), b.right());
    const std::int64_t dy = gap(a.top(), a.bottom(), b.top(), b.bottom());
    // Squared distances compare the same way as distances without a square root, and areaFor only
    // compares them.
    return dx * dx + dy * dy;
}

} // namespace

// An empty area (no screen) leaves the frame as it is. The size is first cut to the area and then
// raised to the minimum, so the minimum wins: a 900-high minimum in a 768-high area stays 900
// high, and placedAlong then puts its top at the area's top.
QRect placedWithin(const QRect& frame, const QRect& area, const QSize& minimum) {
    if (area.isEmpty())
        return frame;
    const int width = std::max(std::min(frame.width(), area.width()), minimum.width());
    const int height = std::max(std::min(frame.height(), area.height()), minimum.height());
    // area.left() + area.width() is the exclusive end, one past right().
    const int left = placedAlong(frame.left(), width, area.left(), area.left() + area.width());
    const int top = placedAlong(frame.top(), height, area.top(), area.top() + area.height());
    return {left, top, width, height};
}

QRect areaFor(const QRect& frame, const QList<QRect>& areas) {
    if (areas.isEmpty())
        return {};
    // An empty frame still has a place: its top-left corner.
    const QRect probe = frame.isEmpty() ? QRect(frame.topLeft(), QSize(1, 1)) : frame;
    // Two passes: the first keeps the area with the largest overlap, using strict > so that the
    // earlier area (the primary screen's) keeps ties.
    const QRect* best = &areas.front();
    std::int64_t bestOverlap = overlapArea(probe, *best);
    for (const QRect& area : areas) {
        const std::int64_t overlap = overlapArea(probe, area);
        if (overlap > bestOverlap) {
            best = &area;
            bestOverlap = overlap;
        }
    }
    // When nothing overlaps, best still points at the first area, so the gap pass starts from it
    // and again keeps the earliest area on ties.
    if (bestOverlap > 0)
        return *best;
    std::int64_t bestGap = gapSquared(probe, *best);
    for (const QRect& area : areas) {
        const std::int64_t gap = gapSquared(probe, area);
        if (gap < bestGap) {
            best = &area;
            bestGap = gap;
        }
    }
    return *best;
}

QList<QRect> availableScreenAreas() {
    QList<QRect> areas;
    // The primary screen is added first and skipped in the loop, so areaFor's tie-breaking favours
    // it; with no primary screen the list follows screens() order and may be empty.
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr)
        areas.push_back(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            areas.push_back(screen->availableGeometry());
    return areas;
}

// The native frame is read only when the widget is shown and has a platform window; otherwise the
// difference between frameGeometry and geometry is used, which gives null margins when the two are
// equal.
QMargins knownFrameMargins(const QWidget& window) {
    if (const QWindow* native = window.windowHandle();
        window.isVisible() && native != nullptr && native->handle() != nullptr)
        return native->frameMargins();
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

QMargins likelyFrameMargins() {
    // Hidden, frameless, popup and tooltip windows are skipped; the first non-null margins found
    // are returned.
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || (window->flags() & Qt::FramelessWindowHint) || window->type() == Qt::Popup ||
            window->type() == Qt::ToolTip)
            continue;
        const QMargins margins = window->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    return {};
}

QMargins expectedFrameMargins(const QWidget& window) {
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QMargins own = knownFrameMargins(window);
    return own.isNull() ? likelyFrameMargins() : own;
}

bool keepFrameOnScreen(QWidget& window, const QMargins& margins) {
    // A maximised or minimised window is placed by the window system.
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return false;
    // A FormWindow reports and sets its position through framePosition and moveFrame; any other
    // widget goes through pos and move.
    auto* form = dynamic_cast<FormWindow*>(&window);
    const QPoint topLeft = form != nullptr ? form->framePosition() : window.pos();
    const QRect frame(topLeft, window.size().grownBy(margins));
    const QRect area = areaFor(frame, availableScreenAreas());
    const QRect placed = placedWithin(frame, area, window.minimumSize().grownBy(margins));
    if (placed == frame)
        return false;
    // A window's position is that of its frame; its size is that within it.
    if (placed.size() != frame.size())
        window.resize(placed.size().shrunkBy(margins));
    if (placed.topLeft() != frame.topLeft()) {
        if (form != nullptr)
            form->moveFrame(placed.topLeft());
        else
            window.move(placed.topLeft());
    }
    return true;
}

// A new ask drops any guess left by an earlier give-up and clears gaveUp_, starting a fresh wait;
// keepOnScreen_ is left as it was.
void AwaitedFrame::ask(const QPoint& frameTopLeft) {
    asked_ = frameTopLeft;
    guessedFrame_.reset();
    gaveUp_ = false;
}

std::optional<QPoint> AwaitedFrame::takeAskedPlace() {
    const std::optional<QPoint> asked = asked_;
    asked_.reset();
    return asked;
}

std::optional<QPoint> AwaitedFrame::giveUp() {
    gaveUp_ = true;
    // The asked place is copied into guessedFrame_ before it is taken, so awaiting() stays true
    // and a later placeOnceFramed still returns it.
    if (asked_)
        guessedFrame_ = asked_;
    return takeAskedPlace();
}

std::optional<QPoint> AwaitedFrame::placeOnceFramed() {
    // A place still asked wins over the guessed one; forgetPlace clears both, so a second call
    // returns nothing.
    const std::optional<QPoint> frame = asked_ ? asked_ : guessedFrame_;
    forgetPlace();
    return frame;
}

void AwaitedFrame::setKeepOnScreenOnceFramed(bool keep) {
    keepOnScreen_ = keep;
    // gaveUp_ survives only while something is still awaited, so clearing the last awaited thing
    // clears it too.
    gaveUp_ = gaveUp_ && awaiting();
}

void AwaitedFrame::forgetPlace() {
    asked_.reset();
    guessedFrame_.reset();
    gaveUp_ = gaveUp_ && awaiting();
}

void AwaitedFrame::forget() {
    asked_.reset();
    guessedFrame_.reset();
    keepOnScreen_ = false;
    gaveUp_ = false;
}

QMargins plannedFrameMargins(const QWidget& window)
{
    const QMargins margins = expectedFrameMargins(window);
    // The fixed margins are used only when no frame is known for this window or any shown window
    // and the window is not frameless; a frameless window gets its null margins.
    if (!margins.isNull() || (window.windowFlags() & Qt::FramelessWindowHint))
        return margins;
    return {6, 32, 6, 6};
}

QRect frameBeside(const QSize& size, const QRect& other, const QRect& area)
{
    // Candidates run right, left, below, above, aligned to other's top or left edge, then clamped
    // into area, which may push one back over other. Example: other spanning x 800..1199 in an
    // area 1280 wide, size 400 wide: the right candidate at 1200 is clamped to 880, covering 320
    // columns, so the left candidate at 400 is tried and wins with none.
    const QRect places[] = {
        {QPoint(other.right() + 1, other.top()), size},
        {QPoint(other.left() - size.width(), other.top()), size},
        {QPoint(other.left(), other.bottom() + 1), size},
        {QPoint(other.left(), other.top() - size.height()), size},
    };
    QRect best;
    std::int64_t leastCovered = std::numeric_limits<std::int64_t>::max();
    for (const QRect& place : places) {
        const QRect placed = placedWithin(place, area);
        const QRect common = placed.intersected(other);
        const std::int64_t covered = common.isEmpty() ? 0 : std::int64_t(common.width()) * common.height();
        if (covered < leastCovered) {
            best = placed;
            leastCovered = covered;
        }
        if (covered == 0)
            break;
    }
    return best;
}

std::optional<QRect> frameBesideOnScreen(const QWidget& window, const QRect& other)
{
    // The screen is chosen by other's frame, not the window's, so the new frame lands on the
    // screen showing other; no screens give an empty area and nullopt.
    const QRect area = areaFor(other, availableScreenAreas());
    if (area.isEmpty())
        return std::nullopt;
    return frameBeside(window.size().grownBy(plannedFrameMargins(window)), other, area);
}

} // namespace forms
