// Pieces every menu screen shares: the stage behind it, the persistent
// behaviours each screen carries (so any screen can be opened on its own),
// and captions and buttons that read in either interface language.
#pragma once

#include "platform/Math.h"

#include <string>

namespace cl {

class Node;
class ButtonResponder;

namespace MenuKit {

// The hub, the music switcher and the sound player: the first copies are
// kept for the whole run, later ones remove themselves.
void BuildPersistent();
// The music switcher and the sound player alone.
void BuildMusic();

// A canvas text in English and Arabic that follows the interface language.
Node* Caption(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& english,
              const std::string& arabic, int fontSize);
// A plate button running command `number`, with a two-language caption.
ButtonResponder* MenuButton(Node* parent, const std::string& name, Vec2 pos, Vec2 size, int number,
                            const std::string& picture, const std::string& english, const std::string& arabic);

}  // namespace MenuKit
}  // namespace cl
