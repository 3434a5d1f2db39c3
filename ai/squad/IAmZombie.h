#pragma once
// The target marker on every enemy: the view sensor lists these for whoever watches, and hits
// meant for the enemy's brain arrive through it.

#include "platform/core/Component.h"

namespace gloam {

class IAmZombie : public platform::Component {};

}  // namespace gloam
