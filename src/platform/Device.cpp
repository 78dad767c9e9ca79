#include "platform/Device.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>

namespace cl {

namespace {
std::string cached;
// An identifier is one short line; a bigger file is not one.
constexpr size_t kMaxFileBytes = 256;

bool Valid(const std::string& id) {
    return id.size() >= 16 && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string MakeId() {
    // Not the game's seeded random source: the identifier must differ between installs.
    std::random_device rd;
    static const char digits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += digits[rd() & 15];
    return id;
}
}  // namespace

std::string Device::UniqueIdentifier() {
    if (!cached.empty()) return cached;
    const std::string store = Prefs::Path();
    if (store.empty()) {
        cached = MakeId();
        return cached;
    }
    const auto file = std::filesystem::path(store).parent_path() / "device-id";
    std::string id, text, error;
    bool writable = true;
    switch (ReadTextFile(file.string(), kMaxFileBytes, text, error)) {
    case TextFileRead::Ok:
        id = text.substr(0, text.find('\n'));
        if (!Valid(id)) {
            Log::Write("Device identifier in " + file.string() + " is damaged; making a new one");
            id.clear();
        }
        break;
    case TextFileRead::Missing: break;
    case TextFileRead::Refused:
        // A pipe, a device or a folder is left as it is: writing to a pipe would wait for a reader.
        writable = NotARegularFile(file.string()).empty();
        Log::Write("Device identifier file " + file.string() + " " + error +
                   (writable ? "; making a new one" : "; using a new one for this run"));
        break;
    }
    if (id.empty()) {
        id = MakeId();
        if (writable) {
            std::ofstream out(file, std::ios::out | std::ios::trunc);
            if (!(out << id << '\n')) Log::Write("Device identifier could not be written to " + file.string());
        }
    }
    cached = id;
    return cached;
}

void Device::Reset() { cached.clear(); }

}  // namespace cl
