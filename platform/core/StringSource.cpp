/*
 * Keeps one provider function for the whole process and asks it for a world's string source when
 * needed.
 */
#include "platform/core/StringSource.h"

namespace platform {
namespace {
StringSource::Provider& provider() {
    static StringSource::Provider p = nullptr;
    return p;
}
}  // namespace

void StringSource::install(Provider p) { provider() = p; }

StringSource* StringSource::of(World& world) { return provider() ? provider()(world) : nullptr; }

}  // namespace platform
