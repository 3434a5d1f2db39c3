#pragma once
// The unarmed companion: it keeps near the player by distance bands (waits facing the player when
// far, runs at middle distance, walks when close, stands when very close) and crouches when the
// player crouches. Scene events switch it between following, a hold that freezes its pose for a
// scripted moment, and a full stop in the idle pose.

#include <cstdint>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/character/PlayerCharacter.h"

namespace gloam {

class CompanionAI : public platform::Component {
public:
    enum class AiState : std::int32_t { NormalAI = 0, tempAI = 1, StopAi = 2 };

    AiState currentState = AiState::NormalAI;
    float walkTime = 0.f;
    float runTime = 0.f;
    platform::Ref<platform::Transform> runPoint;
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::PlayerCharacter> ThirdPersonController;
    platform::Ref<platform::NavMeshAgent> navmesh;
    platform::Ref<platform::Transform> playerTransform;
    float Timeleft = 5.f;
    int rotationSpeed = 3;
    int idleDistance = 12;
    int runDistance = 4;
    int walkDistance = 2;
    int standNearDistance = 0;
    platform::Ref<platform::Animator> anim;

    void start() override;
    void update() override;

    void ChangeAiToAi() { currentState = AiState::NormalAI; }
    void changeAiToTemp() { currentState = AiState::tempAI; }
    void ChangeAiToStopAI() { currentState = AiState::StopAi; }
    void navmeshTrue();

private:
    void follow(float dt);
    void turnToPlayer(float dt);
    void moveTo(float speed);
    void setAgentSpeed(float speed);
    void pose(bool idle, bool walk, bool crouchIdle, bool run, bool crouchWalk);

    bool warned_ = false;  // the missing player or agent is reported once, not every frame
};

}  // namespace gloam
