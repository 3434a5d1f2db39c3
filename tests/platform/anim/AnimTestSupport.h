#pragma once
// Controllers for the animator tests: parsed from text in the test, or loaded from content/.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"

namespace platform::animtest {

inline std::shared_ptr<const AnimatorController> controllerFrom(std::string_view json) {
    auto c = std::make_shared<AnimatorController>();
    EXPECT_TRUE(c->parse(json, "test.json")) << json;
    return c;
}

inline std::string contentPath(const std::string& relative) {
    const char* root = std::getenv("GLOAM_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + relative;
}

inline std::shared_ptr<const AnimatorController> contentController(const std::string& relative) {
    auto c = std::make_shared<AnimatorController>();
    EXPECT_TRUE(c->load(contentPath(relative))) << relative;
    return c;
}

}  // namespace platform::animtest
