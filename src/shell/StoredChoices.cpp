/*
 * Reads the stored level, language and character, passing each through one range check that
 * repairs the store when needed.
 */
#include "shell/StoredChoices.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "shell/Monitor.h"
#include "shell/PrefKeys.h"

#include <string>

namespace cl::StoredChoices {

namespace {
// The caller decides whether the value is sound and what replaces it; a sound value returns
// without a log line or a write.
int Checked(const char* key, bool sound, int value, int replacement, const std::string& range) {
    if (sound) return value;
    Log::Write(std::string("stored ") + key + " " + std::to_string(value) + " is " + range + "; using " +
               std::to_string(replacement));
    // Written back so the next read passes the check.
    Prefs::SetInt(key, replacement);
    return replacement;
}
}  // namespace

int Level() {
    const int n = Prefs::GetInt(PrefKeys::selectedLevel, 0);
    const int last = Monitor::MAX_LEVEL + 1;
    // A stored -3 becomes 1, while anything above the last value becomes that last value; 0 passes
    // unchanged.
    return Checked(PrefKeys::selectedLevel, n >= 0 && n <= last, n, n < 0 ? 1 : last,
                   "outside 1 to " + std::to_string(last));
}

int Language() {
    const int n = Prefs::GetInt(PrefKeys::SelectedLanguage, 0);
    return Checked(PrefKeys::SelectedLanguage, n == 0 || n == 1, n, 0, "not a language (0 English, 1 Arabic)");
}

int Player() {
    const int n = Prefs::GetInt(PrefKeys::SelectedPlayer, 0);
    return Checked(PrefKeys::SelectedPlayer, n >= 0 && n <= kPlayers, n, 1,
                   "not a character (1 to " + std::to_string(kPlayers) + ")");
}

}  // namespace cl::StoredChoices
