/*
 * Gives overlay texts their wording and finds a font size that fits.
 */
#include "ui/OverlayWording.h"

#include "shell/Monitor.h"
#include "ui/Wording.h"

#include <algorithm>

namespace cl {

bool WordingRightToLeft() { return Monitor::selectedLanguage == 1; }

void SetWording(OverlayText& t, const std::string& english) {
    t.text = Wording::Shown(english, Monitor::selectedLanguage);
    // A text without an Arabic wording comes back unchanged and so stays left to right.
    t.rightToLeft = WordingRightToLeft() && t.text != english;
}

int FitFontSize(const OverlayText& t, int wanted, Vec2 room, int smallest) {
    int size = std::max(wanted, smallest);
    // `smallest` is returned without being measured, so at that size the text may still exceed the
    // room.
    for (; size > smallest; --size) {
        const Vec2 s = TextMeasure::Measure(t.text, size, t.font.get(), t.lineSpacing, t.fontStyle);
        if (s.x <= room.x && s.y <= room.y) break;
    }
    return size;
}

}  // namespace cl
