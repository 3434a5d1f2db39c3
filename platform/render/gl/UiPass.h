#pragma once
// Draws the interface over the finished picture, at the target's full resolution: every graphic
// in UiService's draw order, canvases scaled to the target, pictures tinted and filled (a health
// bar, a radial timer), texts from the glyph atlas in their rich-text colours, all faded by
// their canvas groups. Quads sharing a texture go out in one draw. A text is laid out again only
// when its string, size, rectangle, colour or alignment changes.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/render/gl/FontFaces.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/StreamBuffer.h"
#include "platform/render/gl/TextLayout.h"
#include "platform/render/gl/TextureCache.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Image;
class UiService;
class World;

class UiPass {
public:
    explicit UiPass(TextureCache& textures);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void draw(World& world, const RenderTarget& target, RenderStats& stats);
    bool fontsReady() const { return fonts_.ready(); }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;  // place in the picture's rectangle, 0..1, for radial fills
        glm::vec4 fill;   // kind, amount, origin, clockwise
    };
    struct Command {
        GLuint texture;
        GLsizei first;
        GLsizei count;
    };
    struct CachedText {
        std::string text;
        std::string font;
        int pixelSize = 0;
        int minPixelSize = 0;
        UiRect area;
        Color color;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool richText = true;
        std::uint32_t atlasGeneration = 0;
        std::uint64_t frame = 0;
        std::vector<PlacedGlyph> glyphs;
    };

    void addImage(const Image& image, float scale, UiService& ui);
    void addText(const Text& text, float scale);
    void quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const Color& color, glm::vec2 localMin,
              glm::vec2 localMax, const glm::vec4& fill, GLuint texture);

    TextureCache& textures_;
    FontFaces fonts_;
    GlyphAtlas atlas_;
    TextLayout layout_;
    GlProgram program_;
    GLint screen_ = -1;
    GLuint vao_ = 0;
    StreamBuffer vertices_;
    std::vector<Vertex> batch_;
    std::vector<Command> commands_;
    std::unordered_map<std::uint64_t, CachedText> texts_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
