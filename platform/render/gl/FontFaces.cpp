/*
 * Loads typefaces, picks the face and glyph for a character and measures glyphs, caching the
 * answers. A face is known by its index in faces_, with sizes_ kept parallel; the constructor
 * loads the defaults first so that they land on kLatin and kCjk. faceFor() yields the index that
 * resolve() starts from, and the GlyphSource it returns feeds advance(). A FreeType face holds one
 * active size at a time, so sizing goes through sized().
 */
#include "platform/render/gl/FontFaces.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace platform {
namespace {
// Debian's fonts-dejavu-core and fonts-wqy-microhei (tools/setup installs both).
constexpr const char* kLatinFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}  // namespace

FontFaces::FontFaces() {
    if (FT_Init_FreeType(&library_) != 0) {
        logError("fonts: FreeType does not start; texts are not drawn");
        // Null makes load() refuse further files and the destructor skip the library.
        library_ = nullptr;
        return;
    }
    load(kLatinFile, "the Latin font (package fonts-dejavu-core)");
    load(kCjkFile, "the Chinese and Japanese font (package fonts-wqy-microhei)");
    ready_ = faces_[kLatin] && faces_[kCjk];
}

FontFaces::~FontFaces() {
    // Faces belong to the library and must be released while it still exists.
    for (FT_Face f : faces_)
        if (f) FT_Done_Face(f);
    if (library_) FT_Done_FreeType(library_);
}

int FontFaces::load(const std::string& file, const std::string& what) {
    FT_Face face = nullptr;
    if (!library_ || FT_New_Face(library_, file.c_str(), 0, &face) != 0) {
        logError("fonts: ", what, " cannot be read from ", file, "; characters it draws fall back to other faces");
        face = nullptr;
    }
    // A failed face still takes a slot, holding null, so later indices do not shift: without the
    // Latin file, the second font is still kCjk.
    faces_.push_back(face);
    sizes_.push_back(0);
    return int(faces_.size()) - 1;
}

int FontFaces::faceFor(const std::string& fontPath) {
    if (fontPath.empty()) return kLatin;
    auto it = byPath_.find(fontPath);
    if (it != byPath_.end()) return it->second;
    int id = load(contentPath(fontPath), "font '" + fontPath + "'");
    // The fallback is stored under the path as well, which keeps a bad file from being opened
    // again.
    if (!faces_[std::size_t(id)]) id = kLatin;
    byPath_.emplace(fontPath, id);
    return id;
}

GlyphSource FontFaces::resolve(int primary, char32_t codepoint) {
    // Face in the upper half, character in the lower: face 1 with U+4E00 is 0x100004E00.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(primary)) << 32) | codepoint;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // FT_Get_Char_Index answers 0 for a character the face lacks. If every face does, this default
    // stands and is cached too.
    GlyphSource found{kLatin, 0};
    for (int face : {primary, kLatin, kCjk}) {
        if (face < 0 || face >= int(faces_.size()) || !faces_[std::size_t(face)]) continue;
        if (const FT_UInt index = FT_Get_Char_Index(faces_[std::size_t(face)], FT_ULong(codepoint))) {
            found = {face, index};
            break;
        }
    }
    glyphs_.emplace(key, found);
    return found;
}

FT_Face FontFaces::sized(int face, int pixelSize) {
    if (face < 0 || face >= int(faces_.size())) return nullptr;
    FT_Face f = faces_[std::size_t(face)];
    if (!f) return nullptr;
    if (sizes_[std::size_t(face)] != pixelSize) {
        // A width of 0 tells FreeType to use the height for both.
        FT_Set_Pixel_Sizes(f, 0, FT_UInt(pixelSize));
        sizes_[std::size_t(face)] = pixelSize;
    }
    return f;
}

FontMetrics FontFaces::metrics(int face, int pixelSize) {
    FT_Face f = sized(face, pixelSize);
    if (!f) f = sized(kLatin, pixelSize);
    // With no usable face, layout still gets plausible numbers: 16, 4 and 23 at 20 pixels.
    if (!f) return {float(pixelSize) * 0.8f, float(pixelSize) * 0.2f, float(pixelSize) * 1.15f};
    const FT_Size_Metrics& m = f->size->metrics;
    // FreeType counts in 64ths of a pixel, so 1280 is 20 pixels. Its descender is normally
    // negative, hence the fabs.
    return {float(m.ascender) / 64.f, std::fabs(float(m.descender)) / 64.f, float(m.height) / 64.f};
}

float FontFaces::advance(const GlyphSource& source, int pixelSize) {
    const std::uint64_t key =
        (std::uint64_t(std::uint32_t(source.face) & 0xffu) << 48) | (std::uint64_t(pixelSize) << 32) | source.index;
    auto it = advances_.find(key);
    if (it != advances_.end()) return it->second;
    FT_Face f = sized(source.face, pixelSize);
    // A glyph that cannot be loaded advances by half the pixel size, 10 at 20 pixels, and that
    // value is cached like a measured one.
    const float a = f && FT_Load_Glyph(f, source.index, FT_LOAD_TARGET_LIGHT) == 0
                        ? float(f->glyph->advance.x) / 64.f
                        : float(pixelSize) * 0.5f;
    return advances_.emplace(key, a).first->second;
}

}  // namespace platform
