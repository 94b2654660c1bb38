#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/ScreenPlacement.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace forms;

std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// A 1024x768 screen with a 27-pixel panel along its top.
const QRect Panelled(0, 27, 1024, 741);

TEST(PlacedWithin, MovesTheLeastAndShrinksOnlyWhatDoesNotFit) {
    const struct {
        QRect frame, area;
        QSize minimum;
        QRect placed;
    } cases[] = {
        {{100, 100, 400, 300}, Panelled, {}, {100, 100, 400, 300}},
        {{50, -20, 400, 300}, Panelled, {}, {50, 27, 400, 300}},      // title bar above the top
        {{50, 10, 400, 300}, Panelled, {}, {50, 27, 400, 300}},       // title bar under the panel
        {{900, 700, 400, 300}, Panelled, {}, {624, 468, 400, 300}},   // off the right and the bottom
        {{100, 50, 724, 844}, Panelled, {}, {100, 27, 724, 741}},     // taller than the screen
        {{-10, 0, 1100, 900}, Panelled, {}, {0, 27, 1024, 741}},      // larger every way
        {{1900, 100, 400, 300}, {1024, 0, 800, 600}, {}, {1424, 100, 400, 300}}, // a second monitor
        // A minimum wider than the screen keeps the title bar's left end on it.
        {{500, 500, 300, 300}, Panelled, {1200, 100}, {0, 468, 1200, 300}},
        {{500, 500, 300, 300}, QRect(), {}, {500, 500, 300, 300}},    // no screen: left as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(placedWithin(c.frame, c.area, c.minimum)), text(c.placed)) << text(c.frame);
}

// Every size up to past the screen, at places on, across and off each edge.
TEST(PlacedWithin, EverySizeAndPlaceEndsWhollyWithinTheArea) {
    for (int width = 1; width <= Panelled.width() + 60; ++width) {
        const int height = width * 3 / 4 + 1;
        for (int start = -1300; start <= 1300; start += 37) {
            const QRect frame(start, start / 2, width, height);
            const QRect placed = placedWithin(frame, Panelled);
            ASSERT_TRUE(Panelled.contains(placed)) << text(frame) << " -> " << text(placed);
            ASSERT_EQ(placed.width(), std::min(width, Panelled.width())) << text(frame);
            ASSERT_EQ(placed.height(), std::min(height, Panelled.height())) << text(frame);
            if (Panelled.contains(frame)) {
                ASSERT_EQ(placed, frame);
            }
            // Moved no further than onto the nearer edge.
            if (frame.left() >= Panelled.left() && frame.right() <= Panelled.right()) {
                ASSERT_EQ(placed.left(), frame.left()) << text(frame);
            } else if (frame.left() < Panelled.left()) {
                ASSERT_EQ(placed.left(), Panelled.left()) << text(frame);
            } else {
                ASSERT_EQ(placed.right(), Panelled.right()) << text(frame);
            }
        }
    }
}

TEST(AreaFor, TheScreenAFrameIsMostlyOnOrTheNearestOne) {
    const QRect primary(0, 0, 1024, 768);
    const QRect second(1024, 0, 800, 600);
    const QList<QRect> areas{primary, second};
    const struct {
        QRect frame;
        QRect area;
    } cases[] = {
        {{100, 100, 400, 300}, primary},
        {{1200, 100, 400, 300}, second},
        {{900, 100, 400, 300}, second},     // across both, more on the second
        {{3000, 100, 400, 300}, second},    // a monitor right of both has gone
        {{-3000, 100, 400, 300}, primary},  // one left of both has gone
        {{100, 2000, 400, 300}, primary},
        {{1500, 50, 0, 0}, second},         // no size: its corner counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(areaFor(c.frame, areas)), text(c.area)) << text(c.frame);
    EXPECT_TRUE(areaFor({0, 0, 10, 10}, {}).isNull());
}

// The events round a window's frame, in the orders a real window manager
// gives them: the program may see the frame before its wait ends, or only
// after it (a slow start, a busy event loop). A place put in effect with no
// frame known puts the client area there (the frame then above and left of
// it); with the frame known, the frame.
TEST(AwaitedFrame, TheFrameEndsWhereAskedWhicheverComesFirst) {
    enum class Event { Ask, AskElsewhere, GiveUp, Framed, PlacedOtherwise };
    const QMargins frame(1, 20, 1, 5); // a title bar 20 pixels high
    const QPoint asked(7, 7), elsewhere(100, 50);
    const struct {
        const char* why;
        std::vector<Event> events;
        bool framed;
        QPoint frameAt; // or the client area's, never framed
    } cases[] = {
        {"framed in time", {Event::Ask, Event::Framed}, true, asked},
        {"the wait ends first, then the frame comes", {Event::Ask, Event::GiveUp, Event::Framed}, true, asked},
        {"asked again after the wait ended", {Event::Ask, Event::GiveUp, Event::AskElsewhere, Event::Framed}, true,
         elsewhere},
        {"never framed", {Event::Ask, Event::GiveUp}, false, asked},
        {"placed by code meanwhile, not put back", {Event::Ask, Event::GiveUp, Event::PlacedOtherwise, Event::Framed},
         true, elsewhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        AwaitedFrame awaited;
        QPoint client(0, 0);
        bool framed = false;
        for (const Event event : c.events) {
            switch (event) {
            case Event::Ask: awaited.ask(asked); break;
            case Event::AskElsewhere: awaited.ask(elsewhere); break;
            case Event::GiveUp:
                EXPECT_TRUE(awaited.awaiting());
                if (const auto at = awaited.giveUp())
                    client = *at;
                break;
            case Event::Framed:
                framed = true;
                if (const auto at = awaited.placeOnceFramed())
                    client = *at + QPoint(frame.left(), frame.top());
                break;
            case Event::PlacedOtherwise:
                awaited.forgetPlace();
                client = elsewhere + QPoint(frame.left(), frame.top());
                break;
            }
        }
        // The run-log window's frame on a 1024x768 screen.
        const QRect placed(framed ? client - QPoint(frame.left(), frame.top()) : client, QSize(330, 351));
        EXPECT_EQ(text(placed), text(QRect(c.frameAt, placed.size())));
        EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(placed)) << text(placed);
        EXPECT_EQ(awaited.awaiting(), !framed) << "the frame is still looked for only while it is unknown";
    }
}

// A window to be brought on the screen once framed, with no place asked,
// still is when its frame comes after the wait; once that is dropped, a later
// wait is a whole one.
TEST(AwaitedFrame, BringingTheFrameOnTheScreenWaitsForItHoweverLate) {
    AwaitedFrame awaited;
    awaited.setKeepOnScreenOnceFramed(true);
    EXPECT_EQ(awaited.giveUp(), std::nullopt) << "nothing asked, nothing moved";
    EXPECT_TRUE(awaited.gaveUp());
    EXPECT_EQ(awaited.placeOnceFramed(), std::nullopt);
    EXPECT_TRUE(awaited.keepsOnScreenOnceFramed());
    EXPECT_TRUE(awaited.awaiting());
    awaited.setKeepOnScreenOnceFramed(false);
    EXPECT_FALSE(awaited.awaiting());
    EXPECT_FALSE(awaited.gaveUp()) << "a later wait is a whole one";
}

struct Windows {
    Forms forms;
    Windows() {
        for (const char* name : {"frmMain", "frmNotes", "frmOther"})
            forms.define(QString::fromLatin1(name), [](Form&) {});
    }
    ~Windows() {
        forms.unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Form& operator[](const char* name) { return forms[QString::fromLatin1(name)]; }
};

QRect screenArea() { return availableScreenAreas().front(); }

double twips(int pixels) { return pixels * 15.0; }

void expectFrameOnScreen(Form& form) {
    QCoreApplication::processEvents();
    const QRect frame = form.window()->frameGeometry();
    EXPECT_TRUE(screenArea().contains(frame)) << text(frame) << " on " << text(screenArea());
    EXPECT_GT(form.frameExtra().height(), 0) << "shown with its frame";
}

// Places stored on a larger screen or another monitor layout, set before the
// window is first shown.
TEST(FormsOnScreen, AWindowPlacedOffTheScreenOpensWithItsWholeFrameOnIt) {
    const QRect area = screenArea();
    const struct {
        const char* why;
        QRect place;
    } cases[] = {
        {"title bar above the top", {40, area.top() - 200, 300, 200}},
        {"off the right and bottom", {area.right() - 50, area.bottom() - 40, 300, 200}},
        {"on a monitor that has gone", {area.right() + 2000, 300, 300, 200}},
        {"taller than the screen", {20, 20, 300, area.height() + 100}},
        {"larger every way", {-100, -100, area.width() + 300, area.height() + 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Windows windows;
        Form& form = windows["frmOther"];
        form.move(twips(c.place.x()), twips(c.place.y()), twips(c.place.width()), twips(c.place.height()));
        form.show();
        expectFrameOnScreen(form);
        // What fits is kept.
        if (c.place.width() < area.width() - 10) {
            EXPECT_EQ(form.window()->geometry().width(), c.place.width());
        }
    }
}

// A window shown first and then placed by code, as the program does when it
// opens one window where another stands.
TEST(FormsOnScreen, ShownWindowsMovedByCodeStayOnTheScreen) {
    const QRect area = screenArea();
    Windows windows;
    Form& form = windows["frmOther"];
    form.move(0, 0, 4500, 3000);
    form.show();
    form.setTop(twips(area.top() - 400));
    form.setLeft(twips(area.left() - 400));
    expectFrameOnScreen(form);
    form.move(twips(area.right() + 100), twips(area.bottom() + 100));
    expectFrameOnScreen(form);
    form.setHeight(twips(area.height() * 2));
    expectFrameOnScreen(form);
}

// Heights in single pixels round the screen's: each opens wholly on it.
TEST(FormsOnScreen, EveryHeightRoundTheScreensOpensOnIt) {
    const QRect area = screenArea();
    Windows windows;
    Form& form = windows["frmOther"];
    for (int height = area.height() - 40; height <= area.height() + 40; ++height) {
        SCOPED_TRACE(height);
        form.move(twips(area.left() + 10), twips(area.top() + 10), 4500, twips(height));
        form.show();
        expectFrameOnScreen(form);
        form.hide();
    }
}

// The window system minimises or maximises a window (the user's title bar
// button); the program, drawing meanwhile, then sets it back to normal. The
// frame returns to where it was, as large as it was, however often.
TEST(FormsOnScreen, AWindowSetBackToNormalByCodeReturnsToItsFrameAfterTheWindowSystemChangedItsState) {
    Windows windows;
    Form& form = windows["frmOther"];
    form.move(twips(102), twips(90), twips(340), twips(425));
    form.show();
    QCoreApplication::processEvents();
    ASSERT_GT(form.frameExtra().height(), 0) << "shown with its frame";
    const QRect frame = form.window()->frameGeometry();
    ASSERT_EQ(frame.topLeft(), QPoint(102, 90));
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        SCOPED_TRACE(state == Qt::WindowMinimized ? "minimised" : "maximised");
        for (int round = 0; round < 3; ++round) {
            form.window()->setWindowState(state);
            QCoreApplication::processEvents();
            ASSERT_NE(form.windowState(), WindowState::Normal) << "the state the window system set is seen";
            if (state == Qt::WindowMinimized) {
                // What code reads meanwhile is the place it returns to.
                EXPECT_EQ(form.left(), twips(102));
                EXPECT_EQ(form.top(), twips(90));
                EXPECT_EQ(form.height(), twips(frame.height())) << "round " << round;
            }
            form.setWindowState(WindowState::Normal);
            QCoreApplication::processEvents();
            EXPECT_EQ(text(form.window()->frameGeometry()), text(frame)) << "round " << round;
        }
    }
}

// Raises seen on the windows, in order.
struct RaiseLog : QObject {
    std::vector<QString> raised;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange)
            raised.push_back(watched->objectName());
        return false;
    }
    void watch(Form& form) {
        form.window()->setObjectName(form.name());
        form.window()->installEventFilter(this);
    }
    // Raised last after the main window was raised last.
    bool inFrontOfMain(const char* name) const {
        const auto last = [this](const QString& window) {
            const auto at = std::find(raised.rbegin(), raised.rend(), window);
            return at == raised.rend() ? -1 : static_cast<int>(raised.rend() - at);
        };
        return last(QString::fromLatin1(name)) > last(QStringLiteral("frmMain")) && last(QStringLiteral("frmMain")) > 0;
    }
};

TEST(FormsInFront, AnOwnedWindowStaysInFrontOfItsOwnerShownAfterIt) {
    Windows windows;
    Form& notes = windows["frmNotes"];
    notes.keepInFrontOf(windows.forms.find(QStringLiteral("frmMain")));
    notes.show(); // before its owner is loaded, as at the start
    EXPECT_FALSE(windows.forms.isLoaded(QStringLiteral("frmMain"))) << "showing it loads no owner";

    Form& main = windows["frmMain"];
    RaiseLog log;
    log.watch(main);
    log.watch(notes);
    main.show();
    EXPECT_TRUE(log.inFrontOfMain("frmNotes"));

    // Shown again by any path, it is the main window's.
    notes.hide();
    notes.show();
    EXPECT_EQ(notes.window()->windowHandle()->transientParent(), main.window()->windowHandle());
    // Only a dialog is kept in front of its window by X11 window managers;
    // it keeps the buttons of a window.
    EXPECT_EQ(notes.window()->windowType(), Qt::Dialog);
    EXPECT_TRUE(notes.window()->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    EXPECT_TRUE(notes.window()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    log.raised.clear();
    main.show();
    EXPECT_TRUE(log.inFrontOfMain("frmNotes"));

    // An owner given to show is kept for later shows; a hidden window is not raised.
    Form& other = windows["frmOther"];
    other.show(Modality::Modeless, &main);
    other.hide();
    log.watch(other);
    log.raised.clear();
    main.show();
    EXPECT_FALSE(log.inFrontOfMain("frmOther"));
    other.show();
    main.show();
    EXPECT_TRUE(log.inFrontOfMain("frmOther"));
    EXPECT_EQ(other.window()->windowHandle()->transientParent(), main.window()->windowHandle());
}

// A 1024x768 screen with a 24-pixel panel at the top; places worked by hand.
TEST(FrameBeside, BesideTheOtherWindowWhereItFitsElseCoveringTheLeast)
{
    const QRect area(0, 24, 1024, 744);
    const struct {
        const char* name;
        QRect other;
        QSize size;
        QRect expected;
    } cases[] = {
        {"to the right", {100, 100, 300, 400}, {200, 300}, {400, 100, 200, 300}},
        {"to the right, touching the screen's edge", {100, 100, 724, 400}, {200, 300}, {824, 100, 200, 300}},
        {"to the left, with no room on the right", {700, 100, 300, 400}, {200, 300}, {500, 100, 200, 300}},
        {"below, with no room beside", {50, 100, 900, 300}, {200, 300}, {50, 400, 200, 300}},
        {"above, with no room beside or below", {50, 430, 900, 300}, {200, 300}, {50, 130, 200, 300}},
        {"brought down below the panel", {100, 0, 300, 400}, {200, 300}, {400, 24, 200, 300}},
        {"no taller than the screen's area", {100, 30, 300, 400}, {200, 900}, {400, 24, 200, 744}},
        // Nowhere free: below covers a strip of 156 rows, beside or above a
        // whole square of 300.
        {"covering the least", {0, 24, 1000, 600}, {300, 300}, {0, 468, 300, 300}},
        {"over a maximised window, at the right of the screen", area, {200, 300}, {824, 24, 200, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forms::frameBeside(c.size, c.other, area), c.expected) << c.name;
}

} // namespace
