#include "platform/automation/Runner.h"
#include "shell/Game.h"

int main(int argc, char** argv) {
    cl::RunOptions options;
    if (int code = cl::ParseOptions(argc, argv, options); code >= 0) return code;
    cl::RegisterGame();
    return cl::Run(options);
}
