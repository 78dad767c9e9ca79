// The advert handler's settings come from a file a designer edits,
// "adverts.json" in the game's data folder (GameDataDir()):
//
//   {"adId": "ca-app-pub-<16 digits>~<10 digits>",
//    "instertialAdId": "ca-app-pub-<16 digits>/<10 digits>",
//    "bannerAdId": "...", "rewardVideoId": "...",
//    "bannerPos": "LowerCenter"}        // or UpperLeft, ..., none; or 0..6
//
// A missing or unreadable file (a folder, a pipe, a device, over 64 KiB), a
// malformed one, or a bad value is logged and the handler's own default is
// kept for what could not be read.
#pragma once

#include "services/AdvertHandler.h"

#include <string>

namespace cl {

class Node;

struct AdvertSettings {
    std::string adId;
    std::string instertialAdId;
    std::string bannerAdId;
    std::string rewardVideoId;
    AdvertHandler::BannerPos bannerPos = AdvertHandler::BannerPos::LowerCenter;

    // The handler's defaults.
    static AdvertSettings Defaults();
    // Reads a settings file; whatever cannot be read keeps its default.
    static AdvertSettings Load(const std::string& path);
    // The data folder's file, read once per run.
    static const AdvertSettings& Shipped();
    static std::string ShippedPath();
    void ApplyTo(AdvertHandler& handler) const;
};

// The node "AdvertHandler" with its handler, set from the shipped settings.
Node* BuildAdvertHandler();

}  // namespace cl
