/*
 * Carries one promotion slot from the server's app list to a picture that can be pressed. Start
 * builds the addresses and parks the button, then the routines hand over one to the next:
 * registration, enabled check, category and app list, and after these the picture and orientation
 * requests side by side. A failed reply ends its own branch. The buttons share one app list, from
 * which they draw their apps, and one ready event, through which a loaded picture is reported with
 * its slot number. OpenURL sends the reports of a press and opens the link that FetchAppList
 * prepared.
 */
#include "promo/AppPromoButton.h"

#include "platform/Canvas.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/StaticState.h"
#include "platform/Tween.h"
#include "platform/image/AnimatedImage.h"
#include "platform/net/Browser.h"
#include "platform/net/Http.h"
#include "promo/AppPromoTransform.h"
#include "promo/PromoSettings.h"

#include <algorithm>
#include <cctype>

namespace cl {

// Holds the name of a preference key, not a flag: Start builds it from the app id and
// StartSequence looks it up.
std::string AppPromoButton::IsDeviceRegistered;
AppPromoButton::AdReadyEvent AppPromoButton::adReadyEvent;
// No value means that no list has arrived yet, while an empty vector means that the server
// answered with no apps. FetchAppList fills it only in the first case.
std::optional<std::vector<std::string>> AppPromoButton::splittedAppIDsArray;

namespace {
const StaticState::Declaration kStatics{"AppPromoButton"};
const Vec3 kParked{3453, 3453, 3455};

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty: it would match at every position and the
    // loop would not end.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

void SetSize(Node* n, Vec2 size) {
    if (!n) return;
    if (auto* rt = n->GetComponent<RectTransform>()) rt->SetSize(size);
}

void SetActive(const Ref<Node>& n, bool on) {
    if (Node* p = n.Get()) p->SetActive(on);
}

// A picture image is drawn once it holds a picture.
void Reveal(Node* n) {
    // Alpha is raised only where a texture is set, so an image still waiting for its picture keeps
    // the alpha it had.
    if (auto* img = n ? n->GetComponent<CanvasImage>() : nullptr; img && img->texture) img->color.a = 1;
}
}  // namespace

// ---- the ready event

void AppPromoButton::AdReadyEvent::Join(const Behaviour* owner, adReady fn) {
    // Entries of destroyed owners are cleared out here, so the list does not grow as scenes come
    // and go. An entry joined without an owner has no life token and is kept.
    std::erase_if(joins, [](const Entry& e) { return e.life && !e.life->alive; });
    joins.push_back({owner, owner ? owner->Life() : nullptr, std::move(fn)});
}

void AppPromoButton::AdReadyEvent::Leave(const Behaviour* owner) {
    // Searches from the newest entry and removes just one, so an owner that joined twice has to
    // leave twice.
    for (auto it = joins.rbegin(); it != joins.rend(); ++it)
        if (it->owner == owner) {
            // A reverse iterator's base stands one past its element. With it on index 2, it.base()
            // is index 3 and std::next(it).base() is index 2, the entry to erase.
            joins.erase(std::next(it).base());
            return;
        }
}

bool AppPromoButton::AdReadyEvent::HasJoins() const {
    return std::any_of(joins.begin(), joins.end(), [](const Entry& e) { return !e.life || e.life->alive; });
}

void AppPromoButton::AdReadyEvent::Raise(int slot) {
    // Handlers may join or leave while they are called, which would invalidate iterators into
    // joins, so the loop walks a copy. Life is tested just before the call, because an earlier
    // handler may have destroyed a later owner.
    const auto copy = joins;
    for (const auto& e : copy)
        if (e.fn && (!e.life || e.life->alive)) e.fn(slot);
}

// ---- forms of ids

std::string AppPromoButton::RequestForm(const std::string& id) { return QueryValue(ReplaceAll(id, ".", "_DOT_")); }

std::string AppPromoButton::QueryValue(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: isalnum does not accept negative values, and c >> 4 has to stay
    // within 0 to 15 to index the digits. A space (0x20) becomes "%20" and the byte 0xC3 becomes
    // "%C3".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '_' || c == '-' || c == '~' || c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Accepts ids in either form: "com_DOT_my_DOT_app" becomes "com.my.app", and an id that already
// has dots passes unchanged.
std::string AppPromoButton::StoreForm(const std::string& id) { return ReplaceAll(id, "_DOT_", "."); }

std::string AppPromoButton::DeviceID() {
    std::string id = Device::UniqueIdentifier();
    // The test for c < 128 keeps out letters that a locale might add. As only ASCII letters and
    // digits remain, the requests can use the result without escaping it.
    std::erase_if(id, [](unsigned char c) { return !(c < 128 && std::isalnum(c)); });
    return id;
}

std::string AppPromoButton::StripQuotes(std::string s) {
    std::erase(s, '"');
    return s;
}

// ---- the app list

std::vector<std::string> AppPromoButton::SplitAppList(std::string body) {
    // Quotes and brackets go wherever they stand, so ["a.b", "c"] becomes a.b, c before the split.
    std::erase_if(body, [](char c) { return c == '"' || c == '[' || c == ']'; });
    // JSON may put blanks around every comma, and "[]" is no entry at all: an
    // id is what stands between the commas, and a blank one is none.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::vector<std::string> list;
    size_t from = 0;
    // For "a.b, c" the first pass takes "a.b" up to the comma at 3, and the second starts at 4,
    // skips the blank and takes "c". With no comma left, the piece runs to the end of the body and
    // the loop stops. A trailing comma only yields an empty piece, which is dropped.
    for (;;) {
        const size_t comma = body.find(',', from);
        size_t to = comma == std::string::npos ? body.size() : comma;
        size_t at = from;
        while (at < to && blank(body[at])) ++at;
        while (to > at && blank(body[to - 1])) --to;
        if (to > at) list.push_back(body.substr(at, to - at));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return list;
}

void AppPromoButton::LogAppList(const std::vector<std::string>& list) {
    // The count and the first few: a list as long as the body cap allows,
    // written out a flushed line at a time, would stall the frame for a second.
    constexpr size_t kLogged = 5;
    Log::Write("Promotion: " + std::to_string(list.size()) + " apps in the list");
    for (size_t i = 0; i < list.size() && i < kLogged; ++i) Log::Write(list[i]);
}

// ---- the start sequence

Vec2 AppPromoButton::ParentSize() const {
    // Without a parent, or with one that has no RectTransform, the size is zero, and so are the
    // areas computed from it.
    Node* parent = N().Parent();
    auto* rt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->Size() : Vec2{0, 0};
}

void AppPromoButton::Start() {
    // Must come before StartSequence reads the registration key, or a value about to be deleted
    // would still decide the path.
    if (AppPromoTransform::DeletePrefsStatic) PromoSettings::DeletePrefsOnce();
    const bool android = AppPromoTransform::isAppAndroid;
    const PromoSettings settings = PromoSettings::Load();
    BaseUrl = settings.BaseUrl(android);
    hasServer = !settings.server.empty();
    BaseUrlForApp = settings.StorePrefix(android);
    defaultAppID = settings.DefaultApp(android);
    // Escaped once here and then put into the requests as it is. Passing it through RequestForm
    // again would turn the "%" of an escape into "%25".
    AppID = RequestForm(AppPromoTransform::AppIDStatic.value_or(""));
    // The key contains the app id, so each app id has its own registration mark on a device.
    IsDeviceRegistered = "IsDeviceRegistered" + AppID;

    const Vec2 s = ParentSize();
    const float w = s.x, h = s.y;
    // w + w / -3 is two thirds of w. In a parent of 300 by 240, portrait areas are 200 by 240 and
    // landscape areas 300 by 160. PlaceSlot sets new sizes from the anchor when the slot is shown.
    const Vec2 portrait{w + w / -3.0f, h};
    const Vec2 landscape{w, h + h / -3.0f};
    SetSize(RimagePortrait.Get(), portrait);
    SetSize(portraitButton.Get(), portrait);
    SetSize(RimageLandScape.Get(), landscape);
    SetSize(RimageLandScapeBackground.Get(), landscape);
    SetSize(RimagePortraitBackground.Get(), landscape);
    SetSize(LandScapeButton.Get(), landscape);

    N().SetPosition(kParked);
    StartRoutine(StartSequence());
}

Routine AppPromoButton::StartSequence() {
    // With no server to ask there is nothing to fetch: say so plainly rather
    // than fail a request to an address with no host.
    if (!hasServer) {
        Log::Write("Promotion: no promotion server is set (\"server\" in promo.json or --promo-server); the panel stays hidden");
        co_return;
    }
    // A missing key reads as 0 and leads to registration; any other number goes straight to the
    // enabled check.
    if (Prefs::GetInt(IsDeviceRegistered, 0) != 0)
        StartRoutine(CheckEnabled());
    else
        StartRoutine(RegisterDevice());
    co_return;
}

Routine AppPromoButton::RegisterDevice() {
    auto fetch = Http::Get(BaseUrl + "registerappiddeviceid?AppID=" + AppID + "&DeviceID=" + DeviceID());
    // The members are used after this wait without a life check because the routine is started on
    // the button itself and ends with it. Routines that the anchor or panel may run need the
    // check.
    co_await WaitFor(fetch);
    if (fetch->reply.error) {
        Log::Write("Promotion: device registration failed: " + fetch->reply.errorText);
        // Nothing else starts the enabled check on this path, so the slot gets no app and no
        // picture.
        co_return;
    }
    StartRoutine(CheckEnabled());
}

Routine AppPromoButton::CheckEnabled() {
    const std::string address = BaseUrl + "getisadenabledfromappid?AppID=" + AppID;
    auto fetch = Http::Get(address);
    co_await WaitFor(fetch);
    Log::Write(address);
    if (fetch->reply.error) co_return;
    Log::Write(StripQuotes(fetch->reply.body));
    // The raw body is compared, before any quotes are stripped. Any other reply hides both press
    // areas and ends the chain, while a failed request leaves the areas as they are.
    if (fetch->reply.body == "1") {
        StartRoutine(FetchCategory());
    } else {
        SetActive(portraitButton, false);
        SetActive(LandScapeButton, false);
    }
}

Routine AppPromoButton::FetchCategory() {
    auto fetch = Http::Get(BaseUrl + "getcategoryidfromourappid?AppID=" + AppID);
    co_await WaitFor(fetch);
    if (fetch->reply.error) co_return;
    const std::string category = StripQuotes(fetch->reply.body);
    Log::Write(category);
    StartRoutine(FetchAppList(category));
}

// The category is taken by value because the routine outlives the FetchCategory local it comes
// from; a reference would dangle after the first wait.
Routine AppPromoButton::FetchAppList(std::string category) {
    // The category came from the server: it goes out as a query value, never as request text.
    auto fetch = Http::Get(BaseUrl + "getallappidsfromdeviceid?DeviceID=" + DeviceID() + "&CategoryID=" +
                           QueryValue(category));
    co_await WaitFor(fetch);
    if (fetch->reply.error) {
        // With no list, the last stored store link is used, or else the default app's. Only the
        // link is set: no picture is requested on this path.
        resultString = Prefs::GetString(savedURLPlayerPref, "");
        if (resultString.empty()) resultString = BaseUrlForApp + StoreForm(defaultAppID);
        std::erase(resultString, '"');
        std::erase(resultString, '[');
        co_return;
    }
    // The first reply to arrive fills the shared list. Buttons answered later ignore their own
    // reply and draw from what is left.
    if (!splittedAppIDsArray) {
        splittedAppIDsArray = SplitAppList(fetch->reply.body);
        LogAppList(*splittedAppIDsArray);
    }
    // This refers to the shared static, so there must be no wait between here and the erase:
    // another button's routine could change the list and make the index wrong.
    auto& list = *splittedAppIDsArray;
    if (list.empty()) co_return;
    // The upper bound is left out: with two or more entries the last one is never picked.
    const int count = static_cast<int>(list.size());
    const int index = count > 1 ? Random::Range(0, count - 2) : 0;
    ClickedAppID = list[index];
    // The chosen app is taken out so that the next button draws another, but the last one stays.
    // With two apps for three slots, one button takes the first draw and the other two share the
    // app left over.
    if (list.size() > 1) list.erase(list.begin() + index);
    // Picture and orientation load side by side and may finish in either order. Both routines call
    // ChooseArea, so the right area ends up active whichever comes last.
    StartRoutine(FetchPictureAddress(ClickedAppID));
    StartRoutine(FetchOrientation(ClickedAppID));
    resultString = BaseUrlForApp + StoreForm(ClickedAppID);
    // Kept for the failure path above. The buttons use the same key by default, so the last one to
    // get here decides the stored link.
    Prefs::SetString(savedURLPlayerPref, resultString);
}

Routine AppPromoButton::FetchOrientation(std::string id) {
    auto fetch = Http::Get(BaseUrl + "getorientationfromappid?PromoAppID=" + RequestForm(id));
    co_await WaitFor(fetch);
    if (fetch->reply.error) co_return;
    // The match is exact; any other text counts as landscape.
    isPortrait = StripQuotes(fetch->reply.body) == "Portrait";
    ChooseArea(isPortrait);
}

Routine AppPromoButton::FetchPictureAddress(std::string id) {
    if (id == "0" || id.empty()) co_return;
    auto fetch = Http::Get(BaseUrl + "getimagefromappid?PromoAppID=" + RequestForm(id));
    co_await WaitFor(fetch);
    if (fetch->reply.error) co_return;
    GetTexture(StripQuotes(fetch->reply.body), adNumber);
}

// ---- the picture

void AppPromoButton::GetTexture(const std::string& pictureAddress, int slotIndex) {
    StartRoutine(GetTextureRoutine(pictureAddress, slotIndex));
}

void AppPromoButton::ChooseArea(bool portrait) {
    SetActive(portraitButton, portrait);
    SetActive(LandScapeButton, !portrait);
}

void AppPromoButton::SizeOwnNode(bool portrait) {
    const Vec2 s = ParentSize();
    const float w = s.x, h = s.y;
    SetSize(&N(), portrait ? Vec2{w + w / -3.0f, h} : Vec2{w, h + h / -3.0f});
}

void AppPromoButton::ReactivateParent() {
    if (Node* parent = N().Parent()) {
        // Restarting the parent ends the button's own routines. A click report cut off this way is
        // picked up by Update.
        parent->SetActive(false);
        parent->SetActive(true);
    }
}

void AppPromoButton::ActivateImages() {
    for (const Ref<Node>* n : {&RimagePortrait, &RimageLandScape, &RimagePortraitBackground, &RimageLandScapeBackground})
        SetActive(*n, true);
}

Routine AppPromoButton::GetTextureRoutine(std::string address, int slotIndex) {
    // Address and slot are remembered because the anchor and the panel pass them back in to load
    // the picture again. Before the first load the address is empty, and such a call stops at the
    // check below.
    imageURL = address;
    PromoAppDetailsIndex1 = slotIndex;
    // The address came from the server: only web addresses are fetched.
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) {
        Log::Write("Promotion: picture address \"" + address + "\" is not an http or https address");
        co_return;
    }
    // This routine may run on the anchor or the panel: stop if the button went away meanwhile.
    const auto life = Life();
    auto fetch = Http::GetPicture(address);
    co_await WaitFor(fetch);
    // Has to stand before the first use of a member after the wait, since the button may have been
    // destroyed while another object ran this routine.
    if (!life->alive) co_return;
    if (fetch->reply.error) {
        Log::Write("Promotion: picture " + address + " could not be loaded: " + fetch->reply.errorText);
        co_return;
    }
    // The slot's small entrance: a quick pop of the button.
    N().SetLocalScale({0.9f, 0.9f, 1});
    Tween::ScaleTo(&N(), {1, 1, 1}, 0.25f).SetEase(Ease::OutBack).RealTime();
    ActivateImages();
    if (address.find("gif") != std::string::npos) {
        const bool portrait = isPortrait;
        if (portrait) SizeOwnNode(true);
        ChooseArea(portrait);
        Node* image = portrait ? RimagePortrait.Get() : RimageLandScape.Get();
        if (auto* player = image ? image->GetComponent<AnimatedImagePlayer>() : nullptr) {
            player->fileName = address;
            player->autoPlay = true;
            player->Initialise();
            // The animated path raises no ready event itself; GifReady does so when the player
            // reports that it is ready.
            player->OnReady(this, [this] { GifReady(); });
        }
        if (!portrait) SizeOwnNode(false);
        co_return;
    }
    SetActive(RimagePortrait, true);
    // Both images get the texture, so the picture still shows if a late orientation reply switches
    // the area.
    for (Node* n : {RimagePortrait.Get(), RimageLandScape.Get()})
        if (auto* img = n ? n->GetComponent<CanvasImage>() : nullptr) {
            img->texture = fetch->texture;
            Reveal(n);
        }
    const bool portrait = isPortrait;
    if (portrait) SizeOwnNode(true);
    ChooseArea(portrait);
    const int slot = adNumber;
    adReadyEvent.Raise(slot);
    ReactivateParent();
    if (!portrait) SizeOwnNode(false);
}

void AppPromoButton::GifReady() {
    // Both images are tried, and Reveal passes over one that holds no texture.
    Reveal(RimagePortrait.Get());
    Reveal(RimageLandScape.Get());
    adReadyEvent.Raise(adNumber);
    ReactivateParent();
}

AnimatedImagePlayer* AppPromoButton::PortraitPlayer() const {
    return RimagePortrait ? RimagePortrait->GetComponent<AnimatedImagePlayer>() : nullptr;
}

AnimatedImagePlayer* AppPromoButton::LandScapePlayer() const {
    return RimageLandScape ? RimageLandScape->GetComponent<AnimatedImagePlayer>() : nullptr;
}

bool AppPromoButton::HasAnimatedPicture() const {
    // Only the players count here, and SlotReady rests on this test. HasPictureSet looks at the
    // images' textures instead.
    auto* p = PortraitPlayer();
    auto* l = LandScapePlayer();
    return (p && p->CurrentTexture()) || (l && l->CurrentTexture());
}

bool AppPromoButton::HasPictureSet() const {
    for (Node* n : {RimagePortrait.Get(), RimageLandScape.Get()})
        if (auto* img = n ? n->GetComponent<CanvasImage>() : nullptr; img && img->texture) return true;
    return false;
}

// ---- presses and reports

std::string AppPromoButton::ReportAddress(const char* request) const {
    // AppID was escaped in Start and DeviceID needs no escaping, so only the clicked id is
    // converted here.
    return BaseUrl + request + "?AppID=" + AppID + "&PromoAppID=" + RequestForm(ClickedAppID) + "&DeviceID=" + DeviceID();
}

Routine AppPromoButton::Report(std::string address, bool endsClick) {
    const auto life = Life();
    auto fetch = Http::Get(address);
    // Kept in a member so that Update can see the request finish even if this routine is ended
    // early.
    if (endsClick) clickReport = fetch;
    co_await WaitFor(fetch);
    // The reply's error is not looked at: a failed click report also allows the next press. The
    // life test comes first because the member is gone with the button.
    if (endsClick && life->alive) didOpenURL = false;
}

void AppPromoButton::Update() {
    // Restarting the slot's frame ends this button's routines, the click
    // report's wait among them; the report itself still finishes, and that
    // is what ends the press.
    if (didOpenURL && clickReport && clickReport->Done()) didOpenURL = false;
}

// Builds the address at once and returns the routine without starting it, so the caller decides
// which object runs it.
Routine AppPromoButton::ImpressionRoutine() { return Report(ReportAddress("appidimpressioncount"), false); }

void AppPromoButton::IncreaseImpressionCount() { StartRoutine(ImpressionRoutine()); }

void AppPromoButton::OpenURL() {
    // Takes in a click report that finished since the last frame, so it does not block this press.
    Update();
    if (didOpenURL) return;
    didOpenURL = true;
    // Both reports go out before the link is checked, so a press is reported even when nothing is
    // opened.
    StartRoutine(Report(ReportAddress("appidclickcount"), true));
    StartRoutine(Report(ReportAddress("appiddeviceidconversioncount"), false));
    // Only a link to the configured store is opened, whatever the cache or the server held.
    if (BaseUrlForApp.empty() || resultString.rfind(BaseUrlForApp, 0) != 0) {
        Log::Write("Promotion: not opening \"" + resultString + "\": not a store link");
        return;
    }
    Browser::Open(resultString);
}

void AppPromoButton::deletePrefs() { Prefs::DeleteAll(); }

void AppPromoButton::RegisterStatics() {
    // The first function gives the statics as JSON and the second puts them back to their starting
    // values; a new static belongs in both.
    StaticState::Register(
        "AppPromoButton",
        [] {
            Json j = Json::object();
            j["IsDeviceRegistered"] = IsDeviceRegistered;
            // Handlers cannot be written as JSON, so only the presence of a live one is given.
            j["adReadyEvent"] = adReadyEvent.HasJoins();
            j["splittedAppIDsArray"] = splittedAppIDsArray ? Json(*splittedAppIDsArray) : Json(nullptr);
            return j;
        },
        [] {
            IsDeviceRegistered.clear();
            adReadyEvent.Clear();
            splittedAppIDsArray.reset();
        });
}

}  // namespace cl
