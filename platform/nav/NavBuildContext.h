#pragma once
// Recast's build context: its warnings and errors go to the engine log, tagged with the tile.

#include <Recast.h>

namespace platform {

class NavBuildContext : public rcContext {
public:
    NavBuildContext() : rcContext(true) { enableTimer(false); }

    void setTile(int x, int z) {
        tileX_ = x;
        tileZ_ = z;
    }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override;

private:
    int tileX_ = 0;
    int tileZ_ = 0;
};

}  // namespace platform
