/*
 * Keeps the list of enabled canvases and turns it, on request, into one flat back-to-front list of
 * graphics. drawOrder picks the canvases that form a layer of their own, sorts them, and has
 * collect walk each one's object tree and append what it finds. The canvases are held by raw
 * pointer, so each has to withdraw before it is destroyed. The layer and draw lists are members
 * reused from call to call, which means the reference a caller holds shows the newest result.
 */
#include "platform/ui/UiService.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {

UiService::UiService(World&) {}

void UiService::setScreenSize(const glm::vec2& pixels) {
    // The negated form also refuses a NaN, for which every comparison is false; testing for x <= 0
    // would let it through.
    if (!(pixels.x > 0 && pixels.y > 0)) {
        logError("interface: screen size ", pixels.x, "x", pixels.y, " is not positive; it stays ", screenSize_.x, "x",
                 screenSize_.y);
        return;
    }
    screenSize_ = pixels;
}

void UiService::setSpriteAlpha(const std::string& path, std::shared_ptr<const SpriteAlpha> alpha) {
    // A null alpha removes the entry, so a key in the map always has pixel data behind it.
    if (alpha) spriteAlpha_[path] = std::move(alpha);
    else spriteAlpha_.erase(path);
}

const SpriteAlpha* UiService::spriteAlpha(const std::string& path) const {
    auto it = spriteAlpha_.find(path);
    return it == spriteAlpha_.end() ? nullptr : it->second.get();
}

void UiService::enrol(Canvas& canvas) {
    // A canvas listed twice would have its whole subtree drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiService::withdraw(Canvas& canvas) {
    auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
    if (it != canvases_.end()) canvases_.erase(it);
}

void UiService::shutdown(World&) {
    canvases_.clear();
    layers_.clear();
    drawOrder_.clear();
}

namespace {
// A canvas is drawn when no canvas above it is switched off.
bool enclosingCanvasesEnabled(const Canvas& canvas) {
    for (GameObject* g = canvas.gameObject()->parentObject(); g; g = g->parentObject())
        if (const Canvas* c = g->getComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}
}  // namespace

const std::vector<UiDrawItem>& UiService::drawOrder() {
    layers_.clear();
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        if (!c->isActiveAndEnabled()) continue;
        // A nested canvas without its own sorting gets no layer here; collect reaches its graphics
        // through the canvas above it.
        if (!c->isRootCanvas() && !c->overrideSorting) continue;
        if (!enclosingCanvasesEnabled(*c)) continue;
        layers_.push_back({c->sortOrder, i, c});
    }
    // The enrolment index makes every key unique, so a plain sort is stable and allocates nothing.
    std::sort(layers_.begin(), layers_.end(), [](const Layer& a, const Layer& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.enrolled < b.enrolled;
    });
    drawOrder_.clear();
    for (const Layer& l : layers_) collect(*l.canvas->gameObject(), *l.canvas, true);
    return drawOrder_;
}

void UiService::collect(const GameObject& object, Canvas& layer, bool layerRoot) {
    if (!object.activeInHierarchy()) return;
    // The check is skipped for the layer's own root, since a nested canvas with overrideSorting
    // would otherwise return here and leave its layer empty.
    if (!layerRoot) {
        // A nested canvas that sorts itself is a layer of its own; a switched-off one hides its subtree.
        if (const Canvas* c = object.getComponent<Canvas>(); c && (!c->enabled() || c->overrideSorting)) return;
    }
    for (const auto& component : object.components())
        if (auto* g = dynamic_cast<Graphic*>(component.get()); g && g->enabled()) drawOrder_.push_back({g, &layer});
    for (const Transform* child : object.transform()->children()) collect(*child->gameObject(), layer, false);
}

}  // namespace platform
