/*
 * Describes the test types to the scene code and records what the engine calls on them. The
 * registration blocks tie names in scene files to members, with Blow and Mood described apart
 * because Probe uses them as field values. At run time the callbacks and methods of Probe go
 * through note, which appends a line to one shared journal. Nothing here empties the journal, so a
 * test clears it before the steps it wants to compare.
 */
#include "tests/platform/scene/SceneTestTypes.h"

#include <cstdio>

namespace scene_test {

// Created on the first call and shared by every world in the process.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// The pointer only picks the overload and is not read. Angry is the second name but has the value
// 3, so position and value differ.
platform::EnumNames describeEnum(Mood*) { return {{"Calm", 0}, {"Angry", 3}}; }

void describeRecord(platform::RecordBuilder<Blow>& r) {
    r.field("damage", &Blow::damage);
    r.field("delay", &Blow::delay);
    r.field("victim", &Blow::victim);
}

GLOAM_COMPONENT(Marker, platform::Component) { t.method("Hit", &Marker::Hit); }

// sawAtAwake is not registered, so a file cannot set it.
GLOAM_COMPONENT(Probe, platform::Component) {
    t.field("count", &Probe::count);
    t.field("speed", &Probe::speed);
    t.field("armed", &Probe::armed);
    t.field("label", &Probe::label);
    t.field("mood", &Probe::mood);
    t.field("size", &Probe::size);
    t.field("offset", &Probe::offset);
    t.field("weights", &Probe::weights);
    t.field("turn", &Probe::turn);
    t.field("aim", &Probe::aim);
    t.field("tint", &Probe::tint);
    t.field("shade", &Probe::shade);
    t.field("target", &Probe::target);
    t.field("buddy", &Probe::buddy);
    t.field("anchor", &Probe::anchor);
    t.field("points", &Probe::points);
    t.field("steps", &Probe::steps);
    t.field("blow", &Probe::blow);
    t.field("combo", &Probe::combo);
    t.field("onDeath", &Probe::onDeath);
    t.field("spawn", &Probe::spawn);
    t.field("clip", &Probe::clip);
    t.field("mask", &Probe::mask);
    t.field("sight", &Probe::sight);
    t.method("Ping", &Probe::Ping);
    t.method("Count", &Probe::Count);
    t.method("Scale", &Probe::Scale);
    t.method("Arm", &Probe::Arm);
    t.method("Say", &Probe::Say);
    t.method("Take", &Probe::Take);
}

void Probe::awake() {
    sawAtAwake = label + " target=" + (target ? target->name() : "null") +
                 " buddy=" + (buddy ? buddy->label : "null");
    note("awake");
}

void Probe::start() { note("start"); }

void Probe::onDestroy() { note("onDestroy"); }

// %g drops trailing zeros, so 1.5 gives "Scale 1.5", where std::to_string would give 1.500000.
void Probe::Scale(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Scale %g", double(f));
    note(buf);
}

// A dynamic_cast of null gives null, so an empty argument is noted as "Take null".
void Probe::Take(platform::Object* o) {
    std::string what = "null";
    if (auto* g = dynamic_cast<platform::GameObject*>(o)) what = g->name();
    else if (auto* c = dynamic_cast<platform::Component*>(o)) what = c->type().name + " on " + c->gameObject()->name();
    note("Take " + what);
}

void Probe::note(const std::string& what) {
    journal().push_back((label.empty() ? gameObject()->name() : label) + ":" + what);
}

}  // namespace scene_test
