/*
 * Sends Recast's errors and warnings to the engine log with the current tile's coordinates;
 * messages of other categories are dropped, and a length of zero or less gives empty text.
 */
#include "platform/nav/NavBuildContext.h"

#include <string_view>

#include "platform/core/Log.h"

namespace platform {

void NavBuildContext::doLog(const rcLogCategory category, const char* message, const int length) {
    const std::string_view text(message, length > 0 ? static_cast<std::size_t>(length) : 0);
    if (category == RC_LOG_ERROR)
        logError("navmesh bake, tile (", tileX_, ", ", tileZ_, "): ", text);
    else if (category == RC_LOG_WARNING)
        logWarning("navmesh bake, tile (", tileX_, ", ", tileZ_, "): ", text);
}

}  // namespace platform
