// Opens an address in the platform's browser or store. On a desktop the
// desktop's opener (xdg-open) is started directly, without a shell, so the
// address is never read as a command. Headless runs and tests only log it.
#pragma once

#include <functional>
#include <string>

namespace cl {

class Browser {
public:
    // False: addresses are logged and not opened (the default until a window opens).
    static bool useDesktop;
    // Replaces the opener (tests record what would be opened); empty restores the default.
    static void SetOpener(std::function<bool(const std::string&)> opener);
    // Only http and https addresses are opened; true when the opener took it.
    static bool Open(const std::string& url);
    static void Reset();
};

}  // namespace cl
