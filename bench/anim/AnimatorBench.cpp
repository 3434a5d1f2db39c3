// Cost of one animator update per object, for a crowd of hunters that walk, run, attack and get
// hit, with an event sink attached. Reported per animator (items/s) at several crowd sizes so
// that a cost growing with the crowd shows, with the heap allocations made per frame (should be 0).
// Then the cost of posing a character from its clips: sampling, cross-fade, one reach and the
// model matrices, per character of a crowd of 100 (us_per_character, allocations per frame); the
// same through the Animator component of a world, whose controller plays a rigged model's clips.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "tests/support/AllocationCounter.h"
#include "tests/support/RiggedModel.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorInstance.h"
#include "platform/core/Registration.h"
#include "platform/core/World.h"
#include "platform/anim/PoseBlend.h"
#include "platform/anim/TwoBoneIK.h"

namespace {

using platform::AnimatorController;
using platform::AnimatorInstance;

std::shared_ptr<const AnimatorController> hunter() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        if (!c->load(GLOAM_SOURCE_DIR "/content/animators/hunter.json")) std::fprintf(stderr, "hunter.json did not load\n");
        return c;
    }();
    return controller;
}

void BM_UpdateAnimators(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    std::vector<AnimatorInstance> animators;
    animators.reserve(count);
    long events = 0;
    for (std::size_t i = 0; i < count; ++i) {
        animators.emplace_back(hunter());
        animators.back().setEventSink([&events](const platform::AnimationEventData&) { ++events; });
    }
    const int speed = animators.front().parameterId("Speed");
    const int attack = animators.front().parameterId("Attack");
    const int hit = animators.front().parameterId("Hit");

    // Warm up first: the event lists reach their steady capacity.
    for (int i = 0; i < 600; ++i) {
        for (AnimatorInstance& a : animators) {
            a.setTrigger(attack);
            a.update(1.0f / 60.0f);
        }
    }
    long frame = 0;
    const long allocationsBefore = test_support::allocationCount();
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            AnimatorInstance& a = animators[i];
            // Each hunter changes pace every two seconds and attacks or is hit now and then,
            // out of step with the others.
            const long t = frame + long(i) * 7;
            a.setFloat(speed, float((t / 120) % 3) * 0.4f);
            if (t % 150 == 0) a.setTrigger(attack);
            if (t % 400 == 0) a.setTrigger(hit);
            a.update(1.0f / 60.0f);
        }
        ++frame;
    }
    state.counters["allocs/frame"] = benchmark::Counter(double(test_support::allocationCount() - allocationsBefore) / double(frame));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(count));
    state.counters["events/frame"] = benchmark::Counter(double(events) / double(frame));
    state.counters["time/animator"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_UpdateAnimators)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A 30-joint humanoid: trunk, head and eyes, arms with three fingers, legs with toes.
platform::Skeleton humanoid() {
    platform::Skeleton s;
    auto add = [&s](const char* name, int parent, glm::vec3 offset) { return s.addJoint(name, parent, {offset, {1, 0, 0, 0}, {1, 1, 1}}); };
    const int hips = add("Hips", -1, {0, 1, 0});
    const int spine = add("Spine", hips, {0, 0.1f, 0});
    const int chest = add("Chest", spine, {0, 0.15f, 0});
    const int upperChest = add("UpperChest", chest, {0, 0.15f, 0});
    const int neck = add("Neck", upperChest, {0, 0.1f, 0});
    const int head = add("Head", neck, {0, 0.1f, 0});
    add("LeftEye", head, {0.03f, 0.05f, 0.08f});
    add("RightEye", head, {-0.03f, 0.05f, 0.08f});
    for (const float side : {1.0f, -1.0f}) {
        const char* const names[] = {"Shoulder", "UpperArm", "LowerArm", "Hand", "Thumb", "Index", "Little",
                                     "UpperLeg", "LowerLeg", "Foot", "Toes"};
        std::string prefix = side > 0 ? "Left" : "Right";
        const int shoulder = add((prefix + names[0]).c_str(), upperChest, {side * 0.05f, 0.05f, 0});
        const int arm = add((prefix + names[1]).c_str(), shoulder, {side * 0.1f, 0, 0});
        const int forearm = add((prefix + names[2]).c_str(), arm, {side * 0.28f, 0, 0});
        const int hand = add((prefix + names[3]).c_str(), forearm, {side * 0.25f, 0, 0});
        for (int f = 4; f < 7; ++f) add((prefix + names[f]).c_str(), hand, {side * 0.08f, 0, 0.02f * float(f - 5)});
        const int thigh = add((prefix + names[7]).c_str(), hips, {side * 0.1f, -0.05f, 0});
        const int shin = add((prefix + names[8]).c_str(), thigh, {0, -0.42f, 0});
        const int foot = add((prefix + names[9]).c_str(), shin, {0, -0.42f, 0});
        add((prefix + names[10]).c_str(), foot, {0, -0.05f, 0.12f});
    }
    return s;
}

