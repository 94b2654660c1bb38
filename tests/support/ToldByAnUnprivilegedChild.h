#pragma once

#include "support/ChildProcess.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace testsupport {

// Runs `work(out)` in a child process as a user without privileges; `out`
// writes to `told`, opened before the child gives up its rights, as such a
// user may not make a file there. What the child told, or nullopt when no
// such user can be become (the caller skips). A child that did not end
// normally fails the test.
template <typename Work>
std::optional<std::string> toldByAnUnprivilegedChild(const std::filesystem::path& told, Work work)
{
    std::ofstream out(told, std::ios::binary);
    const int result = asUnprivilegedUser([&] {
        work(static_cast<std::ostream&>(out));
        out.flush();
        return 0;
    });
    out.close();
    if (result == 77)
        return std::nullopt;
    EXPECT_EQ(result, 0) << "the child did not end normally";
    return fileText(told);
}

} // namespace testsupport
