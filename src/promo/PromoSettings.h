// What a designer or operator tunes about cross-promotion: the promotion
// server, the store pages, the default promoted app, this game's own app id
// and the rotation time. Defaults are here; a "promo.json" in the data folder
// overrides any of them, and the runner's --promo-server overrides the server.
#pragma once

#include <string>

namespace cl {

struct PromoSettings {
    // The rotation time a file may set, in whole seconds: a slot shown for
    // less than a second would report an impression every frame.
    static constexpr int kMinChangeSeconds = 1;
    static constexpr int kMaxChangeSeconds = 24 * 60 * 60;

    // Address of the promotion server; the platform's path is appended.
    std::string server;
    std::string androidStorePrefix = "https://play.google.com/store/apps/details?id=";
    std::string iosStorePrefix = "https://apps.apple.com/app/id";
    std::string androidDefaultApp = "org.coverline.arena";
    std::string iosDefaultApp = "1000000001";
    std::string appID = "org.coverline.game";
    int changeAdAfterSeconds = 5;
    bool deletePrefs = false;

    // Base address of every request: server + "/prod_Android/" or "/prod/".
    std::string BaseUrl(bool android) const;
    std::string StorePrefix(bool android) const { return android ? androidStorePrefix : iosStorePrefix; }
    std::string DefaultApp(bool android) const { return android ? androidDefaultApp : iosDefaultApp; }

    // Defaults, then the data folder's file, then the command line. A file
    // that cannot be read is logged and its values ignored; a rotation time
    // outside kMinChangeSeconds..kMaxChangeSeconds, or not whole, is brought
    // in and logged.
    static PromoSettings Load();
    // "promo.json" in the data folder (beside the preference store); empty
    // while no store is open.
    static std::string FilePath();

    // The developer's switch "DeletePrefs": erases every saved value, once
    // for each writing of the file that turns it on, so that progress made
    // after it is kept on the next start. The act is recorded (the file's
    // time and size) in "promo-deleteprefs.done" beside it, and a log line
    // says what was erased.
    static void DeletePrefsOnce();
};

}  // namespace cl
