#include "platform/automation/Runner.h"
#include "platform/window/WindowFactory.h"
#include "shell/Game.h"

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer build: the runtime's record of dynamically loaded thread-local
// blocks can keep a stale entry once the GL driver has been unloaded at the
// end of a window run, and the leak check at exit then crashes in its tracer.
// Without intercepting __tls_get_addr it keeps no such record; the static
// blocks and every heap allocation are still checked.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) {
    cl::RunOptions options;
    if (int code = cl::ParseOptions(argc, argv, options); code >= 0) return code;
    cl::RegisterGame();
    cl::SetFrontendFactory(cl::MakeWindowFrontend);
    return cl::Run(options);
}
