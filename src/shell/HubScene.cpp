#include "shell/HubScene.h"

#include "hub/ResultScreen.h"

#include "platform/Canvas.h"
#include "ui/LanguageText.h"

#include "hub/Monitor.h"
#include "platform/Input.h"
#include "shell/ButtonResponder.h"
#include "shell/CanvasKit.h"
#include "shell/FireButton.h"
#include "ui/VoBarUpdater.h"
#include "ui/VoTextUpdater.h"
#include "ui/Wording.h"

namespace cl {

namespace {
using namespace CanvasKit;

const Color kPanel = Color::Hex(0x1d2633);
const Color kYes = Color::Hex(0x2f9e4f);
const Color kNo = Color::Hex(0xb53a2f);

// A captioned button on a plate; an icon picture sits at the plate's left
// with the caption beside it, so neither is stretched or drawn over.
Node* Plate(Node* parent, const std::string& name, Vec2 pos, const std::string& picture, const std::string& caption,
            Color fallback) {
    if (picture == "btn_blank" || caption.empty()) {
        Node* n = Image(parent, name, pos, {200, 72}, picture, fallback);
        if (!caption.empty()) Text(n, name + "Caption", {0, 0}, {200, 72}, caption, 22);
        return n;
    }
    Node* n = Image(parent, name, pos, {200, 72}, "btn_blank", fallback);
    Image(n, name + "Icon", {-66, 0}, {52, 52}, picture, fallback)->GetComponent<CanvasImage>()->raycastTarget = false;
    Text(n, name + "Caption", {24, 0}, {136, 72}, caption, 22);
    return n;
}

ButtonResponder* Responder(Node* parent, const std::string& name, Vec2 pos, int number, const std::string& picture,
                           const std::string& caption, Color fallback = Color::Hex(0x2f6fb5)) {
    auto* b = Plate(parent, name, pos, picture, caption, fallback)->AddComponent<ButtonResponder>();
    b->buttonNumber = number;
    return b;
}

void Updater(Node* parent, const std::string& name, Vec2 pos, Vec2 size, int number, int fontSize) {
    Text(parent, name, pos, size, "", fontSize)->AddComponent<VoTextUpdater>()->number = number;
}

// A heading, a text and room for the buttons below them.
Node* AlertPanel(Node* parent, const std::string& name) {
    Node* panel = Image(parent, name, {0, 0}, {560, 320}, "panel_alert", kPanel);
    Updater(panel, name + "Heading", {0, 110}, {520, 50}, 101, 34);
    Updater(panel, name + "Text", {0, 30}, {520, 90}, 102, 24);
    return panel;
}

// Gives every fixed caption of the hub its Arabic wording.
void TranslateCaptions(Node* n) {
    if (auto* t = n->GetComponent<CanvasText>();
        t && !n->GetComponent<LanguageText>() && !n->GetComponent<VoTextUpdater>()) {
        const std::string arabic = Wording::Arabic(t->text);
        if (!arabic.empty()) {
            auto* words = n->AddComponent<LanguageText>();
            words->english = t->text;
            words->arabic = arabic;
        }
    }
    for (Node* child : n->Children()) TranslateCaptions(child);
}

// Makes a full-screen picture follow the screen's edges through resizes.
void FillScreen(Node* n) { CanvasBuild::FillParent(*n->GetComponent<RectTransform>()); }
}  // namespace

Node* BuildHub() {
    Node* root = Root("Monitor", 100);
    // Laid out in the canvas's own units, which are screen pixels scaled to the reference screen.
    const Rect units = root->GetComponent<Canvas>()->RootRect();
    const float w = units.width;
    const float h = units.height;

    // Drawn back to front: HUD groups, dimming, panels, markers, loading, door.
    Node* gameplayInterface = Stretch(root, "gameplayInterface");
    auto* fire = Button<FireButton>(gameplayInterface, "fireButton", {w * 0.5f - 140, -h * 0.5f + 140}, {160, 160},
                                    "btn_fire", "FIRE", kNo);
    // The caption sits under the button so it does not cross the sight drawn on it.
    if (Node* caption = fire->GetNode()->Find("fireButtonCaption"))
        caption->GetComponent<RectTransform>()->SetAnchoredPosition({0, -98});
    Responder(gameplayInterface, "pauseButton5", {w * 0.5f - 70, h * 0.5f - 60}, 5, "btn_pause", "")
        ->GetNode()->GetComponent<RectTransform>()->sizeDelta = {90, 90};
    Node* english = Text(gameplayInterface, "english_Enm_Killed", {-w * 0.5f + 150, h * 0.5f - 40}, {260, 40},
                         "Enemies Killed", 24);
    Node* arabic = Text(gameplayInterface, "arabic_Enm_Killed", {-w * 0.5f + 150, h * 0.5f - 40}, {260, 40},
                        "\xD8\xA7\xD9\x84\xD8\xA3\xD8\xB9\xD8\xAF\xD8\xA7\xD8\xA1", 24);
    arabic->GetComponent<CanvasText>()->rightToLeft = true;
    Updater(gameplayInterface, "killCounter", {-w * 0.5f + 150, h * 0.5f - 80}, {260, 40}, 1, 30);
    Image(gameplayInterface, "healthFrame", {0, h * 0.5f - 40}, {404, 34}, "health_frame", Color::Hex(0x111111));
    Node* bar = Image(gameplayInterface, "healthBar", {-200, h * 0.5f - 40}, {400, 28}, "health_fill", kYes);
    bar->GetComponent<RectTransform>()->pivot = {0, 0.5f};  // shrinks toward its left end
    bar->GetComponent<RectTransform>()->SetAnchoredPosition({-200, h * 0.5f - 40});
    bar->AddComponent<VoBarUpdater>()->number = 21;

    Node* pauseMenu = Stretch(root, "pauseMenu");
    Image(pauseMenu, "pausePanel", {0, 0}, {480, 320}, "panel", kPanel);
    Text(pauseMenu, "pauseTitle", {0, 100}, {400, 50}, "PAUSED", 36);
    Responder(pauseMenu, "resumeButton6", {0, 10}, 6, "btn_resume", "RESUME");
    Responder(pauseMenu, "pauseHomeButton3", {0, -90}, 3, "btn_home", "HOME");
    // Where the promotion panel shows its slot on this screen, beside the panel.
    Box(pauseMenu, "gamePauseTransform", {490, 0}, {320, 180});

    Node* gameWinMenu = Stretch(root, "gameWinMenu");
    FillScreen(Image(gameWinMenu, "winDim", {0, 0}, {w, h}, "dim", Color(0, 0, 0, 0.55f)));  // the level shows through
    Image(gameWinMenu, "winPanel", {0, 0}, {720, 500}, "panel_wide", kPanel);
    Node* timeTaken = Text(gameWinMenu, "timeTaken", {0, 195}, {640, 40}, "", 28);
    Node* timeBest = Text(gameWinMenu, "timeBest", {60, 25}, {420, 270}, "", 37);
    Responder(gameWinMenu, "nextButton8", {-130, -192}, 8, "btn_next", "NEXT");
    Responder(gameWinMenu, "winHomeButton9", {130, -192}, 9, "btn_home", "HOME");
    Box(gameWinMenu, "gameWonTransform", {490, 0}, {320, 180});

    Node* gameLooseMenu = Stretch(root, "gameLooseMenu");
    Node* looseDim = Image(gameLooseMenu, "looseDim", {0, 0}, {w, h}, "dim", Color(0, 0, 0, 0.55f));
    FillScreen(looseDim);
    // Presses beside the panel reach the level's death panel and its restart.
    looseDim->GetComponent<CanvasImage>()->raycastTarget = false;
    Image(gameLooseMenu, "loosePanel", {0, 0}, {640, 400}, "panel_wide", kPanel);
    Responder(gameLooseMenu, "continueButton102", {-130, 40}, 102, "btn_retry", "CONTINUE");
    Updater(gameLooseMenu, "requiredKeysText", {-130, 100}, {240, 36}, 3, 22);
    Updater(gameLooseMenu, "availableKeysText", {-130, -10}, {240, 30}, 4, 22);
    Responder(gameLooseMenu, "videoButton7", {130, 40}, 7, "btn_video", "WATCH VIDEO");
    Responder(gameLooseMenu, "giveUpButton10", {-130, -120}, 10, "btn_blank", "GIVE UP");
    Responder(gameLooseMenu, "looseHomeButton3", {130, -120}, 3, "btn_home", "HOME");
    Box(gameLooseMenu, "gameLostTransform", {490, 0}, {320, 180});

    // The result screen's texts over the won and lost panels.
    Node* result = Box(root, "resultScreen", {0, 0}, {w, h});
    Node* heading = Text(result, "headingLabel", {0, 300}, {900, 70}, "", 50);
    heading->GetComponent<CanvasText>()->fontStyle = FontStyle::Bold;
    heading->GetComponent<CanvasText>()->color = Color::Hex(0xf3c64a);
    Node* description = Text(result, "descriptionLabel", {0, -282}, {900, 40}, "", 26);

    Node* blackBg = Image(root, "blackBg", {0, 0}, {w, h}, "dim", Color(0, 0, 0, 0.6f));
    FillScreen(blackBg);

    Node* message = AlertPanel(root, "responseAlert222");
    // 103 dismisses the message and, once every level is cleared, starts over.
    Node* dismiss = Plate(message, "dismissButton103", {0, -100}, "btn_yes", "OK", Color::Hex(0x2f6fb5));
    dismiss->AddComponent<ButtonResponder>()->buttonNumber = 103;

    Node* confirm = AlertPanel(root, "responseAlert333");
    Responder(confirm, "yesButton104", {-130, -100}, 104, "btn_yes", "YES", kYes);
    Responder(confirm, "noButton101", {130, -100}, 101, "btn_no", "NO", kNo);

    Node* grenadeIndicator = Image(root, "grenadeIndicator", {0, -h * 0.25f}, {96, 96}, "grenade_warning", kNo);
    Node* botIndicator = Image(root, "botIndicator", {0, -h * 0.25f}, {96, 96}, "bot_indicator", kNo);

    Node* loadingBg = Image(root, "loadingBg", {0, 0}, {w, h}, "loading_en", Color::Hex(0x0b0f16));
    FillScreen(loadingBg);
    // The pictures leave their title panel and caption to the text renderer, in either language.
    Text(loadingBg, "loadingTitle", {-w * 0.184f, h * 0.1f}, {640, 120}, "COVERLINE", 72);
    auto* caption = Text(loadingBg, "loadingCaption", {0, -h * 0.3f}, {400, 50}, "Loading...", 30)->AddComponent<LanguageText>();
    caption->english = "Loading...";
    caption->arabic = "جارٍ التحميل...";

    // Door halves meet at the screen centre: each pivots on its inner edge.
    Node* leftFrame = Image(root, "leftFrame", {0, 0}, {w * 0.5f, h}, "door_top", Color::Hex(0x39424e));
    Node* rightFrame = Image(root, "rightFrame", {0, 0}, {w * 0.5f, h}, "door_bottom", Color::Hex(0x39424e));
    leftFrame->GetComponent<RectTransform>()->pivot = {1, 0.5f};
    rightFrame->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    leftFrame->GetComponent<RectTransform>()->SetAnchoredPosition({-w, 0});
    rightFrame->GetComponent<RectTransform>()->SetAnchoredPosition({w, 0});

    TranslateCaptions(root);

    // The hub goes on last, once every node it refers to exists.
    auto* hub = root->AddComponent<Monitor>();
    hub->loadingBg = loadingBg;
    hub->tex_loadingBg = {Picture("loading_en", Color::Hex(0x0b0f16)), Picture("loading_ar", Color::Hex(0x160b0f))};
    hub->blackBg = blackBg;
    hub->responseAlert222 = message;
    hub->responseAlert333 = confirm;
    hub->gameplayInterface = gameplayInterface;
    hub->pauseMenu = pauseMenu;
    hub->gameWinMenu = gameWinMenu;
    hub->gameLooseMenu = gameLooseMenu;
    hub->leftFrame = leftFrame;
    hub->rightFrame = rightFrame;
    hub->isFrameHorizontal = true;
    hub->grenadeIndicator = grenadeIndicator;
    hub->botIndicator = botIndicator;
    hub->english_Enm_Killed = english;
    hub->arabic_Enm_Killed = arabic;

    // The result screen goes on after the hub, so the hub sees each result
    // code before the result screen moves it on.
    auto* over = result->AddComponent<GameOver>();
    over->headingLabel = heading;
    over->descriptionLabel = description;
    over->timeTaken = timeTaken;
    over->timeBest = timeBest;
    return root;
}

}  // namespace cl