// A one-second loop keyed at 30 frames a second on every joint, the hips moving too.
platform::AnimationClip keyedClip(const platform::Skeleton& s, const char* name, float swing) {
    platform::AnimationClip clip(name);
    for (std::size_t j = 0; j < s.jointCount(); ++j) {
        platform::AnimationClip::Channels c;
        c.joint = int(j);
        for (int k = 0; k <= 30; ++k) {
            const float t = float(k) / 30.0f;
            const float angle = swing * std::sin(6.2831853f * t + float(j));
            c.rotation.times.push_back(t);
            c.rotation.values.push_back(glm::angleAxis(angle, glm::normalize(glm::vec3(1.0f, 0.3f * float(j % 3), 0.2f))));
            if (j == 0) {
                c.translation.times.push_back(t);
                c.translation.values.push_back(s.joint(0).rest.translation + glm::vec3(0, 0.03f * std::sin(12.566f * t), 0));
            }
        }
        clip.addChannels(std::move(c));
    }
    return clip;
}

// Each character samples a walk and a run, cross-fades them, reaches with its right hand and
// computes its model matrices.
void BM_PoseCharacters(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    const platform::Skeleton skeleton = humanoid();
    const platform::AnimationClip walk = keyedClip(skeleton, "walk", 0.3f);
    const platform::AnimationClip run = keyedClip(skeleton, "run", 0.6f);
    struct Character {
        platform::Pose a, b;
    };
    std::vector<Character> characters(count, Character{platform::Pose(skeleton), platform::Pose(skeleton)});
    platform::TwoBoneGoal reach;
    reach.root = skeleton.findJoint("RightUpperArm");
    reach.mid = skeleton.findJoint("RightLowerArm");
    reach.end = skeleton.findJoint("RightHand");

    long frame = 0;
    const long allocationsBefore = long(test_support::allocationCount());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            Character& c = characters[i];
            const float t = float(frame) / 60.0f + 0.13f * float(i);
            walk.sample(skeleton, t, true, c.a);
            run.sample(skeleton, t * 1.4f, true, c.b);
            platform::blendPoses(c.a, c.b, 0.5f + 0.5f * std::sin(t), c.a);
            reach.position = glm::vec3(-0.3f, 1.2f + 0.2f * std::sin(t), 0.35f);
            platform::solveTwoBoneIK(skeleton, c.a, reach);
            c.a.computeModel(skeleton);
            benchmark::DoNotOptimize(c.a.model(reach.end));
        }
        ++frame;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double allocationsPerFrame = double(long(test_support::allocationCount()) - allocationsBefore) / double(frame);
    const double usPerCharacter = seconds * 1e6 / double(frame) / double(count);
    std::printf("characters=%zu joints=%zu us_per_character=%.3f allocations_per_frame=%.3f\n", count, skeleton.jointCount(),
                usPerCharacter, allocationsPerFrame);
    state.counters["us_per_character"] = usPerCharacter;
    state.counters["allocs/frame"] = allocationsPerFrame;
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(count));
}

BENCHMARK(BM_PoseCharacters)->Arg(100)->Unit(benchmark::kMicrosecond);

