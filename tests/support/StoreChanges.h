#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace testsupport {

// How many changes have been committed to the settings store's file, read
// from outside the program: the file change counter of its SQLite header
// (bytes 24..27, big-endian), which every committed write transaction moves
// by one in rollback-journal mode. None where it cannot count: no database
// there, or one in write-ahead-log mode (header bytes 18 and 19 not 1),
// whose commits leave the counter as it is.
inline std::optional<std::uint32_t> committedChanges(const std::filesystem::path& database)
{
    std::array<unsigned char, 28> header{};
    std::ifstream in(database, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return std::nullopt;
    if (std::memcmp(header.data(), "SQLite format 3", 16) != 0 || header[18] != 1 || header[19] != 1)
        return std::nullopt;
    return (std::uint32_t{header[24]} << 24) | (std::uint32_t{header[25]} << 16) | (std::uint32_t{header[26]} << 8) |
           std::uint32_t{header[27]};
}

} // namespace testsupport
