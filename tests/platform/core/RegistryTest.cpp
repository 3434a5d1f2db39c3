// The type registry: fields by member pointer, methods by name, argument checks, and the
// value descriptions that scene loading relies on.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "tests/platform/core/Probe.h"

namespace registry_test {

// Registers two small components with an enum and a record inside them, then looks them up by name
// and checks what the registry reports. The enum and the record are each described by a free
// function next to the type, and the component blocks add their fields by member pointer. The
// tests then list, write and call those members through the type information and compare the
// results with the real object. Angry is 3 although it stands second, so a number and a position
// in the enum cannot be mixed up unnoticed.
enum class Mood { Calm = 0, Angry = 3 };
// The pointer is not read; its type alone selects this overload for Mood.
inline platform::EnumNames describeEnum(Mood*) { return {{"Calm", 0}, {"Angry", 3}}; }

struct Blow {
    int damage = 15;
    float delay = 1;
};
// The order of these calls is the order of the described fields: the test expects damage at index
// 0.
inline void describeRecord(platform::RecordBuilder<Blow>& r) {
    r.field("damage", &Blow::damage);
    r.field("delay", &Blow::delay);
}

class Brute : public platform::Component {
public:
    Mood mood = Mood::Calm;
    Blow blow;
    std::vector<Blow> combo;
    float speed = 1;
    // Not registered below, so it is absent from the expected field list; the tests read it
    // straight from the object.
    std::string said;
    void Say(const std::string& s) { said = s; }
    void SetSpeed(float s) { speed = s; }
};

class BigBrute : public Brute {
public:
    bool big = true;
};

GLOAM_COMPONENT(Brute, platform::Component) {
    t.field("mood", &Brute::mood);
    t.field("blow", &Brute::blow);
    t.field("combo", &Brute::combo);
    t.field("speed", &Brute::speed);
    t.method("Say", &Brute::Say);
    t.method("SetSpeed", &Brute::SetSpeed);
}

// Naming Brute as the base is what lets a BigBrute lookup reach Brute's fields and its Say method.
GLOAM_COMPONENT(BigBrute, Brute) { t.field("big", &BigBrute::big); }

}  // namespace registry_test

namespace {

using namespace platform;
using registry_test::BigBrute;

TEST(RegistryTest, RegisteredTypesExposeFieldsMethodsAndBases) {
    const TypeInfo* t = TypeRegistry::instance().find("BigBrute");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isA(*TypeRegistry::instance().find("Brute")));
    std::vector<std::string> names;
    for (const FieldInfo* f : t->allFields()) names.push_back(f->name);
    // Base fields come first: "enabled" is not registered by either class here, then Brute's four
    // follow in the order registered, then BigBrute's own.
    EXPECT_EQ(names, (std::vector<std::string>{"enabled", "mood", "blow", "combo", "speed", "big"}));
    EXPECT_EQ(t->findMethod("Say")->arg, ArgKind::String) << "inherited methods resolve";
    EXPECT_EQ(t->findField("mood")->type->enumerators[1].first, "Angry");
    const ValueType& blow = *t->findField("blow")->type;
    EXPECT_EQ(blow.kind, ValueKind::Record);
    EXPECT_EQ(blow.fields[0].name, "damage");
    // Compares addresses: the vector's element and the plain field must share one description of
    // Blow.
    EXPECT_EQ(t->findField("combo")->type->element, &blow);
    EXPECT_NE(TypeRegistry::instance().find("Transform"), nullptr);
    EXPECT_NE(TypeRegistry::instance().find("Timeline"), nullptr);
}

TEST(RegistryTest, FieldsAreReachableWithoutTheClass) {
    World w;
    GameObject* g = w.createObject("b");
    const TypeInfo* t = TypeRegistry::instance().find("BigBrute");
    Component* c = g->addComponent(*t);
    ASSERT_NE(c, nullptr);
    *static_cast<float*>(t->findField("speed")->access(c)) = 4.5f;
    const ValueType& blowType = *t->findField("blow")->type;
    // Access goes in two steps: the component's address gives the record's address, and that gives
    // the address of damage. The cast on the result must name the field's exact type.
    void* blow = t->findField("blow")->access(c);
    *static_cast<int*>(blowType.findField("damage")->access(blow)) = 40;
    const ValueType& mood = *t->findField("mood")->type;
    // Takes the enum's number, 3, not its position in the list, 1.
    mood.setEnum(t->findField("mood")->access(c), 3);
    auto* b = dynamic_cast<BigBrute*>(c);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->speed, 4.5f);
    EXPECT_EQ(b->blow.damage, 40);
    EXPECT_EQ(b->mood, registry_test::Mood::Angry);
    EXPECT_EQ(g->getComponent(*TypeRegistry::instance().find("Brute")), c);
}

TEST(RegistryTest, CallsByNameCheckTheArgument) {
    World w;
    auto* b = w.createObject("b")->addComponent<BigBrute>();
    LogCapture log;
    EXPECT_TRUE(invokeByName(*b, "Say", Arg::ofString("grr")));
    EXPECT_EQ(b->said, "grr");
    // A refused call returns false and logs the type, the object, the kind expected and the kind
    // given.
    EXPECT_FALSE(invokeByName(*b, "Say", Arg::ofInt(1)));
    EXPECT_TRUE(log.contains("BigBrute on 'b': method 'Say' takes a string but was called with an int", LogLevel::Error));
    EXPECT_FALSE(invokeByName(*b, "Dance"));
    EXPECT_TRUE(log.contains("BigBrute on 'b': no method 'Dance'", LogLevel::Error));
    EXPECT_TRUE(invokeByName(*b->gameObject(), "setActive", Arg::ofBool(false)));
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

}  // namespace
