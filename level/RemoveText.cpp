/*
 * Empties the label on its own object by two routes that both end in RemoveTextFunc. update checks
 * the text every frame and schedules or cancels the clear by name, while RemoveTextFunction starts
 * a routine that waits in real time.
 */
#include "level/RemoveText.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"

namespace gloam {

using namespace platform;

GLOAM_COMPONENT(RemoveText, Component) {
    t.method("RemoveTextFunc", &RemoveText::RemoveTextFunc);
    t.method("RemoveTextFunction", &RemoveText::RemoveTextFunction);
}

namespace {
constexpr float kClearSeconds = 3.f;
}

void RemoveText::start() {
    text = Ref<Text>(gameObject()->getComponent<Text>());
    if (!text)
        logWarning("RemoveText on '", gameObject()->name(), "': the object has no Text label; nothing will be cleared");
}

void RemoveText::update() {
    const Text* label = text.get();
    if (!label) return;
    // Text that appears at 10 s is cleared at about 13 s, even if it was replaced at 12 s, because
    // the earliest scheduled call falls due first. Without the cancel on an empty frame, the later
    // calls would cut the next message short.
    if (!label->text.empty())
        invoke("RemoveTextFunc", kClearSeconds);
    else
        cancelInvoke("RemoveTextFunc");
}

void RemoveText::RemoveTextFunc() {
    if (Text* label = text.get()) label->setText("");
}

void RemoveText::RemoveTextFunction() { startRoutine(clearAfterRealTime()); }

Routine RemoveText::clearAfterRealTime() {
    co_await WaitForSecondsRealtime{kClearSeconds};
    RemoveTextFunc();
}

}  // namespace gloam
