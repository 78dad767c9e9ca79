// A canvas button bound to a named operation of a scene node, the way an
// editor binds a button's click: a click sends `message` to `target`.
#pragma once

#include "ui/ButtonListener.h"

#include <string>

namespace cl {

class MessageButton : public ButtonListener {
public:
    Ref<Node> target;
    std::string message;

protected:
    void OnButtonClicked() override;
};

}  // namespace cl
