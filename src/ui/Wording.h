// The words the player reads, in the interface language: the game's own
// English texts (captions, alert headings and descriptions) and their Arabic
// wording. Texts that hold a plain "n" between sentences are shown with a
// line break there.
#pragma once

#include <string>

namespace cl::Wording {

// What a text reads as in language 0 (English) or 1 (Arabic); texts the
// table does not know are shown as they are.
std::string Shown(const std::string& english, int language);
// The Arabic wording of a known English text, or empty.
std::string Arabic(const std::string& english);

}  // namespace cl::Wording
