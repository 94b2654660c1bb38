#include "registry/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

namespace registry::detail {

namespace {

// Descriptors opened to ask for locks on a file this process may hold locks
// on itself: never closed (see lockedByAProgram).
struct KeptDescriptor {
    dev_t device;
    ino_t inode;
    int descriptor;
};

std::mutex keptMutex;
std::vector<KeptDescriptor> kept;

int keptFor(dev_t device, ino_t inode)
{
    for (const KeptDescriptor& entry : kept)
        if (entry.device == device && entry.inode == inode)
            return entry.descriptor;
    return -1;
}

bool anyLockOn(int descriptor, off_t start, off_t length, bool& held)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    lock.l_pid = 0;
    if (::fcntl(descriptor, F_OFD_GETLK, &lock) != 0)
        return false;
    held = lock.l_type != F_UNLCK;
    return true;
}

std::uint32_t bigEndian32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

bool readAt(int descriptor, unsigned char* into, std::size_t size, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(descriptor, into + done, size - done, static_cast<off_t>(offset + done));
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool powerOfTwo(std::uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

constexpr unsigned char JournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr std::size_t JournalHeaderBytes = 28;
constexpr std::uint32_t PendingByte = 0x40000000;

} // namespace

namespace {

// Runs `work` with a readable descriptor of the file at `path` (-1 when it
// cannot be opened). Closing any descriptor of a file drops every lock this
// process holds on it, SQLite's included: one is kept while any lock stands.
// Unless `followLinks`, only the regular file at the name itself is opened.
template <typename Work> void withDescriptor(const std::string& path, Work work, bool followLinks = true)
{
    const std::lock_guard<std::mutex> guard(keptMutex);
    struct stat status {};
    const int found = followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    if (found != 0 || !S_ISREG(status.st_mode)) {
        work(-1);
        return;
    }
    int descriptor = keptFor(status.st_dev, status.st_ino);
    if (descriptor >= 0) {
        work(descriptor);
        return;
    }
    descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
    struct stat reached {};
    // Another file put at the name since it was looked at is not asked about.
    const bool asLookedAt = followLinks || (descriptor >= 0 && ::fstat(descriptor, &reached) == 0 &&
                                            S_ISREG(reached.st_mode) && reached.st_dev == status.st_dev &&
                                            reached.st_ino == status.st_ino);
    work(asLookedAt ? descriptor : -1);
    if (descriptor < 0)
        return;
    bool anyHeld = true;
    struct stat opened {};
    if (anyLockOn(descriptor, 0, 0, anyHeld) && !anyHeld)
        ::close(descriptor);
    else if (::fstat(descriptor, &opened) == 0)
        kept.push_back({opened.st_dev, opened.st_ino, descriptor});
    else
        kept.push_back({status.st_dev, status.st_ino, descriptor});
}

} // namespace

std::optional<bool> lockedByAProgram(const std::string& path, off_t start, off_t length)
{
    std::optional<bool> result;
    withDescriptor(path, [&](int descriptor) {
        bool held = false;
        if (descriptor >= 0 && anyLockOn(descriptor, start, length, held))
            result = held;
    });
    return result;
}

std::optional<bool> lockedFileAtName(const std::string& path)
{
    std::optional<bool> result;
    withDescriptor(
        path,
        [&](int descriptor) {
            bool held = false;
            if (descriptor >= 0 && anyLockOn(descriptor, 0, 0, held))
                result = held;
        },
        false);
    return result;
}

JournalOwner judgeJournalOf(const std::string& journal, const std::string& file)
{
    // Never locked by SQLite: closing it drops nothing.
    const int descriptor = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return JournalOwner::ReplaysNothing;
    JournalOwner owner = JournalOwner::ReplaysNothing;
    withDescriptor(file, [&](int fileDescriptor) { owner = judgeJournal(descriptor, fileDescriptor); });
    ::close(descriptor);
    return owner;
}

JournalOwner judgeJournal(int journal, int file)
{
    struct stat status {};
    if (::fstat(journal, &status) != 0)
        return JournalOwner::ReplaysNothing;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    unsigned char header[JournalHeaderBytes];
    if (size < JournalHeaderBytes || !readAt(journal, header, sizeof header, 0) ||
        std::memcmp(header, JournalMagic, sizeof JournalMagic) != 0)
        return JournalOwner::ReplaysNothing;
    const std::uint32_t initialPages = bigEndian32(header + 16);
    const std::uint32_t sectorSize = bigEndian32(header + 20);
    const std::uint32_t pageSize = bigEndian32(header + 24);
    // SQLite replays nothing from a header it finds out of bounds.
    if (pageSize < 512 || pageSize > 65536 || !powerOfTwo(pageSize) || sectorSize < 32 || sectorSize > 65536 ||
        !powerOfTwo(sectorSize))
        return JournalOwner::ReplaysNothing;
    const std::uint64_t recordSize = pageSize + 8ull;
    const std::uint32_t pendingPage = PendingByte / pageSize + 1;

    // Walked as SQLite replays it: segment after segment, each a header and
    // its records, up to the first record that is cut short, fails its
    // checksum or names no page.
    std::vector<unsigned char> record(recordSize);
    std::vector<unsigned char> firstPage;
    bool replaysAny = false;
    for (std::uint64_t offset = 0; offset + sectorSize <= size;) {
        unsigned char segment[16];
        if (!readAt(journal, segment, sizeof segment, offset) ||
            std::memcmp(segment, JournalMagic, sizeof JournalMagic) != 0)
            break;
        std::uint64_t records = bigEndian32(segment + 8);
        const std::uint32_t nonce = bigEndian32(segment + 12);
        offset += sectorSize;
        if (records == 0xffffffffu)
            records = (size - offset) / recordSize;
        bool intact = true;
        for (std::uint64_t i = 0; i < records && intact; ++i, offset += recordSize) {
            intact = offset + recordSize <= size && readAt(journal, record.data(), record.size(), offset);
            if (!intact)
                break;
            const std::uint32_t page = bigEndian32(record.data());
            std::uint32_t sum = nonce;
            for (std::int64_t at = static_cast<std::int64_t>(pageSize) - 200; at > 0; at -= 200)
                sum += record[4 + static_cast<std::size_t>(at)];
            intact = page != 0 && page != pendingPage && sum == bigEndian32(record.data() + 4 + pageSize);
            if (!intact || page > initialPages)
                continue;
            replaysAny = true;
            if (page == 1 && firstPage.empty())
                firstPage.assign(record.begin() + 4, record.begin() + 4 + pageSize);
        }
        if (!intact)
            break;
        offset = (offset + sectorSize - 1) / sectorSize * sectorSize;
    }
    if (!replaysAny)
        return JournalOwner::ReplaysNothing;
    if (firstPage.empty())
        return JournalOwner::Undecided;
    if (file < 0)
        return JournalOwner::Another;

    std::vector<unsigned char> filePage(pageSize);
    if (!readAt(file, filePage.data(), filePage.size(), 0))
        return JournalOwner::Another;
    const std::uint32_t filePageSize = (static_cast<std::uint32_t>(filePage[16]) << 8) | filePage[17];
    if ((filePageSize == 1 ? 65536u : filePageSize) != pageSize)
        return JournalOwner::Another;
    // Every write changes the first page's change counter (offset 24) when
    // it reaches the file, to one more than the journal kept; before that
    // the page is as the journal kept it.
    const std::uint32_t before = bigEndian32(firstPage.data() + 24);
    const std::uint32_t counter = bigEndian32(filePage.data() + 24);
    if (counter == before)
        return filePage == firstPage ? JournalOwner::Own : JournalOwner::Another;
    if (counter == before + 1 && bigEndian32(filePage.data() + 92) == counter)
        return JournalOwner::Own;
    return JournalOwner::Another;
}

std::string asideName(const std::string& journal, const std::string& why)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::string name = journal + "." + why + "-" + stamp;
    struct stat status {};
    for (int attempt = 1; ::lstat(name.c_str(), &status) == 0; ++attempt)
        name = journal + "." + why + "-" + stamp + "-" + std::to_string(attempt);
    return name;
}

} // namespace registry::detail
