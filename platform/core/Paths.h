#pragma once
// Where the game finds its content and keeps its files. Content is read from one content root
// (set by the application or the tests); the store, the download cache and the logs follow
// the XDG folders.

#include <string>

namespace platform {

// The content folder. Until set, $GLOAM_CONTENT, else $GLOAM_SOURCE_DIR/content, else "content".
const std::string& contentRoot();
void setContentRoot(std::string root);
// A path inside the content root; absolute paths are returned as they are.
std::string contentPath(const std::string& relative);

// $XDG_<kind>_HOME/gloam, falling back to ~/.local/share, ~/.cache and ~/.local/state.
std::string dataHome();
std::string cacheHome();
std::string stateHome();

}  // namespace platform
