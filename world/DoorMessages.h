#pragma once
// Message names the doors answer, in a header of their own so that the folders below world/ in
// the link order (the inventory) can send them without including a door class.

namespace gloam::door_messages {

// Sent by name to a key's door object by the inventory.
inline constexpr const char* kUnlockDoor = "UnlockDoor";

}  // namespace gloam::door_messages
