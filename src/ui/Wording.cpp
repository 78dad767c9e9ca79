#include "ui/Wording.h"

#include <map>

namespace cl::Wording {

namespace {
struct Words {
    const char* english;  // as shown in English
    const char* arabic;
};

const std::map<std::string, Words>& Table() {
    static const std::map<std::string, Words> table = {
        // Alerts of the hub.
        {"Alert!", {"Alert!", "تنبيه!"}},
        {"You will lose current game progress.", {"You will lose current game progress.", "ستفقد تقدمك الحالي في اللعبة."}},
        {"Missions Complete!!", {"Missions Complete!!", "اكتملت المهمات!!"}},
        {"You have cleared all the levels.nMore levels are coming soon.",
         {"You have cleared all the levels.\nMore levels are coming soon.",
          "لقد أنهيت جميع المراحل.\nمراحل جديدة قادمة قريبًا."}},
        // Captions of the HUD.
        {"PAUSED", {"PAUSED", "إيقاف مؤقت"}},
        {"RESUME", {"RESUME", "استئناف"}},
        {"HOME", {"HOME", "الرئيسية"}},
        {"NEXT", {"NEXT", "التالي"}},
        {"CONTINUE", {"CONTINUE", "متابعة"}},
        {"WATCH VIDEO", {"WATCH VIDEO", "شاهد الفيديو"}},
        {"GIVE UP", {"GIVE UP", "استسلام"}},
        {"OK", {"OK", "حسنًا"}},
        {"YES", {"YES", "نعم"}},
        {"NO", {"NO", "لا"}},
        {"FIRE", {"FIRE", "إطلاق"}},
        {"Loading...", {"Loading...", "جارٍ التحميل..."}},
    };
    return table;
}

constexpr const char* kYouNeed = "You Need ";
}  // namespace

std::string Arabic(const std::string& english) {
    auto it = Table().find(english);
    if (it != Table().end()) return it->second.arabic;
    if (english.rfind(kYouNeed, 0) == 0) return "تحتاج إلى " + english.substr(std::string(kYouNeed).size());
    return {};
}

std::string Shown(const std::string& english, int language) {
    if (language == 1) {
        std::string arabic = Arabic(english);
        if (!arabic.empty()) return arabic;
    }
    auto it = Table().find(english);
    return it == Table().end() ? english : it->second.english;
}

}  // namespace cl::Wording
