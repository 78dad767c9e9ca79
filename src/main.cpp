#include "game/Game.h"
#include "platform/automation/Runner.h"
#include "platform/window/WindowFactory.h"

int main(int argc, char** argv) {
    cl::RunOptions options;
    if (int code = cl::ParseOptions(argc, argv, options); code >= 0) return code;
    cl::RegisterGame();
    cl::SetFrontendFactory(cl::MakeWindowFrontend);
    return cl::Run(options);
}
