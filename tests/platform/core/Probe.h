#pragma once
// Test components that write what the engine calls on them into one shared journal.

#include <string>
#include <vector>

#include "platform/core/Registration.h"

namespace gloam_test {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Records every lifecycle hook with its object's name.
class Probe : public platform::Component {
public:
    std::string label;
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDestroy() override { note("onDestroy"); }
    void Ping() { note("Ping"); }
    void Count(int n) { note("Count " + std::to_string(n)); }
    void Scale(float f) { note("Scale " + std::to_string(f)); }

private:
    void note(const std::string& what) {
        journal().push_back((label.empty() ? gameObject()->name() : label) + ":" + what);
    }
};

}  // namespace gloam_test
