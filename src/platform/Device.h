// The device's identity: a random identifier made once per install and kept
// in the data folder (next to the preference store), letters and digits only.
#pragma once

#include <string>

namespace cl {

class Device {
public:
    // Reads the identifier from the data folder, making and storing a new one
    // when there is none or the stored one is damaged. Without a data folder
    // it lasts for the run.
    static std::string UniqueIdentifier();
    static void Reset();  // forgets the one read (tests)
};

}  // namespace cl
