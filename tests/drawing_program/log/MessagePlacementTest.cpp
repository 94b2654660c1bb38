/*
 * Checks frameBeside, which places a window of a given size in a screen area near another window's
 * rectangle. The cases show the order of preference: right, then left, then below, then above. The
 * result is kept inside the area and its height is capped at the area's height. When every place
 * overlaps, the one covering the least of the other window is taken.
 */
#include "messages/frmMessage.h"

#include <gtest/gtest.h>

namespace {

// A 1024x768 screen with a 24-pixel panel at the top.
const QRect Area(0, 24, 1024, 744);

TEST(MessageWindowPlace, BesideTheOtherWindowWhereItFitsElseCoveringTheLeast)
{
    // With Area itself as the other window, every place covers it equally. The expected result for
    // that tie is the right edge, x = 1024 − 200 = 824, at the area's top, y = 24.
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
        {"over a maximised window, at the right of the screen", Area, {200, 300}, {824, 24, 200, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vantrope::frameBeside(c.size, c.other, Area), c.expected) << c.name;
}

} // namespace
