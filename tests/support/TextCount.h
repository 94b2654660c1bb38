#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// How often `part` stands in `text`, not overlapping.
inline std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace testsupport
