/*
 * Checks a web address and passes it to a replaceable opener, to the log or to xdg-open, in that
 * order of preference. The opener and the desktop switch are shared by the whole process until
 * Reset.
 */
#include "platform/net/Browser.h"

#include "platform/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace cl {

bool Browser::useDesktop = false;

namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> f;
    return f;
}

bool OpenOnDesktop(const std::string& url) {
    pid_t pid = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    // Returns the error number itself rather than setting errno. Success only means the program
    // started.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Write("Could not start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    // xdg-open hands the address on and ends; it is reaped off the main
    // thread so that a slow desktop never holds up a frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
}  // namespace

void Browser::SetOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

bool Browser::Open(const std::string& url) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Write("Not opening \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    if (Opener()) return Opener()(url);
    if (!useDesktop) {
        Log::Write("Open URL " + url);
        return true;
    }
    return OpenOnDesktop(url);
}

void Browser::Reset() {
    Opener() = nullptr;
    useDesktop = false;
}

}  // namespace cl
