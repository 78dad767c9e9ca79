// Screen adaptation: overlay images laid out for a 480 x 320 screen are
// rescaled to the real one, canvas children laid out for a reference screen
// are rescaled and their top and bottom edges kept at the reference
// proportions, pictures follow the interface language, and a canvas element
// can take a vertical colour gradient.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"

#include <memory>
#include <vector>

namespace cl {

class OverlayImage;
class CanvasImage;

class AdjustGUI : public Behaviour {
public:
    std::vector<Ref<OverlayImage>> TextureArray;        // scaled by width and height
    std::vector<Ref<OverlayImage>> squareTextureArray;  // height scaled like the width
    float wmult = 0, hmult = 0;

    void Awake() override;
};

class VocanvasScaler : public Behaviour {
public:
    enum UiScaleMode { MatchWidth = 0, MatchHeight = 1, MatchHeightThenWidth_incomplete = 2, Stretch = 3 };

    int UI_SCALE_MODE = MatchWidth;
    Vec2 referenceResolution{1280, 720};
    float wmult = 0, hmult = 0, usedmult = 0;
    float oldHighest = 0, oldLowest = 0, newHighest = 0, newLowest = 0;
    float highGapPercent = 0, lowGapPercent = 0, topVar = 0, bottomVar = 0;

    void Awake() override;
};

class NativeTexture : public Behaviour {
public:
    std::vector<std::shared_ptr<Texture>> textures;  // by language: 0 English, 1 Arabic
    Ref<CanvasImage> rawImage;
    Ref<OverlayImage> guiTexture;
    int targetSelectedLanguage = -1;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply();
};

// One vertex of a canvas element's mesh, as a mesh effect sees it.
struct UIVertex {
    Vec3 position{0, 0, 0};
    Color color = Color::White();
    Vec2 uv{0, 0};
};

class Gradient : public Behaviour {
public:
    Color topColor = Color::White();
    Color bottomColor = Color::Black();

    // Called with the element's vertices each time its mesh is rebuilt.
    void ModifyMesh(std::vector<UIVertex>& vertices) const;
};

// Markers for pictures meant for one screen orientation; they do nothing.
class LandscapeRawImage : public Behaviour {};
class PortraitRawImage : public Behaviour {};

}  // namespace cl
