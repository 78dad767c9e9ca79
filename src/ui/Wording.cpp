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
        // The arena.
        {"ARENA", {"ARENA", "الساحة"}},
        {"Hold the path against endless waves.", {"Hold the path against endless waves.", "اصمد على الطريق أمام موجات لا تنتهي."}},
        {"Hold FIRE or Space to shoot; drag to aim.",
         {"Hold FIRE or Space to shoot; drag to aim.", "اضغط مطولًا على إطلاق أو المسافة للرمي، واسحب للتصويب."}},
        {"Life keys bring you back; each continue costs double.",
         {"Life keys bring you back; each continue costs double.", "مفاتيح الحياة تعيدك إلى القتال، وكل متابعة تكلف الضعف."}},
        {"Tap to start", {"Tap to start", "المس للبدء"}},
        {"Score : ", {"Score : ", "النقاط : "}},
        {"Game nnPaused!!!", {"Game\nPaused!!!", "اللعبة\nمتوقفة!!!"}},
        {"Use life keys to Continue the game ? ",
         {"Use life keys to Continue the game ? ", "استخدم مفاتيح الحياة لمتابعة اللعب؟"}},
        {"Not enough life keys!", {"Not enough life keys!", "مفاتيح الحياة لا تكفي!"}},
        {"YOU ARE DOWN", {"YOU ARE DOWN", "لقد سقطت"}},
        {"Your keys", {"Your keys", "مفاتيحك"}},
        {"Cost", {"Cost", "التكلفة"}},
        {"NEW ENEMY", {"NEW ENEMY", "عدو جديد"}},
        {"Tap to fight on", {"Tap to fight on", "المس لمواصلة القتال"}},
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
