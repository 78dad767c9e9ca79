// What may stand at a data or settings file's path instead of a readable
// file: a pipe (reading it waits for a writer), an endless device, a folder,
// a file the game may not read, one far too big. Every reader must refuse each
// at once with a plain reason. A HangGuard stops the test process should a
// reader wait after all, instead of letting the suite hang.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cl::test {

enum class BadFile { Pipe, EndlessDevice, Folder, Unreadable, Oversized };

struct BadFileCase {
    BadFile kind;
    const char* name;
    std::string reason;  // part of the log line a reader writes
};

inline std::vector<BadFileCase> BadFileCases(size_t maxBytes) {
    return {{BadFile::Pipe, "a pipe", "is a pipe, not a regular file"},
            {BadFile::EndlessDevice, "a link to /dev/zero", "is a device, not a regular file"},
            {BadFile::Folder, "a folder", "is a folder"},
            {BadFile::Unreadable, "an unreadable file", "cannot be read: permission denied"},
            {BadFile::Oversized, "an oversized file", "is larger than " + std::to_string(maxBytes) + " bytes"}};
}

// Puts the case at path, replacing whatever was there. The oversized file is
// valid JSON, so only its size can be what refuses it.
inline void MakeBadFile(BadFile kind, const std::string& path, size_t maxBytes) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    switch (kind) {
    case BadFile::Pipe: ::mkfifo(path.c_str(), 0644); break;
    case BadFile::EndlessDevice: std::filesystem::create_symlink("/dev/zero", path, ec); break;
    case BadFile::Folder: std::filesystem::create_directory(path, ec); break;
    case BadFile::Unreadable:
        std::ofstream(path) << "{}";
        ::chmod(path.c_str(), 0);
        break;
    case BadFile::Oversized: std::ofstream(path) << "{" << std::string(maxBytes, ' ') << "}"; break;
    }
}

// File modes do not stop root: while one of these lives for the unreadable
// case, a root test runs as "nobody" for file access, so the file is
// unreadable to it too. For any other case it does nothing.
class Unprivileged {
public:
    explicit Unprivileged(BadFile kind) : wasRoot(kind == BadFile::Unreadable && ::geteuid() == 0) {
        if (wasRoot && ::seteuid(65534) != 0) wasRoot = false;
    }
    ~Unprivileged() {
        if (wasRoot) (void)::seteuid(0);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    bool wasRoot;
};

// Ends the process (SIGALRM) if the scope takes longer than the given seconds.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds = 30) { ::alarm(seconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace cl::test
