/*
 * Returns the default design's text with chosen records' quoted values replaced, so a test can
 * build a whole design file that differs in a few values.
 */
#pragma once

#include "support/FileText.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

// The default design with some records given other values.
inline std::string designText(const std::map<std::string, std::string>& values)
{
    std::string text = testsupport::fileText(CINDREL_DEFAULT_DESIGN);
    for (const auto& [key, value] : values) {
        const std::regex record("\"" + key + "\",\"[^\"]*\"");
        // A key with no record fails the test, and regex_replace then finds nothing, so the text
        // comes back unchanged for that key.
        EXPECT_TRUE(std::regex_search(text, record)) << key << " is not a record of the default design";
        text = std::regex_replace(text, record, "\"" + key + "\",\"" + value + "\"");
    }
    return text;
}
