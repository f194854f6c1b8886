#pragma once
// The scene controller's loading hook: while a scene change is under way, a subscriber
// hands back a routine that prepares the next scene's data (the level's scenery), and
// the controller runs it and waits for its end before the scene itself loads.
//
// Only the last live subscriber is asked, so a second subscriber replaces the first
// rather than running beside it. Subscribers are identified by object and member, as
// with engine events; a subscriber whose object has been deleted is skipped.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace rivulet::game {

class SceneLoadingHook {
public:
    template <class T> void Subscribe(T* object, engine::Routine (T::*method)(std::string)) {
        Entry entry;
        entry.key = KeyOf(object, method);
        entry.handler = [object, method](std::string sceneName) {
            return (object->*method)(std::move(sceneName));
        };
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            entry.token = object->AliveToken();
            entry.tracked = true;
        }
        entries_.push_back(std::move(entry));
    }

    // Removes the latest matching subscription; nothing when there is none.
    template <class T> void Unsubscribe(T* object, engine::Routine (T::*method)(std::string)) {
        const Key key = KeyOf(object, method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    bool HasSubscribers() const;

    // The routine of the last live subscriber for `sceneName`; an empty routine (which
    // a caller can await: it ends at once) when nobody is subscribed.
    engine::Routine Run(const std::string& sceneName);

private:
    struct Key {
        const void* object = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        bool operator==(const Key& other) const {
            return object == other.object && std::memcmp(method, other.method, sizeof method) == 0;
        }
    };
    struct Entry {
        Key key;
        std::function<engine::Routine(std::string)> handler;
        engine::WeakToken token;
        bool tracked = false;
        bool Live() const { return !tracked || !token.Expired(); }
    };

    template <class M> static Key KeyOf(const void* object, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key key;
        key.object = object;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }

    std::vector<Entry> entries_;
};

} // namespace rivulet::game
