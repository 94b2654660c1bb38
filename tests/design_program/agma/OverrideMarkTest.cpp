/*
 * Checks how a box's change tag decides whether the text left in it gets an asterisk marking it as
 * overridden. changeTag names the tag a change to the box records, passesTagTest compares the last
 * recorded change with that tag, and markedOnLeaving adds the mark when the test passes and the
 * user typed, but not to text already marked.
 */
#include "agma/OverrideMark.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cindrel::agma {
namespace {

TEST(OverrideMark, ChangeTags) {
    struct Case {
        const char* box;
        int index;
        std::optional<std::string> tag;
        bool whileQuiet;
    };
    // Per-member boxes (Yn, Zn, SAC, SAT) append the index to their tag while txtKb and txtCh
    // ignore it; txtKV records as txtKv, and txtKs and txtKt record no tag.
    const Case cases[] = {
        {"txtKb", 1, "txtKb", false},   {"txtKm", -1, "txtKm", true},   {"txtKV", -1, "txtKv", false},
        {"txtCh", 0, "txtCh", false},   {"txtKo", -1, "txtKo", false},  {"txtKr", -1, "txtKr", false},
        {"txtYn", 1, "txtYn1", true},   {"txtZn", 0, "txtZn0", true},   {"txtSAC", 1, "txtSAC1", true},
        {"txtSAT", 0, "txtSAT0", true}, {"txtCf", -1, "txtCf", false},  {"txtKs", -1, std::nullopt, false},
        {"txtKt", -1, std::nullopt, false}, {"txtCP", -1, "txtCP", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(changeTag(c.box, c.index), c.tag) << c.box;
        EXPECT_EQ(tagsWhileQuiet(c.box), c.whileQuiet) << c.box;
    }
}

TEST(OverrideMark, TagTests) {
    struct Case {
        const char* box;
        int index;
        const char* lastChange;
        bool passes;
    };
    // A box passes just when lastChange equals its tag exactly, so the other member's index,
    // another box's name or an empty string fails, and a box with no tag never passes.
    const Case cases[] = {
        {"txtKb", 0, "txtKb", true},   {"txtKb", 1, "txtKb", true}, // no member in the tag: both pass
        {"txtKb", 0, "KbCalcs", false}, {"txtKm", -1, "txtKm", true}, {"txtKm", -1, "txtKmSpan", false},
        {"txtKV", -1, "txtKv", true},  {"txtKV", -1, "txtKV", false}, // compared exactly, case included
        {"txtCh", 1, "txtCh", true},   {"txtKo", -1, "optKo", false}, {"txtKr", -1, "txtKr", true},
        {"txtYn", 0, "txtYn0", true},  {"txtYn", 0, "txtYn1", false}, {"txtZn", 1, "txtZn1", true},
        {"txtZn", 0, "txtZn1", false}, {"txtZn", 0, "subZn", false},  {"txtSAC", 0, "txtSAC0", true},
        {"txtSAC", 1, "txtSAC0", false}, {"txtSAT", 1, "txtSAT1", true}, {"txtSAT", 0, "txtSAC0", false},
        {"txtCf", -1, "txtCf", true},  {"txtKs", -1, "", false},     {"txtKt", -1, "txtKt", false},
        {"txtCP", -1, "txtCP", true},  {"txtCP", -1, "txtYoungs0", false}, // Cp worked from a modulus
    };
    for (const Case& c : cases)
        EXPECT_EQ(passesTagTest(c.box, c.index, c.lastChange), c.passes) << c.box << c.index << " " << c.lastChange;
}

TEST(OverrideMark, MarkOnLeaving) {
    EXPECT_EQ(markedOnLeaving("txtKm", -1, "1.25", "txtKm", true), "1.25*");
    // A click without typing never freezes a calculated value.
    EXPECT_EQ(markedOnLeaving("txtKm", -1, "1.371", "txtKm", false), std::nullopt);
    // No second mark.
    EXPECT_EQ(markedOnLeaving("txtKm", -1, "1.25*", "txtKm", true), std::nullopt);
    // The last change was the gear's Zn (index 1), so the pinion's box fails the tag test and
    // stays unmarked.
    EXPECT_EQ(markedOnLeaving("txtZn", 0, "0.9", "txtZn1", true), std::nullopt);
    EXPECT_EQ(markedOnLeaving("txtKs", -1, "1.1", "txtKs", true), std::nullopt);
    // An empty box still takes the mark, leaving a lone asterisk, unlike the Cp case below.
    EXPECT_EQ(markedOnLeaving("txtCh", 1, "", "txtCh", true), "*");
    EXPECT_EQ(markedOnLeaving("txtCP", -1, "2400", "txtCP", true), "2400*");
    // An emptied Cp is given up: the worked one comes back, unmarked.
    EXPECT_EQ(markedOnLeaving("txtCP", -1, " ", "txtCP", true), std::nullopt);
}

} // namespace
} // namespace cindrel::agma
