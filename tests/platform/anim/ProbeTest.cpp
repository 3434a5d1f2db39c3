/*
 * Prints an Animator's state on layer 0 and the model-space position of each joint, once at the
 * start and once after a trigger, for a person to read.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/core/GameObject.h"
using namespace platform;
TEST(Probe, Arms) {
    World w;
    GameObject* g = w.createObject("g");
    // The object stays inactive until the controller is set, so activation already finds it named.
    g->setActive(false);
    auto* a = g->addComponent<Animator>();
    a->controller = AssetRef{"animators/arms.json"};
    g->setActive(true);
    w.tick(0.02f);
    const Skeleton* s = a->skeleton();
    auto dump = [&](const char* label) {
        printf("%s state=%s\n", label, std::string(a->state().currentState(0)).c_str());
        for (std::size_t j = 0; j < s->jointCount(); ++j) {
            glm::vec3 p(a->pose().model(j)[3]);
            printf("  %-14s %.3f %.3f %.3f\n", s->joint(j).name.c_str(), p.x, p.y, p.z);
        }
    };
    dump("start");
    a->setFloat("Weapon", 1.f);
    a->SetTrigger("EquipItem");
    // Sixty ticks of 0.02 s let 1.2 s pass after the trigger.
    for (int i = 0; i < 60; ++i) w.tick(0.02f);
    dump("after equip");
}
