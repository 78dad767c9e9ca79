/*
 * Turns a click into a named message to the target node, and logs it when nobody accepts.
 */
#include "shell/MessageButton.h"

#include "platform/Log.h"
#include "platform/Node.h"

namespace cl {

void MessageButton::OnButtonClicked() {
    Node* to = target.Get();
    if (!to || !to->SendMessage(message)) Log::Write("MessageButton on \"" + N().Name() + "\": nobody takes " + message);
}

}  // namespace cl
