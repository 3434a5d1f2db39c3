#pragma once
// Message names the level's HUD scripts answer, in a header of their own so that the folders
// below level/ in the link order (the inventory) can send them without including a HUD class.

namespace gloam::hud_messages {

// Sent by name to the player object by the inventory's pickups.
inline constexpr const char* kShowTextInfo = "ShowTextInfo";

}  // namespace gloam::hud_messages
