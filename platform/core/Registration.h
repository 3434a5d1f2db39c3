#pragma once
// Everything a component's .cpp needs to register its type, fields and methods.

#include "platform/core/GameObject.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
