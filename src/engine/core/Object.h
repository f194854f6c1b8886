#pragma once
// The base of everything the world owns (game objects and components), and Ref<T>, the
// weak reference the game keeps to them. A Ref reads as null once its object is gone,
// so a field that names an object of another scene can never dangle.

#include <atomic>
#include <cassert>
#include <cstdint>
#include <utility>

namespace rivulet::engine {

namespace detail {
// Shared by an object and the tokens taken from it; it outlives the object while tokens remain.
struct AliveFlag {
    std::atomic<uint32_t> holders{1}; // the object's own hold, until it expires
    std::atomic<bool> alive{true};
};

AliveFlag* NewAliveFlag();
void FreeAliveFlag(AliveFlag* flag);

inline void Release(AliveFlag* flag) {
    if (flag && flag->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeAliveFlag(flag);
}
} // namespace detail

// A counted hold on an object's alive flag: reads expired once the object has been destroyed.
// Cheap to copy and safe to drop on any thread.
class WeakToken {
public:
    WeakToken() = default;
    WeakToken(const WeakToken& other) noexcept : flag_(other.flag_) {
        if (flag_) flag_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    WeakToken(WeakToken&& other) noexcept : flag_(std::exchange(other.flag_, nullptr)) {}
    WeakToken& operator=(WeakToken other) noexcept {
        std::swap(flag_, other.flag_);
        return *this;
    }
    ~WeakToken() { detail::Release(flag_); }

    bool Expired() const { return !flag_ || !flag_->alive.load(std::memory_order_acquire); }

private:
    friend class Object;
    explicit WeakToken(detail::AliveFlag* held) : flag_(held) {}
    detail::AliveFlag* flag_ = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the run, increasing in creation order.
    uint64_t InstanceId() const { return instanceId_; }
    // Expires when the object is destroyed (its memory may live a little longer). Taken on
    // the main thread, like every other call on an object.
    WeakToken AliveToken() const;
    bool IsAlive() const { return !expired_; }

protected:
    // Every Ref to this object reads null from now on.
    void ExpireReferences();

private:
    // Most objects are never referenced: the flag is made when the first token is taken.
    mutable detail::AliveFlag* flag_ = nullptr;
    uint64_t instanceId_ : 63;
    uint64_t expired_ : 1;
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
    T* get() const { return object_ && !token_.Expired() ? object_ : nullptr; }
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
    WeakToken token_;
};

} // namespace rivulet::engine
