/*
 * Loads a regular file of limited size into a string, turning each failure into a short phrase for
 * the caller. The path is checked once before opening and the opened descriptor once more after,
 * because the file can change in between. The read loop then enforces the size limit on the bytes
 * that really arrive.
 */
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace cl {

namespace {

std::string KindProblem(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

// The system's text gets a small first letter to read on after the colon, as in "cannot be read:
// input/output error". The unsigned char cast matters because tolower is undefined for negative
// values.
std::string Reason(int err) {
    if (err == EACCES || err == EPERM) return "cannot be read: permission denied";
    if (err == ELOOP) return "cannot be read: too many levels of links";
    std::string s = std::strerror(err);
    if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return "cannot be read: " + s;
}

std::string TooLarge(size_t maxBytes) { return "is larger than " + std::to_string(maxBytes) + " bytes"; }

// Closes the descriptor on every return path of ReadTextFile.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// Empty also covers a path that stat cannot look up, so it does not prove that a file exists.
std::string NotARegularFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return KindProblem(info.st_mode);
}

TextFileRead ReadTextFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    error.clear();
    // Look before opening: opening a pipe waits for a writer, and a device may act on being opened.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means a parent in the path is itself a file, so nothing can exist below it.
        if (errno == ENOENT || errno == ENOTDIR) {
            error = "no such file";
            return TextFileRead::Missing;
        }
        error = Reason(errno);
        return TextFileRead::Refused;
    }
    if (std::string kind = KindProblem(info.st_mode); !kind.empty()) {
        error = std::move(kind);
        return TextFileRead::Refused;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = TooLarge(maxBytes);
        return TextFileRead::Refused;
    }
    // O_NONBLOCK: should a pipe have taken the file's place since the look, the open still returns.
    const Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0) {
        error = errno == ENOENT ? "no such file" : Reason(errno);
        return errno == ENOENT ? TextFileRead::Missing : TextFileRead::Refused;
    }
    // fstat asks about the open descriptor, not the path, so this answer holds for the very file
    // being read.
    if (::fstat(f.fd, &info) != 0) {
        error = Reason(errno);
        return TextFileRead::Refused;
    }
    if (std::string kind = KindProblem(info.st_mode); !kind.empty()) {
        error = std::move(kind);
        return TextFileRead::Refused;
    }
    // Read one byte past the cap, so a file that grew since the look is caught too.
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before any data came; try again.
            if (errno == EINTR) continue;
            error = Reason(errno);
            text.clear();
            return TextFileRead::Refused;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // With a limit of 65536, four full reads fit exactly; a fifth that brings even one byte is
        // refused, and one that returns 0 ends in Ok.
        if (text.size() > maxBytes) {
            error = TooLarge(maxBytes);
            text.clear();
            return TextFileRead::Refused;
        }
    }
    return TextFileRead::Ok;
}

}  // namespace cl
