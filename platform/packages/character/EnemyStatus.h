#pragma once
// What an enemy's brain tells the player's side without its type being known: how much health
// it has left (at or below 0 it is down) and whether it sees the player. Every enemy brain
// carries it, on the object whose damage receivers (its own or its body parts') hurt it.

namespace platform {

class EnemyStatus {
public:
    virtual float health() const = 0;
    virtual bool seesPlayer() const = 0;
    bool isDown() const { return health() <= 0.f; }

protected:
    virtual ~EnemyStatus() = default;
};

}  // namespace platform
