#pragma once
// Clears the text label on its object three seconds of game time after the first frame in which
// the label was not empty, whatever it says by then. Every non-empty frame schedules a clear;
// the first empty frame cancels the ones still pending.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace gloam {

class RemoveText : public platform::Component {
public:
    platform::Ref<platform::Text> text;  // the label on the same object, taken at start

    // Called by name when a scheduled clear falls due.
    void RemoveTextFunc();
    // Clears the label after three seconds of real time, whatever the time scale.
    void RemoveTextFunction();

    void start() override;
    void update() override;

private:
    platform::Routine clearAfterRealTime();
};

}  // namespace gloam
