/*
 * Works once per frame from beginFrame: the store retries its pending writes first and its trouble
 * notice is taken after that, so trouble raised by the retry shows in the same frame. The overlay
 * is a root canvas with a dark band and a text; notice_ refers to the root, and hideAt_ holds the
 * time at which beginFrame destroys it.
 */
#include "platform/app/StoreUpkeep.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/StoredPreferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

// Above every canvas a scene may bring.
constexpr int kOverlaySortOrder = 30000;

// The anchors span the parent's width at its top edge. With the pivot on the band's own top edge,
// y -40 and height 90 make it cover 40 to 130 units below the parent's top.
RectTransform* band(GameObject& object) {
    auto* rect = object.addComponent<RectTransform>();
    rect->anchorMin = {0.f, 1.f};
    rect->anchorMax = {1.f, 1.f};
    rect->pivot = {0.5f, 1.f};
    rect->anchoredPosition = {0.f, -40.f};
    rect->sizeDelta = {0.f, 90.f};
    return rect;
}

}  // namespace

StoreUpkeep::StoreUpkeep(World& world) : StoreUpkeep(world, StoredPreferences::shared()) {}

StoreUpkeep::StoreUpkeep(World&, StoredPreferences& store) : store_(store) {}

void StoreUpkeep::beginFrame(World& world) {
    const double now = world.time().realtimeSinceStartup();
    store_.retryPending(now);
    if (store_.takeSaveTroubleNotice()) {
        show(world);
        hideAt_ = now + kShowSeconds;
    }
    // A notice shown just above has its end five seconds ahead, so it is not destroyed in the same
    // pass.
    if (GameObject* shown = notice_.get(); shown && now >= hideAt_) {
        world.destroy(shown);
        notice_.reset();
    }
}

void StoreUpkeep::show(World& world) {
    GameObject* root = world.createObject("Save Trouble Notice");
    root->addComponent<RectTransform>();
    root->addComponent<Canvas>()->sortOrder = kOverlaySortOrder;
    world.dontDestroyOnLoad(root);

    GameObject* shade = world.createObject("Shade", root->transform());
    band(*shade);
    shade->addComponent<Image>()->color = {0.f, 0.f, 0.f, 0.75f};

    // Inactive until its key is set: the label looks its entry up when it wakes.
    GameObject* label = world.createObject("Message", root->transform());
    label->setActive(false);
    band(*label);
    auto* text = label->addComponent<Text>();
    text->text = kMessage;
    text->stringKey = kMessageKey;
    text->fontSize = 48;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1.f, 0.85f, 0.3f, 1.f};
    label->setActive(true);
    notice_ = root;
}

}  // namespace platform
