#pragma once
// One entry of the level select: the level's key in the store and the lock on its button.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace gloam {

struct LevelDetail {
    std::string levelIndex;  // the decimal level number, which is also its store key
    platform::Ref<platform::GameObject> imgLock;
};

inline void describeRecord(platform::RecordBuilder<LevelDetail>& r) {
    r.field("levelIndex", &LevelDetail::levelIndex);
    r.field("imgLock", &LevelDetail::imgLock);
}

}  // namespace gloam
