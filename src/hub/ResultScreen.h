// The result screen on the HUD's won and lost panels: types the heading
// letter by letter, fills the time and the level summary on a win, laid out
// for the chosen language, then blinks the description line for good.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"

#include <memory>
#include <string>

namespace cl {

class GameOver : public Behaviour {
public:
    Ref<Node> headingLabel;      // canvas text
    Ref<Node> descriptionLabel;  // canvas text
    Ref<Node> timeTaken;         // canvas text, "Time Taken: "
    Ref<Node> timeBest;          // canvas text: the summary and the previous best time
    Ref<Node> star_1, star_2, star_3, bestTimeBadge;  // optional
    std::string headingStr;
    std::string descriptionStr;
    Vec3 actualScale{1, 1, 1};
    std::shared_ptr<Font> arabicFont, englishFont;

    void Awake() override;
    void Start() override;
    void Update() override;
    void resetAll();
    void blinkDescriptionLabel();
    // Shakes the screen a little; for scene events.
    void vibrateSelf();

    // "M:S:C" of a time in hundredths: 6534 reads "1:5:34".
    static std::string TimeText(int hundredths);
    // The heading a result types, in the interface language.
    static std::string Heading(bool won, int language);

private:
    Routine TypeHeading();
};

// Preference key of a level's best winning time, in hundredths.
std::string BestTimeKey(int level);

// Called by the level when it is won or lost, before it reports the result:
// hands the level's measured time to the hub in hundredths, and the level's
// best earlier win as the previous best; a win faster than that is stored.
void RecordLevelTime(int level, float seconds, bool won);

}  // namespace cl
