// The headers the executable's entry point includes stay free of SDL, so
// only the window code builds against it.
#include "game/Game.h"
#include "platform/automation/Runner.h"
#include "platform/window/WindowFactory.h"

#include <gtest/gtest.h>

#ifdef SDL_h_
#error "a header the entry point includes brings in SDL"
#endif

TEST(EntryHeaders, BuildWithoutSdl) { SUCCEED(); }
