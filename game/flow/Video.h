#pragma once
#include "core/Behaviour.h"
#include "core/Ref.h"
#include "core/SceneObject.h"
#include "ui/UiRawImage.h"
#include "ui/VideoPlayer.h"

namespace shadeon::game {

// Shows the video player's picture on the raw image of the same object, once there is one.
class Video : public shadeon::Behaviour {
public:
    void onStart() override {
        videoPlayer = object().getComponent<shadeon::VideoPlayer>();
        rawImage = object().getComponent<shadeon::UiRawImage>();
    }
    void onFrame() override {
        if (!videoPlayer || !videoPlayer->currentPicture()) return;
        rawImage->setPicture(videoPlayer->currentPicture());
    }
    static void describe(shadeon::ClassBuilder<Video>& c) { c.name("Video").base<shadeon::Behaviour>(); }

private:
    shadeon::Ref<shadeon::VideoPlayer> videoPlayer;
    shadeon::Ref<shadeon::UiRawImage> rawImage;
};

}  // namespace shadeon::game
