/*
 * Builds a small lit room with an interface drawn over it, inside a world the caller supplies, and
 * keeps pointers to the parts that tests go on to change. The constructor does the building
 * through three helpers: one places a coloured shape, one places a rectangle on a parent, and one
 * puts text in such a rectangle. The objects are created through the world, so the pointers are
 * good only while it and they exist. The canvas has to be stored before any text is added, since
 * the text helper attaches to it.
 */
#include "tests/platform/render/RenderTestScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace render_test {

using namespace platform;

MeshRenderer* RenderTestScene::mesh(const char* name, PrimitiveMesh shape, glm::vec3 position, glm::vec3 scale,
                                    Color color) {
    GameObject* g = world.createObject(name);
    g->transform()->setPosition(position);
    g->transform()->setLocalScale(scale);
    auto* r = g->addComponent<MeshRenderer>();
    r->mesh = shape;
    r->material.color = color;
    return r;
}

// With both anchors and the pivot at zero, anchoredPosition is the offset of the element's minimum
// corner from the parent's, and sizeDelta is its whole size rather than a change to the parent's.
GameObject* RenderTestScene::element(const char* name, GameObject* parent, glm::vec2 min, glm::vec2 size) {
    GameObject* g = world.createObject(name, parent->transform());
    auto* r = g->addComponent<RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
    r->anchoredPosition = min;
    r->sizeDelta = size;
    return g;
}

Text* RenderTestScene::text(const char* name, const char* value, int fontSize, glm::vec2 min, glm::vec2 size) {
    auto* t = element(name, canvas, min, size)->addComponent<Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::white();
    return t;
}

// Scales a graphic's rectangle from canvas units to pixels. At 0.5 pixels per unit, a 400 by 40
// rectangle at (60, 960) becomes 200 by 20 at (30, 480).
UiRect RenderTestScene::pixelRect(const Graphic& graphic) {
    const float scale = graphic.canvas()->pixelsPerUnit();
    const UiRect r = graphic.rect();
    return {r.min * scale, r.size * scale};
}

RenderTestScene::RenderTestScene(World& w) : world(w) {
    auto* settings = world.createObject("Render Settings")->addComponent<RenderSettings>();
    settings->ambientLight = {0.12f, 0.12f, 0.15f, 1.f};
    settings->fog = true;
    settings->fogMode = FogMode::ExponentialSquared;
    settings->fogColor = {0.05f, 0.06f, 0.08f, 1.f};
    settings->fogDensity = 0.04f;

    // The plane mesh is 10 by 10, so this scale makes a 20 by 20 floor, reaching from z = -6 to 14
    // and passing under the camera.
    floor = mesh("Floor", PrimitiveMesh::Plane, {0, 0, 4}, {2, 1, 2}, {0.55f, 0.5f, 0.45f, 1});
    // Half of the 1.5 height is 0.75, so the crate rests on the floor.
    box = mesh("Crate", PrimitiveMesh::Box, {1.2f, 0.75f, 4}, glm::vec3(1.5f), {0.7f, 0.25f, 0.2f, 1});
    box->transform()->setEulerAngles({0, 30, 0});
    glow = mesh("Lantern", PrimitiveMesh::Sphere, {-1.6f, 0.6f, 3.2f}, glm::vec3(0.8f), {0.9f, 0.8f, 0.6f, 1});
    glow->material.emissionColor = {4.f, 2.8f, 1.2f, 1.f};
    mesh("Pillar", PrimitiveMesh::Cylinder, {-2.5f, 1.f, 6.5f}, {0.6f, 1.f, 0.6f}, {0.4f, 0.45f, 0.5f, 1});

    GameObject* sunObject = world.createObject("Moon");
    sunObject->transform()->setEulerAngles({50, -30, 0});
    sun = sunObject->addComponent<Light>();
    sun->lightType = LightType::Directional;
    sun->color = {0.6f, 0.65f, 0.8f, 1};
    sun->intensity = 0.9f;
    sun->shadows = LightShadows::Soft;

    GameObject* lampObject = world.createObject("Lamp");
    lampObject->transform()->setPosition({2.5f, 2.2f, 2.f});
    lamp = lampObject->addComponent<Light>();
    lamp->lightType = LightType::Point;
    lamp->color = {1.f, 0.6f, 0.3f, 1};
    lamp->intensity = 1.5f;
    lamp->range = 6.f;

    GameObject* cameraObject = world.createObject("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->transform()->setPosition({0, 2.2f, -2.5f});
    // Aimed after the position is set, because the direction is worked out from where the camera
    // stands.
    cameraObject->transform()->lookAt({0, 0.6f, 4.f});
    camera = cameraObject->addComponent<Camera>();
    camera->farClipPlane = 100.f;
    layer = cameraObject->addComponent<PostProcessLayer>();
    layer->antialiasingMode = AntialiasingMode::FastApproximate;

    volume = world.createObject("Post Volume")->addComponent<PostProcessVolume>();
    volume->isGlobal = true;
    volume->profile.bloom = {true, 1.5f, 1.f};
    volume->profile.vignette = {true, 0.4f};
    volume->profile.colorGrading = {true, 10.f, 10.f, 0.f};

    canvas = world.createObject("Canvas");
    canvas->addComponent<RectTransform>();
    auto* c = canvas->addComponent<Canvas>();
    c->referenceResolution = {1920.f, 1080.f};
    title = text("Title", "GLOAM", 120, {460, 840}, {1000, 180});
    // Subtitles sit on a dark band so they read over any floor.
    auto* caption = element("Caption", canvas, {560, 90}, {800, 110})->addComponent<Image>();
    // The band takes the same rectangle as the Chinese text and is created before it, making it
    // the earlier sibling on the canvas.
    caption->color = {0.f, 0.f, 0.f, 0.7f};
    chinese = text("Chinese", "<color=#ffd040>中文</color>测试", 72, {560, 90}, {800, 110});
    GameObject* bar = element("Health", canvas, {60, 960}, {400, 40});
    healthBar = bar->addComponent<Image>();
    healthBar->color = {0.8f, 0.1f, 0.1f, 1};
    healthBar->type = ImageType::Filled;
    healthBar->fillMethod = FillMethod::Horizontal;
    // Shows 0.6 of the bar's width, 240 of its 400 units; the fill amount depends on the Filled
    // type set above.
    healthBar->setFillAmount(0.6f);
}

}  // namespace render_test
