/*
 * Sets up the menu's continue button once at start from the stored level; later changes to the
 * level do not reach it.
 */
#include "shell/CheckLevel.h"

#include "platform/Canvas.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "shell/ButtonListener.h"
#include "shell/Monitor.h"
#include "shell/PrefKeys.h"
#include "shell/StoredChoices.h"

namespace cl {

std::string CheckLevel::LevelLabel(int level) {
    std::string label = std::to_string(level);
    // 7 becomes "07"; 10 has two digits already, and a negative number is left alone so that no
    // zero lands before its sign.
    if (level >= 0 && level < 10) label.insert(label.begin(), '0');
    return label;
}

void CheckLevel::Start() {
    const int n = StoredChoices::Level();
    // Level 1 is a fresh start, and a level past MAX_LEVEL has nothing left to play.
    const bool progress = n >= 2 && n <= Monitor::MAX_LEVEL;
    if (Node* button = continueButton.Get()) {
        if (auto* image = button->GetComponent<CanvasImage>()) image->SetEnabled(progress);
        for (Node* child : button->Children()) child->SetActive(progress);
        // A button that is not drawn takes no taps either.
        if (auto* listener = button->GetComponent<ButtonListener>()) listener->SetEnabled(progress);
    }
    if (Node* label = lvlNum.Get())
        if (auto* text = label->GetComponent<CanvasText>()) text->text = LevelLabel(n);
}

}  // namespace cl
