// Two share buttons that scenes carry with a picture and a text to post.
// Posting to social services is not part of the game, so pressing them does
// nothing.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"

#include <memory>
#include <string>

namespace cl {

class Facebook_Sharing : public Behaviour {
public:
    std::shared_ptr<Texture> textureForPost;
    std::string text;
    void Awake() override {}
    void OnPointerUp(const PointerEvent&) override {}
};

class TwitterSharing : public Behaviour {
public:
    std::shared_ptr<Texture> textureForPost;
    std::string text;
    void Awake() override {}
    void OnPointerUp(const PointerEvent&) override {}
};

}  // namespace cl
