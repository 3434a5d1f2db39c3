/*
 * Finds interface objects by name or label and operates buttons through them. press() calls the
 * button directly, while tap() sends a click at the button's centre through the event system, so
 * it also fails when something else receives the click. Failures to press or tap are logged and
 * return false; the text lookups return nullopt instead.
 */
#include "platform/ui/UiQuery.h"

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

GameObject* UiQuery::findObject(std::string_view name) const {
    return findObjectWith(name, [](const GameObject&) { return true; });
}

Button* UiQuery::findButton(std::string_view nameOrLabel) const {
    // A match by object name wins over any match by label.
    if (Button* b = find<Button>(nameOrLabel)) return b;
    Button* inactive = nullptr;
    for (GameObject* g : world_.objects()) {
        if (g->scene()->hidden) continue;
        Button* b = g->getComponent<Button>();
        if (!b) continue;
        bool labelled = false;
        // Labels are compared without markup and must match in full, so "<b>Play</b>" is found as
        // "Play" when rich text is on.
        for (const Text* t : g->getComponentsInChildren<Text>(true)) labelled = labelled || t->plainText() == nameOrLabel;
        if (!labelled) continue;
        if (g->activeInHierarchy()) return b;
        // Remembers the first inactive match but keeps looking, since an active button with the
        // same label is preferred.
        if (!inactive) inactive = b;
    }
    return inactive;
}

bool UiQuery::press(std::string_view nameOrLabel) {
    Button* b = findButton(nameOrLabel);
    if (!b) {
        logWarning("interface query: no button named or labelled '", nameOrLabel, "'; nothing is pressed");
        return false;
    }
    if (!b->press()) {
        logWarning("interface query: button '", b->gameObject()->name(), "' cannot be operated now (",
                   b->gameObject()->activeInHierarchy() ? "not interactable" : "inactive", "); nothing is pressed");
        return false;
    }
    return true;
}

bool UiQuery::tap(std::string_view nameOrLabel) {
    Button* b = findButton(nameOrLabel);
    if (!b) {
        logWarning("interface query: no button named or labelled '", nameOrLabel, "'; nothing is tapped");
        return false;
    }
    const RectTransform* area = b->gameObject()->getComponent<RectTransform>();
    const Canvas* canvas = area ? area->canvas() : nullptr;
    if (!canvas || !b->gameObject()->activeInHierarchy()) {
        logWarning("interface query: button '", b->gameObject()->name(), "' is not on a shown canvas; nothing is tapped");
        return false;
    }
    // Read before the click, because handlers run by it may switch the button off, and such a tap
    // still counts as a success.
    const bool operable = b->isInteractable();
    GameObject* clicked = world_.service<EventSystem>().click(canvas->canvasToScreen(area->rect().center()));
    if (clicked != b->gameObject()) {
        logWarning("interface query: a tap on button '", b->gameObject()->name(), "' reached ",
                   clicked ? "'" + clicked->name() + "'" : std::string("no button"), " instead");
        return false;
    }
    // Reaching the button is not enough: the click can land on it while it is switched off.
    if (!operable) {
        logWarning("interface query: button '", b->gameObject()->name(), "' was tapped but is not interactable");
        return false;
    }
    return true;
}

std::optional<std::string> UiQuery::text(std::string_view objectName) const {
    if (const Text* t = find<Text>(objectName)) return t->text;
    return std::nullopt;
}

std::optional<std::string> UiQuery::plainText(std::string_view objectName) const {
    if (const Text* t = find<Text>(objectName)) return t->plainText();
    return std::nullopt;
}

}  // namespace platform
