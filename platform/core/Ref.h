#pragma once
// Ref<T>: the only way one object points at another. It holds a generational handle, so it
// reads as null as soon as its target has been destroyed, and copying it is free.

#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) : handle_(o ? o->handle() : Handle{}) {}

    Object* object() const { return Object::resolve(handle_); }
    Handle handle() const { return handle_; }
    void reset(const Object* o = nullptr) { handle_ = o ? o->handle() : Handle{}; }
    explicit operator bool() const { return object() != nullptr; }

protected:
    Handle handle_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : RefBase(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(other.get()) {}

    // Objects are never const in play; Ref hands out a mutable pointer like the owner would.
    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* o) const { return get() == o; }
};

}  // namespace platform
