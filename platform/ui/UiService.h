#pragma once
// The interface's shared state in a world: the screen size in pixels that canvases scale to,
// the enabled canvases, the alpha of known pictures, and the draw order a renderer and the
// event system walk.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/WorldService.h"
#include "platform/ui/SpriteAlpha.h"

namespace platform {

class Canvas;
class GameObject;
class Graphic;

// One graphic in draw order, with the canvas whose layer it is drawn in.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* layer = nullptr;
};

class UiService : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::Interface;
    explicit UiService(World& world);

    glm::vec2 screenSize() const { return screenSize_; }
    // Pixels of the window or offscreen target; a size that is not positive is refused (logged).
    void setScreenSize(const glm::vec2& pixels);

    void setSpriteAlpha(const std::string& path, std::shared_ptr<const SpriteAlpha> alpha);
    // The alpha of the picture at `path`, or nullptr when no pixel data is known for it.
    const SpriteAlpha* spriteAlpha(const std::string& path) const;

    // Every enabled graphic of every drawn canvas, back to front: canvases (root canvases and
    // nested ones that override sorting) by sort order, ties in the order they were enabled;
    // inside a canvas parents before children and earlier siblings before later ones. The list
    // is rebuilt by each call and holds until objects are destroyed or moved.
    const std::vector<UiDrawItem>& drawOrder();

    // Canvas plumbing: called from Canvas::onEnable / onDisable.
    void enrol(Canvas& canvas);
    void withdraw(Canvas& canvas);

    void shutdown(World&) override;

private:
    struct Layer {
        int sortOrder = 0;
        std::size_t enrolled = 0;
        Canvas* canvas = nullptr;
    };
    void collect(const GameObject& object, Canvas& layer, bool layerRoot);

    glm::vec2 screenSize_{1920.f, 1080.f};
    std::unordered_map<std::string, std::shared_ptr<const SpriteAlpha>> spriteAlpha_;
    std::vector<Canvas*> canvases_;  // enabled canvases, in the order they were enabled
    std::vector<Layer> layers_;
    std::vector<UiDrawItem> drawOrder_;
};

}  // namespace platform
