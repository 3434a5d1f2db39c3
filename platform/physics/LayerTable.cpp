/*
 * Stores the layer names and, for each layer, a row of bits naming the layers it collides with.
 * setCollide writes both rows of a pair, so either row can answer for it. Layer numbers are
 * checked before indexing: setters log and change nothing, getters return an empty result.
 */
#include "platform/physics/LayerTable.h"

#include "platform/core/Log.h"

namespace platform {

LayerTable::LayerTable() {
    names_[0] = "Default";
    matrix_.fill(kAllLayers);
}

bool LayerTable::setName(int layer, std::string_view name) {
    if (!isValid(layer)) {
        logError("LayerTable::setName: layer ", layer, " is outside 0..31; name '", name, "' not set");
        return false;
    }
    if (!name.empty()) {
        // Giving a layer the name it already has passes, since the holder is then the layer
        // itself.
        const int holder = find(name);
        if (holder >= 0 && holder != layer) {
            logError("LayerTable::setName: name '", name, "' already names layer ", holder,
                     "; layer ", layer, " keeps '", names_[layer], "'");
            return false;
        }
    }
    names_[layer] = std::string(name);
    return true;
}

const std::string& LayerTable::name(int layer) const {
    // The function returns a reference, so an invalid layer needs an empty string that outlives
    // the call.
    static const std::string none;
    return isValid(layer) ? names_[layer] : none;
}

int LayerTable::find(std::string_view name) const {
    // Without this, an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i) {
        if (names_[i] == name) return i;
    }
    return -1;
}

void LayerTable::setCollide(int a, int b, bool collide) {
    if (!isValid(a) || !isValid(b)) {
        logError("LayerTable::setCollide: layers ", a, " and ", b, " must both be in 0..31; matrix unchanged");
        return;
    }
    if (collide) {
        // For layers 2 and 5 this sets bit 5 in row 2 and bit 2 in row 5.
        matrix_[a] |= bit(b);
        matrix_[b] |= bit(a);
    } else {
        matrix_[a] &= ~bit(b);
        matrix_[b] &= ~bit(a);
    }
}

bool LayerTable::collide(int a, int b) const {
    return isValid(a) && isValid(b) && (matrix_[a] & bit(b)) != 0;
}

std::uint32_t LayerTable::collisionMask(int layer) const {
    return isValid(layer) ? matrix_[layer] : 0u;
}

std::uint32_t LayerTable::mask(std::initializer_list<std::string_view> names) const {
    std::uint32_t result = 0;
    for (std::string_view name : names) {
        const int layer = find(name);
        if (layer < 0) {
            logWarning("LayerTable::mask: no layer is named '", name, "'; it adds nothing to the mask");
            continue;
        }
        result |= bit(layer);
    }
    return result;
}

// Looks the name up on each call, so a later rename takes effect. If layer 2 holds it, the mask is
// 0xfffffffb.
std::uint32_t LayerTable::defaultQueryMask() const {
    const int ignored = find("Ignore Raycast");
    return ignored < 0 ? kAllLayers : (kAllLayers & ~bit(ignored));
}

}  // namespace platform
