/*
 * Checks how a factor's text becomes a number: factorNumber accepts one number with optional
 * spaces around it and a single trailing asterisk, reads blank text as 0, and rejects comma
 * grouping, misplaced or doubled marks, trailing words and out-of-range values. factorValue counts
 * any rejected text as 0.
 */
#include "model/FactorText.h"

#include <gtest/gtest.h>

#include <optional>

namespace cindrel::model {
namespace {

TEST(FactorText, ReadsOneNumberWithAnOptionalMarkAndNoGrouping) {
    struct Case {
        const char* text;
        std::optional<double> factor;
    };
    const Case cases[] = {
        {"1.25", 1.25},     {"1.25*", 1.25},     {" 1.25 * ", 1.25}, {"2", 2},
        {".85", 0.85},      {"-1", -1},          {"1e1", 10},        {"1.5D0*", 1.5},
        {"", 0},            {"   ", 0},          // an empty box
        {"1,250", std::nullopt}, {"1,25*", std::nullopt}, {"2,000", std::nullopt}, {"0,85*", std::nullopt},
        {"1,125*", std::nullopt}, {"*", std::nullopt}, {"1.25**", std::nullopt}, {"*1.25", std::nullopt},
        {"1 25", std::nullopt}, {"1.25x", std::nullopt}, {"0.8 (99%)", std::nullopt}, {"&H10", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(factorNumber(c.text), c.factor) << '"' << c.text << '"';
}

TEST(FactorText, TheRatingCountsATextThatIsNoFactorAsZero) {
    EXPECT_EQ(factorValue("1.25*"), 1.25);
    EXPECT_EQ(factorValue("1,250"), 0);
    EXPECT_EQ(factorValue("abc"), 0);
}

} // namespace
} // namespace cindrel::model
