#pragma once
// The base of everything the world owns (game objects and components), and Ref<T>, the
// weak reference the game keeps to them. A Ref reads as null once its object is gone,
// so a field that names an object of another scene can never dangle.

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>

namespace rivulet::engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run, increasing in creation order.
    uint64_t InstanceId() const { return instanceId_; }
    // Expires when the object is destroyed (its memory may live a little longer).
    std::weak_ptr<void> AliveToken() const { return alive_; }
    bool IsAlive() const { return alive_ != nullptr; }

protected:
    // Every Ref to this object reads null from now on.
    void ExpireReferences() { alive_.reset(); }

private:
    friend class World;
    std::shared_ptr<int> alive_;
    uint64_t instanceId_;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object) token_ = object->AliveToken();
    }
    template <class U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // Null when never set or when the object has been deleted.
    T* get() const { return object_ && !token_.expired() ? object_ : nullptr; }
    T* operator->() const {
        T* object = get();
        assert(object && "dereferencing a null or destroyed object");
        return object;
    }
    T& operator*() const { return *operator->(); }
    operator T*() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void Reset() { *this = Ref(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<void> token_;
};

} // namespace rivulet::engine
