/*
 * Turns a type_info into a readable type name without the leading cl:: qualifier.
 */
#include "platform/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace cl {

std::string DemangledName(const std::type_info& t) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free has to release it.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && d) ? d.get() : t.name();
    if (name.rfind("cl::", 0) == 0) name = name.substr(4);
    return name;
}

}  // namespace cl
