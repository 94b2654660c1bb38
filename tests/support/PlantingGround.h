#pragma once

#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>

#include <sys/types.h>
#include <unistd.h>

namespace testsupport {

// In `folder`, opened to all: a sticky folder others may write ("shared")
// and one of the user's ("home") with a file `mine` in it that anyone may
// write, holding "mine"; open to the user without privileges the tests
// become. Gives the path of `mine`.
inline std::filesystem::path plantingGround(const TemporaryFolder& folder, const char* mine)
{
    namespace fs = std::filesystem;
    using fs::perms;
    fs::permissions(folder.path(), perms::all);
    fs::create_directory(folder.file("shared"));
    fs::create_directory(folder.file("home"));
    fs::permissions(folder.file("shared"), perms::all | perms::sticky_bit);
    fs::permissions(folder.file("home"), perms::all);
    const fs::path file = folder.file("home") / mine;
    std::ofstream(file, std::ios::binary) << "mine";
    fs::permissions(file, perms::all);
    return file;
}

// A link at `link` to `leadsTo`, owned by `owner` as if that user had made
// it; false when it could not be given to that owner (only the super-user
// can).
inline bool plantLink(const std::filesystem::path& leadsTo, const std::filesystem::path& link, uid_t owner)
{
    std::filesystem::create_symlink(leadsTo, link);
    return ::lchown(link.c_str(), owner, static_cast<gid_t>(-1)) == 0;
}

} // namespace testsupport
