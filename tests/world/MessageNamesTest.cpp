// Messages by name that one folder sends to another's components: each name, kept beside its
// receiving class, resolves on every type that must answer it, with the argument the sender passes.

#include <gtest/gtest.h>

#include <string>

#include "level/UI_Manager.h"
#include "platform/core/Arg.h"
#include "platform/core/TypeRegistry.h"
#include "platform/packages/character/DamageReceiver.h"
#include "world/HingedDoor.h"
#include "world/vSimpleDoor.h"
#include "world/vSimpleDoorOld.h"

namespace {

using namespace platform;

TEST(MessageNamesTest, EveryCrossFolderMessageResolvesOnItsReceivers) {
    struct Case {
        const char* message;
        const TypeInfo& receiver;
        ArgKind arg;
        const char* sender;
    };
    const Case cases[] = {
        {gloam::UI_Manager::kShowTextInfo, typeOf<gloam::UI_Manager>(), ArgKind::String, "pickup announcements"},
        {gloam::HingedDoor::kUnlockDoor, typeOf<gloam::vSimpleDoor>(), ArgKind::None, "inventory keys"},
        {gloam::HingedDoor::kUnlockDoor, typeOf<gloam::vSimpleDoorOld>(), ArgKind::None, "inventory keys"},
        {DamageReceiver::kBlastMessage, typeOf<DamageReceiver>(), ArgKind::Int, "rocket blasts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sender) + ": " + c.receiver.name + "." + c.message);
        const MethodInfo* method = c.receiver.findMethod(c.message);
        ASSERT_NE(method, nullptr) << "no such method registered";
        EXPECT_EQ(method->arg, c.arg) << "takes " << argKindName(method->arg) << ", is sent "
                                      << argKindName(c.arg);
    }
}

}  // namespace
