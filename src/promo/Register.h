// Registers this folder's scenes and the classes that keep shared statics.
#pragma once

namespace cl {

void RegisterPromo();

}  // namespace cl
