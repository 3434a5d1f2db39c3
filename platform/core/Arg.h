#pragma once
// The single argument that a method called by name may take: nothing, an int, a float, a bool,
// a text or an object.

#include <cstdint>
#include <string>

namespace platform {

class Object;

enum class ArgKind : std::uint8_t { None, Int, Float, Bool, String, Object };

const char* argKindName(ArgKind kind);

// Whether a method that takes `takes` may be called with `given`: a method that takes nothing
// ignores any argument, an int widens to a float, every other kind must match.
bool argFits(ArgKind takes, ArgKind given);

struct Arg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Object* o = nullptr;

    static Arg none() { return {}; }
    static Arg ofInt(int v) { Arg a; a.kind = ArgKind::Int; a.i = v; return a; }
    static Arg ofFloat(float v) { Arg a; a.kind = ArgKind::Float; a.f = v; return a; }
    static Arg ofBool(bool v) { Arg a; a.kind = ArgKind::Bool; a.b = v; return a; }
    static Arg ofString(std::string v) { Arg a; a.kind = ArgKind::String; a.s = std::move(v); return a; }
    static Arg ofObject(Object* v) { Arg a; a.kind = ArgKind::Object; a.o = v; return a; }
};

}  // namespace platform
