#include "shell/CheckLevel.h"

#include "hub/Monitor.h"
#include "hub/PrefKeys.h"
#include "platform/Canvas.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "ui/ButtonListener.h"

namespace cl {

std::string CheckLevel::LevelLabel(int level) {
    return (level < 10 && level >= 0 ? "0" : "") + std::to_string(level);
}

void CheckLevel::Start() {
    const int n = Prefs::GetInt(PrefKeys::selectedLevel, 0);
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
