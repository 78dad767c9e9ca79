// Registers this folder's scenes and the classes that keep shared statics.
#pragma once

namespace cl {

void RegisterShell();

}  // namespace cl
