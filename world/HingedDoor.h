#pragma once
// What both swinging doors share: a leaf turning on its pivot's vertical axis between 0 and
// ±angleOfOpen, the close delay, the lock flags, the navigation obstacle that follows them and
// the door's sounds. The two doors differ in who may open them and how a press is judged.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/ui/Text.h"
#include "world/ButtonOpenedDoor.h"
#include "world/DoorMessages.h"

namespace platform {
class Collider;
}

namespace gloam {

class HingedDoor : public platform::Component, public ButtonOpenedDoor {
public:
    static constexpr const char* kUnlockDoor = door_messages::kUnlockDoor;

    platform::Ref<platform::Transform> pivot;
    platform::Ref<platform::GameObject> OpenButton;
    bool Inverse = false;
    bool autoOpen = true;
    bool autoClose = true;
    float angleOfOpen = 90.f;
    float angleToInvert = 30.f;
    float speedClose = 2.f;
    float speedOpen = 2.f;
    float timeToClose = 1.f;
    std::vector<std::string> tagsToOpen{"Player"};
    bool isOpen = false;
    bool isInTransition = false;
    glm::vec3 currentAngle{0.f};
    float forwardDotVelocity = 0.f;
    bool invertAngle = false;
    platform::Ref<platform::NavMeshObstacle> navMeshObstacle;
    bool IsDoorLocked = false;
    platform::Ref<platform::Text> doorlockedText;
    std::string DoorCloseMsg;
    platform::AssetRef openDoorClip;
    platform::AssetRef closeDoorClip;
    platform::AssetRef LockedDoorClip;
    platform::AssetRef UnlockingDoorClip;
    platform::Ref<platform::AudioSource> Aud;
    bool locked = false;
    platform::SceneEvent onOpen;
    platform::SceneEvent onClose;

    void OpenOnButton() override = 0;
    void UnlockDoor() { IsDoorLocked = false; }
    void Open();
    void Close();
    void SetAutoOpen(bool value) { autoOpen = value; }
    void SetAutoClose(bool value) { autoClose = value; }

    void start() override;
    void update() override;

protected:
    // The swing direction may change while the leaf rests or is still near the frame.
    bool mayTurn() const;
    // Angle between the door's forward direction and the direction to the collider, kept in
    // forwardDotVelocity.
    void measureOpener(const platform::Collider& other);
    bool isOpenerTag(const platform::GameObject& object) const;
    void setButtonShown(bool shown);
    void playOnce(const platform::AssetRef& clip);
    bool audioSilent() const;
    void showMessage(const std::string& message);
    void startOpening();
    void startClosing();
    // The opening movement's end runs onOpen unless a door says otherwise.
    virtual bool opensWithActions() const { return true; }

private:
    platform::Routine opening();
    platform::Routine closing();
    // One step of the leaf's y angle, clamped to the side the current direction swings to.
    void turnLeaf(float direction, float speed);
};

}  // namespace gloam
