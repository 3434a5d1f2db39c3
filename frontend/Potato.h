#pragma once
// Marks an object as too costly for the lowest preset: a level hides it there (from its next start).

#include "platform/core/Component.h"

namespace gloam {

class Potato : public platform::Component {};

}  // namespace gloam
