// The main menu's continue button: enabled only with progress to continue,
// and labelled with the stored level in two digits.
#pragma once

#include "platform/Component.h"

#include <string>

namespace cl {

class CheckLevel : public Behaviour {
public:
    Ref<Node> continueButton;  // a canvas image with children
    Ref<Node> lvlNum;          // canvas text

    void Start() override;
    // "00" … "09", then plain digits.
    static std::string LevelLabel(int level);
};

}  // namespace cl
