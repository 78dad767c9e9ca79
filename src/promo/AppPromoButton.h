// One slot's promoted app. On its first frame the button talks to the
// promotion server (register, enabled check, category, app list), picks an
// app for its slot, loads that app's picture (still or animated) and raises
// adReadyEvent once the slot can be shown. A press opens the app's store page
// and reports the click. Every request is a timed routine waiting on the
// HTTP client; a failed request is never retried.
#pragma once

#include "platform/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cl {

class AnimatedImagePlayer;
class HttpFetch;

class AppPromoButton : public Behaviour {
public:
    // The ready report: one argument, the slot index.
    using adReady = std::function<void(int)>;
    class AdReadyEvent {
    public:
        void Join(const Behaviour* owner, adReady fn);
        void Leave(const Behaviour* owner);
        void Raise(int slot);
        bool HasJoins() const;
        void Clear() { joins.clear(); }

    private:
        struct Entry {
            const Behaviour* owner;
            std::shared_ptr<LifeToken> life;
            adReady fn;
        };
        std::vector<Entry> joins;
    };

    // ---- statics shared by every button
    static std::string IsDeviceRegistered;
    static AdReadyEvent adReadyEvent;
    static std::optional<std::vector<std::string>> splittedAppIDsArray;

    // ---- settings of the slot
    int adNumber = 0;
    Ref<Node> RimagePortrait;
    Ref<Node> RimageLandScape;
    Ref<Node> RimagePortraitBackground;
    Ref<Node> RimageLandScapeBackground;
    Ref<Node> portraitButton;
    Ref<Node> LandScapeButton;

    // ---- runtime state
    std::string AppID;
    std::string BaseUrl;
    std::string BaseUrlForApp;
    bool hasServer = false;  // a promotion server is configured
    std::string defaultAppID;
    std::string ClickedAppID;
    std::string resultString;
    std::string imageURL;
    int PromoAppDetailsIndex1 = 0;
    bool isPortrait = false;
    bool didOpenURL = false;
    // The preference key of the cached store link.
    std::string savedURLPlayerPref = "PromoStoreLink";

    void Start() override;
    void Update() override;

    void OpenURL();
    void IncreaseImpressionCount();
    void GetTexture(const std::string& pictureAddress, int slotIndex);
    // The same two as routines, for the anchor or the panel to run as their own.
    Routine GetTextureRoutine(std::string pictureAddress, int slotIndex);
    Routine ImpressionRoutine();
    void GifReady();
    void deletePrefs();

    // The slot can be shown: one of its animated pictures has a frame.
    bool HasAnimatedPicture() const;
    // A picture of any kind has been set on one of the picture images.
    bool HasPictureSet() const;
    void ActivateImages();
    AnimatedImagePlayer* PortraitPlayer() const;
    AnimatedImagePlayer* LandScapePlayer() const;

    // An app id as it goes into a request: "." becomes "_DOT_", then anything
    // but letters, digits, "_", "-" and "~" is percent-encoded, so an id can
    // never change the request it goes into.
    static std::string RequestForm(const std::string& id);
    // Text as a query value: letters, digits, "_", "-", "~" and "." as they
    // are, anything else percent-encoded.
    static std::string QueryValue(const std::string& text);
    // An app id as it goes into a store link: "_DOT_" back to ".".
    static std::string StoreForm(const std::string& id);
    // The platform's device identifier with everything but ASCII letters and digits removed.
    static std::string DeviceID();
    static std::string StripQuotes(std::string s);
    // The app list reply: quotes and brackets removed, split at the commas,
    // blanks trimmed from each id and blank ids dropped.
    static std::vector<std::string> SplitAppList(std::string body);
    // The list's size and its first few ids go to the log.
    static void LogAppList(const std::vector<std::string>& list);

    static void RegisterStatics();

private:
    Routine StartSequence();
    Routine RegisterDevice();
    Routine CheckEnabled();
    Routine FetchCategory();
    Routine FetchAppList(std::string category);
    Routine FetchPictureAddress(std::string id);
    Routine FetchOrientation(std::string id);
    Routine Report(std::string address, bool endsClick);
    void SizeOwnNode(bool portrait);
    void ChooseArea(bool portrait);
    void ReactivateParent();
    std::string ReportAddress(const char* request) const;
    Vec2 ParentSize() const;
    std::shared_ptr<HttpFetch> clickReport;
};

}  // namespace cl
