#pragma once
// The level scene's controller as its content scene sees it. Scene events reach only objects of
// their own file, so the content's zones call this object, which hands the call to the one
// gamecontroller among the loaded scenes.

#include "platform/core/Component.h"

namespace gloam {

class gamecontroller;

class LevelLink : public platform::Component {
public:
    void LevelClear();

private:
    gamecontroller* controller(const char* call) const;
};

}  // namespace gloam
