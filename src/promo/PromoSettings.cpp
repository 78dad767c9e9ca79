#include "promo/PromoSettings.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "platform/StaticState.h"

#include <filesystem>
#include <fstream>

namespace cl {

namespace {
std::string WithoutTrailingSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

template <typename T>
void Take(const Json& j, const char* key, T& into, const std::string& file) {
    if (!j.contains(key)) return;
    try {
        into = j.at(key).get<T>();
    } catch (const Json::exception&) {
        Log::Write("Promotion settings " + file + ": \"" + key + "\" has the wrong type; default kept");
    }
}
}  // namespace

std::string PromoSettings::BaseUrl(bool android) const {
    return WithoutTrailingSlash(server) + (android ? "/prod_Android/" : "/prod/");
}

PromoSettings PromoSettings::Load() {
    PromoSettings s;
    if (const std::string store = Prefs::Path(); !store.empty()) {
        const auto path = std::filesystem::path(store).parent_path() / "promo.json";
        if (std::ifstream in(path); in) {
            const Json j = Json::parse(in, nullptr, false);
            if (j.is_discarded() || !j.is_object()) {
                Log::Write("Promotion settings " + path.string() + " are not a JSON object; defaults kept");
            } else {
                const std::string f = path.string();
                Take(j, "server", s.server, f);
                Take(j, "androidStorePrefix", s.androidStorePrefix, f);
                Take(j, "iosStorePrefix", s.iosStorePrefix, f);
                Take(j, "androidDefaultApp", s.androidDefaultApp, f);
                Take(j, "iosDefaultApp", s.iosDefaultApp, f);
                Take(j, "AppID", s.appID, f);
                Take(j, "changeAdAfterSeconds", s.changeAdAfterSeconds, f);
                Take(j, "DeletePrefs", s.deletePrefs, f);
            }
        }
    }
    if (Settings::Has("promoServer")) s.server = Settings::Get("promoServer");
    return s;
}

}  // namespace cl