// The humanoid and its two clips as a rigged model: the armature node on top, then the joints.
std::string humanoidModel() {
    const platform::Skeleton s = humanoid();
    test_support::rig::Rig rig;
    for (std::size_t j = 0; j < s.jointCount(); ++j) rig.joints.push_back({s.joint(j).name, s.parent(j), s.joint(j).rest.translation});
    for (const auto& [name, swing] : {std::pair{"Walk", 0.3f}, std::pair{"Run", 0.6f}}) {
        const platform::AnimationClip clip = keyedClip(s, name, swing);
        test_support::rig::Clip out{name, {}};
        for (const platform::AnimationClip::Channels& c : clip.channels()) {
            const std::string& joint = s.joint(std::size_t(c.joint)).name;
            test_support::rig::Keys rotation{joint, "rotation", c.rotation.times, {}};
            for (const glm::quat& q : c.rotation.values) rotation.values.push_back({q.x, q.y, q.z, q.w});
            out.channels.push_back(std::move(rotation));
            if (c.translation.empty()) continue;
            test_support::rig::Keys translation{joint, "translation", c.translation.times, {}};
            for (const glm::vec3& v : c.translation.values) translation.values.push_back({v, 0.0f});
            out.channels.push_back(std::move(translation));
        }
        rig.clips.push_back(std::move(out));
    }
    return test_support::rig::glb(rig);
}

}  // namespace

namespace anim_bench {

// Reaches with the right hand in every IK pass, as a character holding a door handle would.
class Reach : public platform::Component {
public:
    platform::Animator* animator = nullptr;
    float phase = 0.0f;
    void onAnimatorIK(int) override {
        phase += 1.0f / 60.0f;
        const glm::vec3 hand = transform()->transformPoint(glm::vec3(-0.3f, 1.2f + 0.2f * std::sin(phase), 0.35f));
        animator->ik().setGoalPosition(platform::IKGoal::RightHand, hand);
        animator->ik().setGoalPositionWeight(platform::IKGoal::RightHand, 1.0f);
    }
};

GLOAM_COMPONENT(Reach, platform::Component) {}

}  // namespace anim_bench

namespace {

// A crowd of animated characters in a world: each Animator plays a blend tree of the walk and the
// run (always between the two), one reach, its model matrices, once per frame of the world.
void BM_AnimateCharacters(benchmark::State& state) {
    const auto count = std::size_t(state.range(0));
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("gloam-bench-anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "humanoid.glb", std::ios::binary) << humanoidModel();
    std::ofstream(dir / "humanoid.json") << R"({ "model": ")" + (dir / "humanoid.glb").string() + R"(",
      "parameters": [ { "name": "Speed", "type": "float" } ],
      "layers": [ { "name": "Base", "states": [ { "name": "Move", "loop": true, "blendTree": { "parameter": "Speed",
        "children": [ { "clip": "Walk", "threshold": 0 }, { "clip": "Run", "threshold": 1 } ] } } ] } ] })";
    {
        platform::World world;
        std::vector<platform::Animator*> animators;
        for (std::size_t i = 0; i < count; ++i) {
            platform::GameObject* g = world.createObject("Character");
            g->setActive(false);
            g->transform()->setPosition({float(i % 10), 0.0f, float(i / 10)});
            auto* a = g->addComponent<platform::Animator>();
            a->controller = platform::AssetRef{(dir / "humanoid.json").string()};
            auto* reach = g->addComponent<anim_bench::Reach>();
            reach->animator = a;
            reach->phase = 0.13f * float(i);
            g->setActive(true);
            animators.push_back(a);
        }
        const int speed = animators.front()->state().parameterId("Speed");
        long frame = 0;
        auto play = [&] {
            for (std::size_t i = 0; i < count; ++i)
                animators[i]->state().setFloat(speed, 0.5f + 0.5f * std::sin(float(frame) / 60.0f + 0.13f * float(i)));
            world.tick(1.0f / 60.0f);
            ++frame;
        };
        for (int i = 0; i < 60; ++i) play();
        frame = 0;
        const long allocationsBefore = long(test_support::allocationCount());
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) play();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double usPerCharacter = seconds * 1e6 / double(frame) / double(count);
        const double allocationsPerFrame = double(long(test_support::allocationCount()) - allocationsBefore) / double(frame);
        std::printf("characters=%zu joints=%zu us_per_character=%.3f allocations_per_frame=%.3f (Animator in a world)\n", count,
                    animators.front()->skeleton() ? animators.front()->skeleton()->jointCount() : 0, usPerCharacter, allocationsPerFrame);
        state.counters["us_per_character"] = usPerCharacter;
        state.counters["allocs/frame"] = allocationsPerFrame;
        state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(count));
    }
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_AnimateCharacters)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
