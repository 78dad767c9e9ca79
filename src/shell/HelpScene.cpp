// "HelpScene": how a level is played, on a touch screen and with a mouse and
// keyboard, side by side (swapped in Arabic so the first column is on the
// right), and the home button.
#include "shell/HelpScene.h"

#include "hub/Monitor.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "shell/ButtonResponder.h"
#include "shell/CanvasKit.h"
#include "shell/MenuBackdrop.h"
#include "shell/MenuKit.h"
#include "ui/LanguageText.h"

#include <cmath>

namespace cl {

namespace {
using namespace CanvasKit;
using namespace MenuKit;

// Both pointers refer to string literals, so a Line can be copied or built on the spot, as
// BuildHelpScene does for the headings, without owning any text.
struct Line {
    const char* english;
    const char* arabic;
};

const Line kGoal{"Kill the level's quota of soldiers before your health runs out.",
                 "اقضِ على العدد المطلوب من الجنود قبل أن تنفد صحتك."};

// Column takes a reference to an array of exactly five lines, so adding or removing an entry here
// stops the code compiling until the other table, Column's signature and its loop change too.
const Line kTouch[] = {
    {"Hold FIRE to stand up and shoot.", "اضغط مطولًا على زر الإطلاق لتقف وتطلق النار."},
    {"Let go to duck back into cover.", "ارفع إصبعك لتعود إلى الاحتماء."},
    {"Drag anywhere to aim.", "اسحب في أي مكان للتصويب."},
    {"Tap an arrow to change cover.", "اضغط على سهم لتغيير الساتر."},
    {"Watch for the grenade warning.", "انتبه إلى تحذير القنبلة."},
};
const Line kDesk[] = {
    {"Hold the mouse on FIRE, or hold Space.", "اضغط بالفأرة على زر الإطلاق أو اضغط مطولًا على المسافة."},
    {"Drag with the mouse to aim.", "اسحب بالفأرة للتصويب."},
    {"A or D, or an arrow key, changes cover.", "المفتاح A أو D، أو أحد الأسهم، لتغيير الساتر."},
    {"Escape pauses and resumes.", "مفتاح Escape للإيقاف المؤقت والاستئناف."},
    {"F11 switches to full screen.", "المفتاح F11 لملء الشاشة."},
};

// A column of lines under a heading; in Arabic the texts align right.
Node* Column(Node* root, const std::string& name, float x, const Line& heading, const Line (&lines)[5]) {
    // Heading and lines are children of this panel and placed relative to it, so HelpLayout can
    // swap the columns by moving the panels alone. At x of -290 and 290 with a width of 540, the
    // panels span -560 to -20 and 20 to 560, leaving a gap of 40.
    Node* col = Image(root, name, {x, -10}, {540, 400}, "panel", Color(0.06f, 0.09f, 0.14f, 0.85f));
    Node* h = Caption(col, name + "Heading", {0, 160}, {500, 50}, heading.english, heading.arabic, 28);
    h->GetComponent<CanvasText>()->fontStyle = FontStyle::Bold;
    for (int i = 0; i < 5; ++i) {
        // Rows step down by 62 from y 90, giving 90, 28, -34, -96 and -158. With a height of 56
        // that leaves 6 between rows, and the last one ends at -186, inside the panel's lower edge
        // at -200.
        Node* t = Caption(col, name + "Line" + std::to_string(i + 1), {0, 90.0f - i * 62.0f}, {460, 56}, lines[i].english,
                          lines[i].arabic, 22);
        // HelpLayout flips only texts whose alignment is not MiddleCenter, so this setting also
        // marks the line as one to mirror.
        t->GetComponent<CanvasText>()->alignment = TextAnchor::MiddleLeft;
    }
    return col;
}

// Mirrors the help screen for Arabic: columns swap sides, lines align right.
class HelpLayout : public Behaviour {
public:
    // The first column stands on the left in English and the second on the right; Update derives
    // each side from which of the two refs a node matches.
    Ref<Node> first, second;
    void Update() override {
        const bool arabic = Monitor::selectedLanguage == 1;
        // Without the applied flag the first pass would be skipped in English, because mirrored
        // already starts as false. After that pass the work is repeated only when the language
        // changes.
        if (arabic == mirrored && applied) return;
        applied = true;
        mirrored = arabic;
        for (Node* col : {first.Get(), second.Get()}) {
            if (!col) continue;
            auto* rt = col->GetComponent<RectTransform>();
            Vec2 p = rt->AnchoredPosition();
            const float side = col == first.Get() ? -1.0f : 1.0f;
            // Taking the absolute value makes the result independent of the side the column is on
            // now. The second column at 290 goes to -290 in Arabic, and from -290 back to 290 in
            // English.
            rt->SetAnchoredPosition({std::abs(p.x) * (arabic ? -side : side), p.y});
            for (Node* line : col->Children())
                if (auto* t = line->GetComponent<CanvasText>(); t && t->alignment != TextAnchor::MiddleCenter)
                    t->alignment = arabic ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
        }
    }

private:
    bool mirrored = false, applied = false;
};

void BuildHelpScene() {
    BuildMenuBackdrop();
    BuildPersistent();
    Node* root = Root("Help", 0);
    // Added before the other pieces so that it lies behind them; its alpha of 0.55 dims the 3D
    // stage but leaves it visible.
    Image(root, "shade", {0, 0}, {4000, 4000}, "", Color(0.02f, 0.03f, 0.05f, 0.55f));
    Node* title = Caption(root, "title", {0, 290}, {800, 70}, "HOW TO PLAY", "طريقة اللعب", 50);
    title->GetComponent<CanvasText>()->fontStyle = FontStyle::Bold;
    Caption(root, "goal", {0, 228}, {1100, 44}, kGoal.english, kGoal.arabic, 24);
    Node* touch = Column(root, "touchColumn", -290, {"TOUCH SCREEN", "على شاشة اللمس"}, kTouch);
    Node* desk = Column(root, "deskColumn", 290, {"MOUSE AND KEYBOARD", "بالفأرة ولوحة المفاتيح"}, kDesk);
    auto* layout = root->AddComponent<HelpLayout>();
    // The touch column must be first, since it is built at -290 and HelpLayout puts the first
    // column on the left in English.
    layout->first = touch;
    layout->second = desk;
    MenuButton(root, "homeButton3", {0, -290}, {260, 80}, 3, "btn_blank", "HOME", "الرئيسية");
}
}  // namespace

// Only hands over the builder; nothing is created by this call.
void RegisterHelpScene() { Scenes::Register("HelpScene", BuildHelpScene); }

}  // namespace cl
