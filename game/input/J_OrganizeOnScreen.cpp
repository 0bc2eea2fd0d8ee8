/*
 * Places an object at a viewport point of its camera and compares screen sizes each frame, so the
 * placement is worked out again only after a change.
 */
#include "input/J_OrganizeOnScreen.h"

#include "core/World.h"
#include "render/Camera.h"
#include "render/Screen.h"

namespace shadeon::game {

using namespace shadeon;

void J_OrganizeOnScreen::onCreate() {
    tran = &transform();
    scrnX = scrnY = 0;
}

void J_OrganizeOnScreen::onFrame() {
    Camera* c = cam;
    // Leaves before the size is recorded, so a camera assigned later still triggers the first
    // placement.
    if (!c) return;
    const Screen* screen = world().tryService<Screen>();
    const float w = static_cast<float>(screen ? screen->width() : Screen::kDefaultWidth);
    const float h = static_cast<float>(screen ? screen->height() : Screen::kDefaultHeight);
    if (scrnX == w && scrnY == h) return;
    tran->setPosition(c->viewportToWorldPoint({xPercent, yPercent, length}));
    scrnX = w;
    scrnY = h;
}

}  // namespace shadeon::game
