#include "engine/core/AtomicWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

std::string errnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::string pattern = file.string() + ".tmp-XXXXXX";
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');

    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::error("cannot write " + file.string() + ": cannot create a temporary file: " + errnoText());
        return false;
    }
    auto fail = [&](const char* step) {
        std::string reason = errnoText();
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(tempName.data());
        Log::error("cannot write " + file.string() + ": " + step + ": " + reason);
        return false;
    };

    if (!writeAll(fd, bytes)) {
        return fail("write");
    }
    if (::fsync(fd) != 0) {
        return fail("fsync");
    }
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) {
        return fail("close");
    }
    if (::rename(tempName.data(), file.c_str()) != 0) {
        return fail("rename");
    }

    // Without this the rename itself may not survive a power cut. The new contents are already in
    // place, so a failure here is only worth a warning.
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        Log::warning("cannot sync folder " + folder.string() + " after writing " + file.string() + ": " +
                     errnoText());
    }
    if (dirFd >= 0) {
        ::close(dirFd);
    }
    return true;
}

}  // namespace eng
