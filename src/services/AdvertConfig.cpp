/*
 * Reads the advert ids and the banner place from a JSON file and hands them to the advert handler.
 * Load begins with the handler's defaults and replaces each one only when the file holds a valid
 * value, so the result is complete even after a failure. Shipped keeps the result of one such
 * load, and BuildAdvertHandler applies it to a new handler node.
 */
#include "services/AdvertConfig.h"

#include "platform/DataFiles.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/TextFile.h"

#include <cctype>
#include <optional>

namespace cl {

namespace {
// "ca-app-pub-" then 16 digits, the separator and 10 digits.
bool LooksLikeId(const std::string& s, char separator) {
    const std::string prefix = "ca-app-pub-";
    // The full length is 11 + 16 + 1 + 10 = 38 characters; checking it first keeps the loop below
    // within the string.
    if (s.size() != prefix.size() + 16 + 1 + 10 || s.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = 0; i < 27; ++i) {
        const char c = s[prefix.size() + i];
        // Of the 27 characters after the prefix, index 16 is the separator; 0 to 15 and 17 to 26
        // must be digits.
        if (i == 16 ? c != separator : !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Ids and a banner place fit in far less; more is not a settings file.
constexpr size_t kMaxFileBytes = 64 * 1024;

void Bad(const std::string& path, const std::string& what) {
    Log::Write("Advert settings " + path + ": " + what);
}

void ReadId(const Json& j, const std::string& path, const char* key, char separator, std::string& out) {
    // On entry out holds the default, so returning early keeps it. This test must come before
    // j[key], because indexing a const object with a missing key is undefined.
    if (!j.contains(key)) {
        Bad(path, std::string(key) + " is missing; keeping " + out);
        return;
    }
    const Json& v = j[key];
    if (!v.is_string() || !LooksLikeId(v.get<std::string>(), separator)) {
        Bad(path, std::string(key) + " is not an id of the form ca-app-pub-<16 digits>" + separator +
                      "<10 digits>; keeping " + out);
        return;
    }
    out = v.get<std::string>();
}
}  // namespace

AdvertSettings AdvertSettings::Defaults() {
    return {AdvertHandler::kDefaultAdId, AdvertHandler::kDefaultInterstitialId, AdvertHandler::kDefaultBannerId,
            AdvertHandler::kDefaultRewardVideoId, AdvertHandler::BannerPos::LowerCenter};
}

AdvertSettings AdvertSettings::Load(const std::string& path) {
    AdvertSettings s = Defaults();
    std::string text, error;
    // A missing file is logged here like any other failed read.
    if (ReadTextFile(path, kMaxFileBytes, text, error) != TextFileRead::Ok) {
        Bad(path, error + "; using the default advert ids");
        return s;
    }
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Bad(path, "not a JSON object; using the default advert ids");
        return s;
    }
    // The app id has '~' before its last ten digits, while the three advert unit ids have '/'; one
    // kind is refused in place of the other.
    ReadId(j, path, "adId", '~', s.adId);
    ReadId(j, path, "instertialAdId", '/', s.instertialAdId);
    ReadId(j, path, "bannerAdId", '/', s.bannerAdId);
    ReadId(j, path, "rewardVideoId", '/', s.rewardVideoId);
    // Unlike a missing id, a missing banner place is not logged.
    if (j.contains("bannerPos")) {
        const Json& v = j["bannerPos"];
        AdvertHandler::BannerPos p{};
        // A name and its index give the same place: "UpperCenter" and 3 are equal. A number such
        // as 7 or 2.0 is refused, the latter because it is not stored as an integer.
        if (v.is_string() && AdvertHandler::ParseBannerPos(v.get<std::string>(), p)) s.bannerPos = p;
        else if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 6)
            s.bannerPos = static_cast<AdvertHandler::BannerPos>(v.get<int>());
        else
            Bad(path, "bannerPos " + v.dump() +
                          " is not one of LowerCenter, LowerLeft, LowerRight, UpperCenter, UpperLeft, UpperRight, none; "
                          "keeping " + AdvertHandler::BannerPosName(s.bannerPos));
    }
    return s;
}

std::string AdvertSettings::ShippedPath() { return GameDataDir() + "/adverts.json"; }

const AdvertSettings& AdvertSettings::Shipped() {
    // Loaded at the first call; later edits of the file are not seen in the same run.
    static const AdvertSettings s = Load(ShippedPath());
    return s;
}

void AdvertSettings::ApplyTo(AdvertHandler& h) const {
    h.adId = adId;
    h.instertialAdId = instertialAdId;
    h.bannerAdId = bannerAdId;
    h.rewardVideoId = rewardVideoId;
    h.bannerPos = bannerPos;
}

Node* BuildAdvertHandler() {
    Node* n = Node::Create("AdvertHandler");
    // The settings must be in place by the time the handler's Start runs, as it passes adId to the
    // service and requests adverts with the unit ids.
    AdvertSettings::Shipped().ApplyTo(*n->AddComponent<AdvertHandler>());
    return n;
}

}  // namespace cl
