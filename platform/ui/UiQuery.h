#pragma once
// Finds and operates interface widgets the way a player would see them, for tests and the
// autoplay driver: buttons by object name or by the text written on them, texts by object name.
// Objects in templates are never found; among objects of one name an active one wins.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

class Button;

class UiQuery {
public:
    explicit UiQuery(World& world) : world_(world) {}

    // An object of that name (inactive ones too, active ones first).
    GameObject* findObject(std::string_view name) const;
    template <class T>
    T* find(std::string_view objectName) const {
        GameObject* g = findObjectWith(objectName, [](const GameObject& o) { return o.getComponent<T>() != nullptr; });
        return g ? g->getComponent<T>() : nullptr;
    }
    // The button on an object of that name, or else the button whose own or descendant text
    // reads `label` once its markup is stripped.
    Button* findButton(std::string_view nameOrLabel) const;

    // Presses the button directly; false (logged) when it is missing or cannot be operated.
    bool press(std::string_view nameOrLabel);
    // Taps the centre of the button through the event system, so whatever covers it takes the
    // tap instead; true when the tap reached the button and it could be operated.
    bool tap(std::string_view nameOrLabel);

    // The text of the label on the object of that name, with markup / as the player reads it.
    std::optional<std::string> text(std::string_view objectName) const;
    std::optional<std::string> plainText(std::string_view objectName) const;

private:
    template <class F>
    GameObject* findObjectWith(std::string_view name, F&& accepts) const;

    World& world_;
};

template <class F>
GameObject* UiQuery::findObjectWith(std::string_view name, F&& accepts) const {
    GameObject* inactive = nullptr;
    for (GameObject* g : world_.objects()) {
        if (g->scene()->hidden || g->name() != name || !accepts(*g)) continue;
        if (g->activeInHierarchy()) return g;
        if (!inactive) inactive = g;
    }
    return inactive;
}

}  // namespace platform
