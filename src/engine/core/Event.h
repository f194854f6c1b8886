#pragma once
// A multicast callback with a fixed signature.
//
// - Subscribe(object, &Type::Method) and Unsubscribe(object, &Type::Method) identify a
//   handler by the object and the member function, as delegates do: subscribing twice
//   adds it twice; unsubscribing removes the latest matching entry.
// - Raise walks a snapshot of the subscribers taken at the start of the raise: a handler
//   that unsubscribes another during a raise does not stop it from being called in that
//   raise; one added during a raise is first called in the next.
// - A handler whose object (an engine Object) has been deleted is skipped and dropped.

#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace rivulet::engine {

namespace detail {
// Ids of free handlers, unique over every event of the run.
inline std::atomic<uint64_t> nextFreeHandlerId{0};
} // namespace detail

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    template <class T, class... Params> void Subscribe(T* object, void (T::*method)(Params...)) {
        using Method = void (T::*)(Params...);
        Entry entry;
        entry.key = KeyOf(object, method);
        entry.call = [](const Entry& self, Args... args) {
            Method bound;
            std::memcpy(&bound, self.key.method, sizeof bound);
            (static_cast<T*>(const_cast<void*>(self.key.object))->*bound)(args...);
        };
        if constexpr (std::is_base_of_v<Object, T>) {
            entry.token = object->AliveToken();
            entry.tracked = true;
        }
        entries_.push_back(std::move(entry));
    }

    template <class T, class... Params> void Unsubscribe(T* object, void (T::*method)(Params...)) {
        const Key key = KeyOf(object, method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    // A free handler; the returned id unsubscribes it.
    uint64_t Subscribe(Callback callback) {
        Entry entry;
        entry.key.id = ++detail::nextFreeHandlerId;
        entry.free = std::make_shared<const Callback>(std::move(callback));
        entry.call = [](const Entry& self, Args... args) { (*self.free)(args...); };
        entries_.push_back(std::move(entry));
        return entries_.back().key.id;
    }
    void Unsubscribe(uint64_t id) {
        std::erase_if(entries_, [id](const Entry& entry) { return entry.key.id == id; });
    }

    bool HasSubscribers() const { return std::any_of(entries_.begin(), entries_.end(), IsLive); }
    int SubscriberCount() const {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), IsLive));
    }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const Entry& entry : snapshot)
            if (entry.Live()) entry.call(entry, args...);
        std::erase_if(entries_, [](const Entry& entry) { return !entry.Live(); });
    }

    void Clear() { entries_.clear(); }

private:
    struct Key {
        const void* object = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        uint64_t id = 0;
        bool operator==(const Key& other) const {
            return object == other.object && id == other.id &&
                   std::memcmp(method, other.method, sizeof method) == 0;
        }
    };
    // Held by value and called through a plain function: a board subscribes to a few events
    // of every piece, and a member handler needs no allocation of its own.
    struct Entry {
        Key key;
        void (*call)(const Entry& self, Args... args) = nullptr;
        WeakToken token;
        std::shared_ptr<const Callback> free; // the free handler's callable
        bool tracked = false;
        bool Live() const { return !tracked || !token.Expired(); }
    };

    static bool IsLive(const Entry& entry) { return entry.Live(); }

    template <class M> static Key KeyOf(const void* object, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key key;
        key.object = object;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }

    std::vector<Entry> entries_;
};

} // namespace rivulet::engine
