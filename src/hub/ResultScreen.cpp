/*
 * Shows the win or loss panel and keeps the best time of a level. Update waits for
 * Monitor::gameStatus to become won or lost, fills the labels, starts TypeHeading and moves the
 * status on to its result value, so the setup runs once. The typed heading then hands over to a
 * blinking description. RecordLevelTime has to set Monitor's times before the status becomes won,
 * because they are read only during that setup.
 */
#include "hub/ResultScreen.h"

#include "hub/KWBridge.h"
#include "hub/Monitor.h"
#include "hub/PrefKeys.h"
#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/Tween.h"

#include <cmath>

namespace cl {

namespace {
// At this pace the 20 characters of "Mission Accomplished" take 2.6 s.
constexpr float kLetterSeconds = 0.13f;
constexpr float kBlinkSeconds = 0.55f;

CanvasText* TextOf(const Ref<Node>& n) { return n ? n->GetComponent<CanvasText>() : nullptr; }

void SetText(const Ref<Node>& n, const std::string& s) {
    if (auto* t = TextOf(n)) t->text = s;
}

// Byte lengths of the first `letters` characters of a UTF-8 text, so that
// an Arabic heading is typed a letter at a time too.
size_t PrefixBytes(const std::string& s, size_t letters) {
    // Bytes of the form 10xxxxxx continue a character, so the cut never splits one. An Arabic
    // letter takes two bytes, so 3 letters give 6. Asking for more letters than there are returns
    // the whole length.
    size_t i = 0;
    for (size_t seen = 0; i < s.size() && seen < letters; ++seen) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

size_t Letters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

bool Arabic() { return Prefs::GetInt(PrefKeys::SelectedLanguage, 0) != 0; }
}  // namespace

// Takes hundredths of a second: 7545 gives 75 s and 45, shown as 1:15:45. Nothing is padded, so
// 6005 reads 1:0:5, and minutes run on past 59.
std::string GameOver::TimeText(int t) {
    const int s = t / 100;
    return std::to_string(s / 60) + ":" + std::to_string(s % 60) + ":" + std::to_string(t % 100);
}

std::string GameOver::Heading(bool won, int language) {
    if (language != 0) return won ? "أُنجزت المهمة" : "فشلت المهمة";
    return won ? "Mission Accomplished" : "Mission Failed";
}

void GameOver::Awake() {
    // The tween in blinkDescriptionLabel calls back by this name, so the two strings must match.
    RegisterMessage("blinkDescriptionLabel", [this] { blinkDescriptionLabel(); });
    RegisterMessage("vibrateSelf", [this] { vibrateSelf(); });
    if (!arabicFont) arabicFont = std::make_shared<Font>(Font{"Arabic", ""});
    if (!englishFont) englishFont = std::make_shared<Font>(Font{"Regular", ""});
}

void GameOver::resetAll() {
    SetText(headingLabel, "");
    SetText(descriptionLabel, "");
    headingStr.clear();
    descriptionStr.clear();
    // Inactive here, so that the first toggle in blinkDescriptionLabel shows the label.
    if (descriptionLabel) descriptionLabel->SetActive(false);
    if (star_1) {
        for (const Ref<Node>* n : {&star_1, &star_2, &star_3, &bestTimeBadge})
            if (*n) (*n)->SetLocalScale({0, 0, 0});
    }
}

void GameOver::Start() {
    resetAll();
    actualScale = N().LocalScale();
}

void GameOver::Update() {
    // Shown only while the HUD shows a result.
    const bool result = Monitor::gameStatus >= Monitor::won && Monitor::gameStatus <= Monitor::lostResult;
    if (N().Hidden() == result) N().SetHidden(!result);

    if (Monitor::gameStatus == Monitor::won) {
        resetAll();
        const bool arabic = Arabic();
        headingStr = Heading(true, arabic ? 1 : 0);

        SetText(timeTaken, (arabic ? "الوقت المستغرق: " : "Time Taken: ") + TimeText(Monitor::timeTaken));
        if (auto* time = TextOf(timeTaken)) time->rightToLeft = arabic;
        if (auto* best = TextOf(timeBest)) {
            Vec3 p = timeBest->LocalPosition();
            if (arabic) {
                best->font = arabicFont;
                // The absolute value makes the side depend on the language alone: 120 and -120
                // both become -120 here and 120 in the other branch.
                p.x = -std::abs(p.x);
                best->alignment = TextAnchor::UpperRight;
                best->lineSpacing = 0.48f;
            } else {
                best->font = englishFont;
                best->alignment = TextAnchor::UpperLeft;
                p.x = std::abs(p.x);
                best->lineSpacing = 0.52f;
            }
            best->rightToLeft = arabic;
            timeBest->SetLocalPosition(p);
            // The size is given in screen pixels; the hub's canvas scales its units to the screen.
            const int pixels = Screen::height * 40 / 768;
            float scale = 1;
            for (Node* n = timeBest->Parent(); n; n = n->Parent())
                if (auto* c = n->GetComponent<Canvas>()) scale = c->ScaleFactor();
            // On a screen 1080 pixels high the integer division gives 56, and a canvas scale of
            // 1.4 turns that into font size 40. The loop above ends with the scale of the
            // outermost canvas, or 1 if there is none.
            best->fontSize = std::max(1, static_cast<int>(std::lround(pixels / scale)));
            std::string summary = Monitor::finalLabel.value_or("");
            if (Monitor::prevTimeTaken != 0)
                summary += (arabic ? "\n\nأفضل وقت سابق: " : "\n\nPrevious Best Time: ") + TimeText(Monitor::prevTimeTaken);
            best->text = summary;
        }
        StartRoutine(TypeHeading());
        Monitor::gameStatus = Monitor::wonResult;
    }
    if (Monitor::gameStatus == Monitor::lost) {
        resetAll();
        headingStr = Heading(false, Arabic() ? 1 : 0);
        StartRoutine(TypeHeading());
        Monitor::gameStatus = Monitor::lostResult;
    }
}

Routine GameOver::TypeHeading() {
    KWBridge::LaunchAdInterstitial();
    if (auto* t = TextOf(headingLabel)) t->rightToLeft = Arabic();
    // A copy, because resetAll clears headingStr and this routine runs over many frames.
    const std::string typing = headingStr;
    const size_t letters = Letters(typing);
    for (size_t i = 0; i < letters; ++i) {
        SetText(headingLabel, typing.substr(0, PrefixBytes(typing, i + 1)));
        co_await Wait(kLetterSeconds);
    }
    blinkDescriptionLabel();
}

void GameOver::blinkDescriptionLabel() {
    SetText(descriptionLabel, descriptionStr);
    if (descriptionLabel) descriptionLabel->SetActive(!descriptionLabel->ActiveSelf());
    // The tween doubles as a timer: its completion calls this method again, which flips the label
    // every 0.55 s.
    Tween::ScaleTo(&N(), actualScale, kBlinkSeconds).OnComplete(&N(), "blinkDescriptionLabel");
}

void GameOver::vibrateSelf() { Tween::Shake(&N(), {5, -5, 0}, 0.1f); }

std::string BestTimeKey(int level) { return "bestTimeTaken_" + std::to_string(level); }

void RecordLevelTime(int level, float seconds, bool won) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Write("RecordLevelTime: level " + std::to_string(level) + " has no usable time; 0 is shown");
        seconds = 0;
    }
    // The cap keeps the result within int: 2.0e7 s is 2,000,000,000 hundredths, below the limit of
    // 2,147,483,647.
    const int hundredths = static_cast<int>(std::lround(std::min(seconds, 2.0e7f) * 100.0f));
    Monitor::timeTaken = hundredths;
    const std::string key = BestTimeKey(level);
    const int best = Prefs::GetInt(key, 0);
    // This is the best before the current run, with 0 for none yet. With 7545 stored, a win in 70
    // s shows 7545 as the previous best and stores 7000; a loss stores nothing.
    Monitor::prevTimeTaken = best;
    if (won && (best == 0 || hundredths < best)) Prefs::SetInt(key, hundredths);
}

}  // namespace cl
