/*
 * Gathers the interface into one list of triangles and draws it with blending in the order given
 * by UiService. draw() walks the items and hands them to addImage() or addText(), which turn them
 * into quads in target pixels; quad() appends six vertices and opens a new command when the
 * texture changes. Once all items are in, the vertices are uploaded together and the commands
 * replayed. Laid-out texts are kept between frames and dropped when a frame doesn't use them.
 */
#include "platform/render/gl/UiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiService.h"

namespace platform {
namespace {

std::uint64_t keyOf(const Object& o) { return o.handle().key(); }

UiRect scaled(const UiRect& r, float s) { return {r.min * s, r.size * s}; }

}  // namespace

// The layout keeps references to the fonts and the atlas, so those members must stay declared
// before it: members are built in declaration order and destroyed in reverse.
UiPass::UiPass(TextureCache& textures) : textures_(textures), atlas_(fonts_), layout_(fonts_, atlas_) {
    program_.build("interface", shaders::kUiVertex, shaders::kUiFragment);
    program_.bindSampler("uTexture", 0);
    screen_ = program_.uniform("uScreen");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // An empty upload creates the buffer and leaves it bound, which the attribute pointers below
    // need: the vertex array records the buffer bound at each of those calls. Later uploads refill
    // the same buffer name, so this setup stays valid.
    vertices_.upload(nullptr, 0);
    const auto stride = GLsizei(sizeof(Vertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, fill)));
    glBindVertexArray(0);
}

UiPass::~UiPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiPass::quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const Color& color,
                  glm::vec2 localMin, glm::vec2 localMax, const glm::vec4& fill, GLuint texture) {
    const glm::vec4 c{color.r, color.g, color.b, color.a};
    const Vertex v00{min, uvMin, c, localMin, fill};
    const Vertex v10{{max.x, min.y}, {uvMax.x, uvMin.y}, c, {localMax.x, localMin.y}, fill};
    const Vertex v11{max, uvMax, c, localMax, fill};
    const Vertex v01{{min.x, max.y}, {uvMin.x, uvMax.y}, c, {localMin.x, localMax.y}, fill};
    // Only neighbouring quads share a command, because reordering would change what covers what.
    // Textures A, A, B, A make three commands.
    if (commands_.empty() || commands_.back().texture != texture)
        commands_.push_back({texture, GLsizei(batch_.size()), 0});
    batch_.insert(batch_.end(), {v00, v10, v11, v00, v11, v01});
    commands_.back().count += 6;
}

void UiPass::addImage(const Image& image, float scale, UiService& ui) {
    const Color color = image.effectiveColor();
    if (color.a <= 0) return;
    UiRect r = scaled(image.rect(), scale);
    if (r.size.x <= 0 || r.size.y <= 0) return;
    GLuint texture = textures_.white().id();
    if (!image.sprite.empty()) {
        const CachedTexture& t = textures_.get(image.sprite.path, TextureUse::Interface);
        texture = t.texture.id();
        // The event system's alpha hit tests use the pixels once someone has decoded them.
        if (t.alpha && !ui.spriteAlpha(image.sprite.path)) ui.setSpriteAlpha(image.sprite.path, t.alpha);
        if (image.preserveAspect && t.loaded && t.texture.height() > 0) {
            // Fits the picture inside the rectangle and centres it: a square picture in 200 by 100
            // has aspect 1 against 2, so it becomes 100 by 100.
            const float aspect = float(t.texture.width()) / float(t.texture.height());
            const glm::vec2 fitted = r.size.x / r.size.y > aspect ? glm::vec2(r.size.y * aspect, r.size.y)
                                                                  : glm::vec2(r.size.x, r.size.x / aspect);
            r = {r.center() - fitted * 0.5f, fitted};
        }
    }
    // The drawn part of the rectangle as fractions. It crops position and texture coordinates
    // alike, so a partial fill cuts the picture instead of squeezing it. An amount of 0.25 from
    // the far edge gives lo.x = 0.75, the right-hand quarter.
    glm::vec2 lo{0.f}, hi{1.f};
    glm::vec4 fill{0.f};
    if (image.type == ImageType::Filled) {
        const float amount = image.fillAmount();
        if (amount <= 0) return;
        const bool fromFarEdge = image.fillOrigin == 1;
        switch (image.fillMethod) {
            case FillMethod::Horizontal:
                if (fromFarEdge) lo.x = 1.f - amount;
                else hi.x = amount;
                break;
            case FillMethod::Vertical:
                if (fromFarEdge) lo.y = 1.f - amount;
                else hi.y = amount;
                break;
            case FillMethod::Radial90:
            case FillMethod::Radial180:
            case FillMethod::Radial360: {
                const float kind = image.fillMethod == FillMethod::Radial90 ? 1.f
                                   : image.fillMethod == FillMethod::Radial180 ? 2.f
                                                                               : 3.f;
                // Radial fills keep the full quad and pass their parameters on in the vertices.
                // Kind 0, left by the other paths, means no radial fill.
                fill = {kind, amount, float(std::clamp(image.fillOrigin, 0, 3)), image.fillClockwise ? 1.f : 0.f};
                break;
            }
        }
    }
    quad(r.min + r.size * lo, r.min + r.size * hi, lo, hi, color, lo, hi, fill, texture);
}

