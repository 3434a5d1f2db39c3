#pragma once
// Marks an object as too costly for the low and lowest presets: a level hides it there.

#include "platform/core/Component.h"

namespace gloam {

class Low : public platform::Component {};

}  // namespace gloam
