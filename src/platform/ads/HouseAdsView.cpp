// The canvas of the house adverts: a banner strip and a full-screen page,
// above every canvas of the game.
#include "platform/Canvas.h"
#include "platform/CanvasBuild.h"
#include "platform/Input.h"
#include "platform/ads/HouseAdsImpl.h"

#include <algorithm>
#include <cmath>

namespace cl::ads {

namespace {
using CanvasBuild::Anchored;
using CanvasBuild::Solid;
// Margin and button side are in canvas units. They place the corner controls and also set how much
// width the full-screen picture gives up in UpdateScreen.
constexpr float kMargin = 24;
constexpr float kButton = 80;

// A look picture may be missing; a plain colour then takes its place, so the control still has
// something to draw.
std::shared_ptr<Texture> Or(const std::shared_ptr<Texture>& t, const std::string& name, Color c) {
    return t ? t : Solid(name, c);
}

CanvasImage* Picture(Node* n, std::shared_ptr<Texture> t) {
    auto* img = n->AddComponent<CanvasImage>();
    img->texture = std::move(t);
    return img;
}

CanvasText* Label(Node* n, const std::string& text, int size) {
    auto* t = n->AddComponent<CanvasText>();
    t->text = text;
    t->fontSize = size;
    t->fontStyle = FontStyle::Bold;
    return t;
}

// Without a texture, or with one of no height, 16:9 is assumed, which also keeps FitInto from
// dividing by a zero height.
Vec2 Aspect(const std::shared_ptr<Texture>& t) {
    if (!t || t->Height() <= 0) return {16, 9};
    return {static_cast<float>(t->Width()), static_cast<float>(t->Height())};
}

// The largest size of that aspect that fits the box.
Vec2 FitInto(Vec2 aspect, Vec2 box) {
    const float s = std::min(box.x / aspect.x, box.y / aspect.y);
    // A box with a negative side, as on a very small screen, gives a size of zero and not a
    // mirrored one.
    return aspect * std::max(s, 0.0f);
}

// The active check matters because the close and skip buttons share one corner: a hidden button
// must not take the press meant for the other, nor the close button one before its delay is over.
bool Inside(const Ref<Node>& n, Vec2 p) {
    if (!n || !n->ActiveInHierarchy()) return false;
    auto* rt = n->GetComponent<RectTransform>();
    return rt && rt->HitTest(p);
}
}  // namespace

// Builds the node tree on first use and returns at once afterwards, so both OpenScreen and
// SyncBanner can call it freely. The look is read only here, so it has to be set before the first
// advert appears. Strip and page both start hidden.
void HouseAds::Impl::BuildView() {
    if (root) return;
    Node* r = CanvasBuild::Root("HouseAds", HouseAds::kSortingOrder);
    r->GetComponent<Canvas>()->wholeScreen = true;  // it owns the banner strip
    r->DontDestroyOnLoad();
    root = r;

    // The position and size given here are only a start; SyncBanner sets them again for the banner
    // it shows.
    Node* strip = Anchored(r, "AdBanner", {0.5f, 0}, {0, 0}, {0, 50});
    Picture(strip, Solid("ad_banner_back", Color(0.05f, 0.06f, 0.08f, 1)));
    Node* bp = Anchored(strip, "AdBannerPicture", {0.5f, 0.5f}, {0, 0}, {320, 50});
    Picture(bp, Solid("ad_banner_none", Color(0.2f, 0.2f, 0.2f, 1)));
    Picture(Anchored(strip, "AdBannerBadge", {0, 1}, {0, 0}, {28, 16}), Or(look.badge, "ad_badge", Color(1, 0.8f, 0.1f, 1)));
    strip->SetActive(false);
    bannerStrip = strip;
    bannerPicture = bp;

    Node* page = CanvasBuild::Stretch(r, "AdScreen");
    Picture(page, Solid("ad_backdrop", Color(0.02f, 0.03f, 0.05f, 0.97f)));
    Node* pic = Anchored(page, "AdPicture", {0.5f, 0.5f}, {0, 30}, {960, 540});
    Picture(pic, Solid("ad_picture_none", Color(0.2f, 0.2f, 0.2f, 1)));
    Node* head = Anchored(page, "AdHeadline", {0.5f, 0}, {0, 20}, {1100, 64});
    Label(head, "", 34);
    Picture(Anchored(page, "AdBadge", {0, 1}, {kMargin, -kMargin}, {56, 32}), Or(look.badge, "ad_badge", Color(1, 0.8f, 0.1f, 1)));
    Node* close = Anchored(page, "AdCloseButton", {1, 1}, {-kMargin, -kMargin}, {kButton, kButton});
    Picture(close, Or(look.closeButton, "ad_close", Color(0.9f, 0.9f, 0.9f, 1)));
    Node* skip = Anchored(page, "AdSkipButton", {1, 1}, {-kMargin, -kMargin}, {kButton, kButton});
    Picture(skip, Or(look.skipButton, "ad_skip", Color(0.9f, 0.9f, 0.9f, 1)));
    Node* count = Anchored(page, "AdCountdown", {0.5f, 1}, {0, -kMargin}, {160, 72});
    Label(count, "", 52);
    Node* bar = Anchored(page, "AdProgress", {0, 0}, {0, 0}, {0, 10});
    Picture(bar, Solid("ad_progress", Color(1, 0.78f, 0.1f, 1)));
    page->SetActive(false);
    screen = page;
    picture = pic;
    headline = head;
    closeButton = close;
    skipButton = skip;
    countdown = count;
    progress = bar;
}

// Both Show methods call this only after checking that no other full-screen advert is up and that
// theirs is loaded.
void HouseAds::Impl::OpenScreen(Showing kind, size_t creative) {
    BuildView();
    showing = kind;
    shownFor = 0;
    pressStartedOnClose = pressStartedOnSkip = false;
    if (!creatives.empty()) {
        // The index was picked when the load began, and SetCreatives may have put in a shorter
        // list since; the remainder keeps it in range, so index 4 in a list of 3 gives 1.
        const Creative& c = creatives[creative % creatives.size()];
        picture->GetComponent<CanvasImage>()->texture = c.picture;
        auto* t = headline->GetComponent<CanvasText>();
        t->text = c.headline;
        t->rightToLeft = c.rightToLeft;
    }
    screen->SetActive(true);
    closeButton->SetActive(false);  // comes after the delay
    skipButton->SetActive(kind == Showing::rewardedVideo);
    countdown->SetActive(kind == Showing::rewardedVideo);
    progress->SetActive(kind == Showing::rewardedVideo);
    Input::HoldPointer(true);
    // A step of zero time sizes the picture and fills in the countdown now, so the page does not
    // first appear with the last advert's layout.
    UpdateScreen(0);
}

// Runs every frame from FrameUpdate with unscaled time. It moves the clock, lays out the page,
// then reads input, and it returns right after CloseScreen because nothing is showing any more.
void HouseAds::Impl::UpdateScreen(float realDt) {
    if (showing == Showing::none || !screen) return;
    shownFor += realDt;
    const Rect area = root->GetComponent<Canvas>()->RootRect();

    // The picture keeps its shape in whatever the screen leaves it.
    auto* img = picture->GetComponent<CanvasImage>();
    // For a 1280 x 720 area the box is 1280 - 208 = 1072 by 720 - 48 - 150 = 522, so a 16:9
    // picture is scaled by 58 to 928 x 522.
    picture->GetComponent<RectTransform>()->sizeDelta =
        FitInto(Aspect(img->texture), {area.width - 2 * (kMargin + kButton), area.height - 2 * kMargin - 150});

    if (showing == Showing::interstitial) {
        if (!closeButton->ActiveSelf() && shownFor >= HouseAds::kCloseDelay) closeButton->SetActive(true);
    } else {
        const float left = std::max(0.0f, HouseAds::kVideoLength - shownFor);
        // Rounded up, so 4.2 seconds left reads 5 and the count reaches 0 only when the video is
        // over.
        countdown->GetComponent<CanvasText>()->text = std::to_string(static_cast<int>(std::ceil(left)));
        progress->GetComponent<RectTransform>()->sizeDelta = {area.width * std::min(1.0f, shownFor / HouseAds::kVideoLength), 10};
        // Tested before the input, so a skip released in the very frame the video ends still earns
        // the reward.
        if (shownFor >= HouseAds::kVideoLength) {
            CloseScreen(true);
            return;
        }
    }

    // A press counts when it starts and ends on the same button.
    std::vector<Vec2> pressed, released;
    for (const Touch& t : Input::HeldTouches()) {
        if (t.phase == TouchPhase::Began) pressed.push_back(t.position);
        if (t.phase == TouchPhase::Ended) released.push_back(t.position);
    }
    if (Input::HeldMouseButtonDown(0)) pressed.push_back(Input::MousePosition());
    if (Input::HeldMouseButtonUp(0)) released.push_back(Input::MousePosition());
    // Presses are taken before releases, so a tap that begins and ends within one frame still
    // counts.
    for (Vec2 p : pressed) {
        if (Inside(closeButton, p)) pressStartedOnClose = true;
        if (Inside(skipButton, p)) pressStartedOnSkip = true;
    }
    for (Vec2 p : released) {
        if ((pressStartedOnClose && Inside(closeButton, p)) || (pressStartedOnSkip && Inside(skipButton, p))) {
            CloseScreen(false);
            return;
        }
        // A release anywhere else forgets the press, so the next one has to start on the button
        // again.
        pressStartedOnClose = pressStartedOnSkip = false;
    }
}

// Takes the page down and gives the pointer back before any event is posted.
// HouseInterstitial::Destroy also comes here, having already set the state to destroyed, so the
// exchange below fails and no close is reported. watchedToEnd matters only for the rewarded video.
void HouseAds::Impl::CloseScreen(bool watchedToEnd) {
    const Showing kind = showing;
    showing = Showing::none;
    shownFor = 0;
    if (screen) screen->SetActive(false);
    Input::HoldPointer(false);
    if (kind == Showing::interstitial) {
        // The service lets go of its reference here; the posted job holds its own, which keeps the
        // advert alive until its event has been raised.
        auto ad = std::move(shownInterstitial);
        shownInterstitial.reset();
        AdState expected = AdState::showing;
        // A destroyed advert leaves without a word.
        if (ad && ad->core.state.compare_exchange_strong(expected, AdState::used))
            worker.Post([ad] { ad->OnAdClosed.Raise(); });
    } else if (kind == Showing::rewardedVideo && video) {
        // Set before the job is posted, so a subscriber that asks for the next load from
        // OnAdClosed finds a state that CanLoad accepts.
        video->core.state = AdState::used;
        auto ad = video;
        // One job raises both events, so the reward is always reported before the close.
        worker.Post([ad, watchedToEnd] {
            if (watchedToEnd) ad->OnAdRewarded.Raise(Reward{"restart", 1});
            ad->OnAdClosed.Raise();
        });
    }
}

// Called at the end of each FrameUpdate, after the worker has caught up, so a banner whose load
// was answered this frame appears in it. The service holds banners weakly: once the game drops its
// last reference, the strip goes too.
void HouseAds::Impl::SyncBanner() {
    std::erase_if(banners, [](const std::weak_ptr<HouseBanner>& b) { return b.expired(); });
    std::shared_ptr<HouseBanner> shown;
    // There is no early exit: with several banners ready, the one created last wins.
    for (auto& w : banners)
        if (auto b = w.lock(); b && b->IsLoaded() && !b->hidden) shown = b;
    if (!shown) {
        if (bannerStrip && bannerStrip->ActiveSelf()) bannerStrip->SetActive(false);
        Canvas::SetScreenInsets(0, 0);
        return;
    }
    BuildView();
    // The scale factor turns screen pixels into canvas units; the lower bound avoids a division by
    // zero. On a 1280 x 720 screen the banner is 720 * 32 / 360 = 64 pixels, which is 32 units at
    // a factor of 2.
    const float f = std::max(root->GetComponent<Canvas>()->ScaleFactor(), 1e-3f);
    const int pixels = HouseAds::BannerHeight();
    const float h = pixels / f;
    const AdPosition pos = shown->position;
    const bool top = pos == AdPosition::Top || pos == AdPosition::TopLeft || pos == AdPosition::TopRight;
    // Left, right or centre moves only the picture inside the strip; the strip itself is anchored
    // to the whole edge.
    const float x = (pos == AdPosition::TopLeft || pos == AdPosition::BottomLeft) ? 0.0f
                    : (pos == AdPosition::TopRight || pos == AdPosition::BottomRight) ? 1.0f
                                                                                        : 0.5f;
    auto* rt = bannerStrip->GetComponent<RectTransform>();
    rt->anchorMin = {0, top ? 1.0f : 0.0f};
    rt->anchorMax = {1, top ? 1.0f : 0.0f};
    rt->pivot = {0.5f, top ? 1.0f : 0.0f};
    rt->sizeDelta = {shown->size.fullWidth ? 0.0f : shown->size.width / f, shown->size.fullWidth ? h : shown->size.height / f};
    rt->SetAnchoredPosition({0, 0});
    auto* prt = bannerPicture->GetComponent<RectTransform>();
    prt->anchorMin = prt->anchorMax = prt->pivot = {x, 0.5f};
    if (!creatives.empty()) {
        const Creative& c = creatives[shown->core.creative % creatives.size()];
        if (c.banner) bannerPicture->GetComponent<CanvasImage>()->texture = c.banner;
    }
    // A full-width strip has a width delta of 0, so 4000 stands in and the height decides: a 320 x
    // 50 picture in a strip 32 high is scaled by 0.64 to 204.8 x 32.
    prt->sizeDelta = FitInto(Aspect(bannerPicture->GetComponent<CanvasImage>()->texture), {rt->sizeDelta.x > 0 ? rt->sizeDelta.x : 4000, rt->sizeDelta.y});
    prt->SetAnchoredPosition({0, 0});
    if (!bannerStrip->ActiveSelf()) bannerStrip->SetActive(true);
    // Insets are given in screen pixels, so this height is not divided by the scale factor as the
    // strip's own size was.
    const float strip = shown->size.fullWidth ? static_cast<float>(pixels) : static_cast<float>(shown->size.height);
    Canvas::SetScreenInsets(top ? strip : 0, top ? 0 : strip);
}

}  // namespace cl::ads
