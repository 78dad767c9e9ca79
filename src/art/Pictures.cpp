/*
 * Registration stores a recipe under a name, and painting waits until the texture's pixels are
 * generated. The name list grows alongside, in registration order.
 */
#include "art/Pictures.h"

#include "art/Art.h"
#include "art/MeshKit.h"

#include <algorithm>
#include <memory>

namespace cl::art {

namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void RegisterPicture(const std::string& name, int width, int height, std::function<void(Painter&)> paint,
                     bool repeat) {
    // Registering a name again keeps its first place in the list, but the new recipe still goes to
    // Textures.
    if (std::find(Names().begin(), Names().end(), name) == Names().end()) Names().push_back(name);
    // Everything is captured by copy because this runs after the arguments are gone.
    Textures::Register(name, [=] {
        auto t = std::make_shared<Texture>(name, width, height, [paint](Texture& tex) {
            Painter p(tex.Width(), tex.Height());
            paint(p);
            p.WriteTo(tex);
        });
        t->repeat = repeat;
        return t;
    });
}

const std::vector<std::string>& PictureNames() { return Names(); }

void RegisterPictures() {
    RegisterButtonPictures();
    RegisterHudPictures();
    RegisterScreenPictures();
    RegisterWorldPictures();
    RegisterAdvertPictures();
    RegisterAreaMapPictures();
    RegisterLessonPictures();
}

void RegisterArt() {
    RegisterMeshes();
    RegisterPictures();
}

}  // namespace cl::art
