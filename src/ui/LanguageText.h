// A canvas text that follows the interface language: the English or the
// Arabic wording, the latter right to left. Rewrites only when it changes.
#pragma once

#include "platform/Component.h"

#include <string>

namespace cl {

class LanguageText : public Behaviour {
public:
    std::string english;
    std::string arabic;
    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace cl
