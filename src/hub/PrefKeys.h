// Keys of everything the game keeps between runs, in the preference store.
// They are case-sensitive: "selectedLevel" and "SelectedLanguage" differ in
// their first letter on purpose.
#pragma once

namespace cl::PrefKeys {
inline constexpr const char* selectedLevel = "selectedLevel";        // int, 0: none chosen yet
inline constexpr const char* firstTime = "firstTime";                // int, 0 until the map's first slide
inline constexpr const char* remainingLives = "remainingLives";      // int, spare lives (life keys)
inline constexpr const char* SelectedLanguage = "SelectedLanguage";  // int, 0 English, 1 Arabic
inline constexpr const char* SelectedPlayer = "SelectedPlayer";      // int, 1 to 4 (0 taken as 1)
inline constexpr const char* TouchpadValue = "TouchpadValue";        // float, default 1.0
inline constexpr const char* available_Keys = "available_Keys";      // int, arena life keys
inline constexpr const char* comeOnceFlag11 = "comeOnceFlag11";      // int, arena first-run flag
// Followed by the app id with every "." replaced by "_DOT_".
inline constexpr const char* IsDeviceRegistered = "IsDeviceRegistered";
}  // namespace cl::PrefKeys
