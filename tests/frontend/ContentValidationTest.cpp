// The game's own content passes `gloam validate` with every component type of the game known:
// scenes, templates, the build order and every animator controller, each animation event
// reaching a method of a component on the object that plays it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/scene/Validator.h"

namespace {

TEST(ContentValidationTest, TheGamesContentIsClean) {
    const char* source = std::getenv("GLOAM_SOURCE_DIR");
    const platform::ValidationReport r = platform::validateContent(std::string(source ? source : ".") + "/content", {});
    std::string text;
    for (const std::string& l : r.lines) text += l + "\n";
    EXPECT_TRUE(r.clean()) << text;
    EXPECT_GT(r.files, 3);
}

}  // namespace
