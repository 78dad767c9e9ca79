/*
 * Shows the Arabic wording when Monitor::selectedLanguage is 1 and the English one for any other
 * value, checked again every frame.
 */
#include "ui/LanguageText.h"

#include "hub/Monitor.h"
#include "platform/Canvas.h"

namespace cl {

void LanguageText::Apply() {
    auto* text = GetComponent<CanvasText>();
    if (!text) return;
    const bool arabicNow = Monitor::selectedLanguage == 1;
    const std::string& wanted = arabicNow ? arabic : english;
    if (text->text != wanted) text->text = wanted;
    text->rightToLeft = arabicNow;
}

}  // namespace cl
