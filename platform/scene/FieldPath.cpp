/*
 * Writes a field path as text by recursing to the outermost parent first; the parents must still
 * exist.
 */
#include "platform/scene/FieldPath.h"

namespace platform {

std::string FieldPath::str() const {
    std::string out = parent_ ? parent_->str() : std::string();
    if (isIndex_) return out + "[" + std::to_string(index_) + "]";
    if (!out.empty() && !name_.empty()) out += ".";
    out.append(name_);
    return out;
}

}  // namespace platform