void UiPass::addText(const Text& text, float scale) {
    // The group's fade is applied when quads are made and is not part of the cached layout, so
    // fading a panel doesn't lay its texts out again.
    const float groupAlpha = CanvasGroup::alphaOf(*text.gameObject());
    if (groupAlpha <= 0 || text.text.empty()) return;
    const int pixelSize = std::clamp(int(std::lround(float(text.fontSize) * scale)), 0, GlyphAtlas::kMaxPixelSize);
    const int minPixelSize =
        std::clamp(int(std::lround(float(text.smallestFontSize()) * scale)), 0, GlyphAtlas::kMaxPixelSize);
    const UiRect area = scaled(text.rect(), scale);
    CachedText& c = texts_[keyOf(text)];
    // A change in the atlas generation also forces a new layout, since the cached glyphs hold page
    // numbers and texture coordinates from the atlas. Any new input to the layout must be added
    // both to this test and to the copies below.
    if (c.text != text.text || c.font != text.font.path || c.pixelSize != pixelSize ||
        c.minPixelSize != minPixelSize || !(c.area == area) ||
        !(c.color == text.color) || c.alignment != text.alignment || c.richText != text.richText ||
        c.atlasGeneration != atlas_.generation()) {
        c.text = text.text;
        c.font = text.font.path;
        c.pixelSize = pixelSize;
        c.minPixelSize = minPixelSize;
        c.area = area;
        c.color = text.color;
        c.alignment = text.alignment;
        c.richText = text.richText;
        c.atlasGeneration = atlas_.generation();
        layout_.layout(text.richTextRuns(), fonts_.faceFor(c.font), pixelSize, minPixelSize, text.alignment, area,
                       c.glyphs);
    }
    // Marks the entry as used, which spares it from the sweep in draw().
    c.frame = frame_;
    if (text.outline && text.outlineWidth > 0) {
        // The glyphs' shape copied around them in the outline colour, under the glyphs.
        const float w = std::max(1.f, text.outlineWidth * scale);
        static constexpr glm::vec2 kAround[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        // All outline quads go in before any glyph, so one letter's outline can't cover its
        // neighbour.
        for (const PlacedGlyph& g : c.glyphs) {
            Color color = text.outlineColor;
            color.a *= g.color.a * groupAlpha;
            for (const glm::vec2& d : kAround)
                quad(g.min + d * w, g.max + d * w, g.uvMin, g.uvMax, color, {0.f, 0.f}, {0.f, 0.f}, glm::vec4(0.f),
                     atlas_.page(g.page).id());
        }
    }
    for (const PlacedGlyph& g : c.glyphs) {
        Color color = g.color;
        color.a *= groupAlpha;
        quad(g.min, g.max, g.uvMin, g.uvMax, color, {0.f, 0.f}, {0.f, 0.f}, glm::vec4(0.f), atlas_.page(g.page).id());
    }
}

void UiPass::draw(World& world, const RenderTarget& target, RenderStats& stats) {
    // Advanced before any text is added, so entries stamped in earlier frames differ from it in
    // the sweep below.
    ++frame_;
    atlas_.beginFrame();
    batch_.clear();
    commands_.clear();
    UiService& ui = world.service<UiService>();
    const Canvas* layer = nullptr;
    float scale = 1.f;
    for (const UiDrawItem& item : ui.drawOrder()) {
        if (item.layer != layer) {
            layer = item.layer;
            scale = layer->pixelsPerUnit();
        }
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) addImage(*image, scale, ui);
        else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) addText(*text, scale);
    }
    // Texts that were removed, emptied or fully faded were not stamped this frame and lose their
    // entry. The sweep comes before the early return so that it also runs when nothing is drawn.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.frame != frame_) it = texts_.erase(it);
        else ++it;
    }
    if (commands_.empty() || !program_.valid()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque target keeps it opaque: 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(screen_, float(target.width), float(target.height));
    glBindVertexArray(vao_);
    vertices_.upload(batch_.data(), batch_.size() * sizeof(Vertex));
    glActiveTexture(GL_TEXTURE0);
    for (const Command& c : commands_) {
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glDrawArrays(GL_TRIANGLES, c.first, c.count);
        ++stats.drawCalls;
        ++stats.interfaceDraws;
    }
    glBindVertexArray(0);
    // Blending is switched off again, but depth testing and culling stay disabled, so a pass that
    // needs them has to enable them itself.
    glDisable(GL_BLEND);
}

}  // namespace platform
