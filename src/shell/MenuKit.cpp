/*
 * Builds the nodes that menu screens have in common. BuildPersistent creates the hub and then the
 * two sound behaviours, while Caption and MenuButton wrap the CanvasKit pieces and attach what
 * makes them react to language and presses. MenuButton gets its label through Caption, so both
 * follow the language in the same way.
 */
#include "shell/MenuKit.h"

#include "platform/Assets.h"
#include "platform/Canvas.h"
#include "platform/Node.h"
#include "shell/ButtonResponder.h"
#include "shell/CanvasKit.h"
#include "shell/HubScene.h"
#include "shell/MusicPlayer.h"
#include "shell/MusicPlayingScript.h"
#include "ui/LanguageText.h"

namespace cl::MenuKit {

void BuildMusic() {
    auto* music = Node::Create("MusicPlayingScript")->AddComponent<MusicPlayingScript>();
    music->bgMusic = Clips::Get("music_menu");
    music->buttonSound = Clips::Get("button_click");

    auto* sounds = Node::Create("MusicPlayer")->AddComponent<MusicPlayer>();
    sounds->sound_Shoot = Clips::Get("rifle_shot");
    sounds->bgMusic = Clips::Get("music_level");
    sounds->sound_metal1 = Clips::Get("impact_metal1");
    sounds->sound_metal2 = Clips::Get("impact_metal2");
    sounds->sound_wall = Clips::Get("impact_wall");
    sounds->sound_headShot = Clips::Get("head_shot");
    // Order matters to code that picks by index: the small blast is 0 and the big one is 1.
    sounds->sound_Blast = {Clips::Get("blast_small"), Clips::Get("blast_big")};
}

void BuildPersistent() {
    BuildHub();
    BuildMusic();
}

Node* Caption(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& english,
              const std::string& arabic, int fontSize) {
    // The text starts in English; LanguageText holds both wordings. Having that component also
    // makes the hub's TranslateCaptions pass over such a node.
    Node* n = CanvasKit::Text(parent, name, pos, size, english, fontSize);
    auto* words = n->AddComponent<LanguageText>();
    words->english = english;
    words->arabic = arabic;
    return n;
}

ButtonResponder* MenuButton(Node* parent, const std::string& name, Vec2 pos, Vec2 size, int number,
                            const std::string& picture, const std::string& english, const std::string& arabic) {
    Node* n = CanvasKit::Image(parent, name, pos, size, picture, Color::Hex(0x2f6fb5));
    // The caption is a child of the plate and has its full size, so it stays centred and moves
    // with it. An empty English text gives a button without any caption, even if Arabic is
    // supplied.
    if (!english.empty()) Caption(n, name + "Caption", {0, 0}, size, english, arabic, 26);
    auto* b = n->AddComponent<ButtonResponder>();
    b->buttonNumber = number;
    return b;
}

}  // namespace cl::MenuKit
