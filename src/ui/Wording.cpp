/*
 * Maps the game's own English texts to what is shown in the interface language. Shown is the main
 * entry: for language 1 it asks Arabic first, and otherwise, or when there is no Arabic, it looks
 * up the English display form and finally returns the input itself. Both functions share one
 * table, built once and only read afterwards. Texts are matched whole, apart from one prefix rule
 * for the key count.
 */
#include "ui/Wording.h"

#include <map>

namespace cl::Wording {

namespace {
// The two display forms of one text. The pointers refer to string literals, which live as long as
// the program, so nothing here has to be freed.
struct Words {
    // Differs from the key where the key has a plain "n" for a line break: the key
    // "GamenPaused!!!" is shown as "Game" and "Paused!!!" on two lines.
    const char* english;  // as shown in English
    const char* arabic;
};

// Building the table on the first call makes it usable even while other files' statics are still
// being initialised. A key must equal the game's text exactly, including case, double spaces and a
// trailing space as in "Score : "; a text changed only at its source no longer matches and is
// shown untranslated. Keys must also be unique, since a map keeps just one entry for each.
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
        // The level's messages. The plain "n"s of the pause message and the
        // ground-bot explanation are line breaks, as in the hub's texts.
        {"GamenPaused!!!", {"Game\nPaused!!!", "اللعبة\nمتوقفة!!!"}},
        {"LEVEL FINISHED", {"LEVEL FINISHED", "اكتملت المرحلة"}},
        {"HEAD SHOT!", {"HEAD SHOT!", "طلقة في الرأس!"}},
        {"When you see a Botnindicator,Try to Shoot it\nOr change cover pointnWhen it start blinking",
         {"When you see a Bot\nindicator,Try to Shoot it\nOr change cover point\nWhen it start blinking",
          "عندما ترى مؤشر الروبوت\nحاول أن تطلق النار عليه\nأو غيّر نقطة الاحتماء\nعندما يبدأ بالوميض"}},
        {"Daduzuda(bot) is  powerful \nand can harm you... \nbeaware and try to shoot \nit as quick as possible.",
         {"Daduzuda(bot) is  powerful \nand can harm you... \nbeaware and try to shoot \nit as quick as possible.",
          "الروبوت الطائر دادوزودا قوي\nويمكنه أن يؤذيك...\nاحذر وحاول أن تصيبه\nبأسرع ما يمكن."}},
        // The rewarded-video button's message.
        {"Video Unavailable!", {"Video Unavailable!", "الفيديو غير متاح!"}},
        {"Unable to load video.Please Check\nyour Internet Connection.",
         {"Unable to load video.Please Check\nyour Internet Connection.",
          "تعذّر تحميل الفيديو. يُرجى التحقق\nمن اتصالك بالإنترنت."}},
        // The first level's instruction screen.
        {"HOW TO PLAY", {"HOW TO PLAY", "طريقة اللعب"}},
        {"You start crouched behind cover, safe from fire.",
         {"You start crouched behind cover, safe from fire.", "تبدأ منحنيًا خلف الساتر، في مأمن من النيران."}},
        {"Hold FIRE to stand up and shoot; let go to duck.",
         {"Hold FIRE to stand up and shoot; let go to duck.",
          "اضغط مطولًا على زر الإطلاق لتقف وتطلق النار، وارفع إصبعك لتحتمي."}},
        {"Hold Space or FIRE to stand up and shoot; let go to duck.",
         {"Hold Space or FIRE to stand up and shoot; let go to duck.",
          "اضغط مطولًا على المسافة أو زر الإطلاق لتقف وتطلق النار، واتركه لتحتمي."}},
        {"Drag anywhere on the screen to aim.", {"Drag anywhere on the screen to aim.", "اسحب في أي مكان على الشاشة للتصويب."}},
        {"Drag with the mouse to aim.", {"Drag with the mouse to aim.", "اسحب بالفأرة للتصويب."}},
        {"Tap an arrow to run to the other cover.",
         {"Tap an arrow to run to the other cover.", "اضغط على سهم لتركض إلى الساتر الآخر."}},
        {"Press A or D, or an arrow key, to change cover.",
         {"Press A or D, or an arrow key, to change cover.", "اضغط A أو D أو أحد الأسهم لتغيير الساتر."}},
        {"Kill {n} soldiers to clear the level.", {"Kill {n} soldiers to clear the level.", "اقضِ على {n} من الجنود لتنهي المرحلة."}},
        {"Tap anywhere to start", {"Tap anywhere to start", "المس الشاشة للبدء"}},
        {"Click anywhere to start", {"Click anywhere to start", "انقر في أي مكان للبدء"}},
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

// The start of the text that VoTextUpdater builds for number 3. The trailing space belongs to it,
// and changing one without the other stops the translation.
constexpr const char* kYouNeed = "You Need ";
}  // namespace

// Looks for the whole text first and tries the prefix rule only after that, so a table entry that
// began with the prefix would win. A placeholder such as "{n}" comes back as it stands, for the
// caller to fill in.
std::string Arabic(const std::string& english) {
    auto it = Table().find(english);
    if (it != Table().end()) return it->second.arabic;
    // rfind with position 0 can match only at the very start, so this tests for a prefix without
    // searching the rest. For "You Need 3" the nine characters of the prefix are cut off and the
    // "3" is put after the Arabic words.
    if (english.rfind(kYouNeed, 0) == 0) return "تحتاج إلى " + english.substr(std::string(kYouNeed).size());
    // Empty means that there is no Arabic wording, so an entry with an empty Arabic text would
    // count as missing too.
    return {};
}

// SetWording and VoTextUpdater compare the result with their input to choose right to left, so an
// Arabic wording must differ from its key.
std::string Shown(const std::string& english, int language) {
    if (language == 1) {
        std::string arabic = Arabic(english);
        if (!arabic.empty()) return arabic;
    }
    // Reached for every language but 1 and as the fallback for Arabic. Texts without an entry,
    // such as "12" or "You Need 3" in English, pass through unchanged.
    auto it = Table().find(english);
    return it == Table().end() ? english : it->second.english;
}

}  // namespace cl::Wording
