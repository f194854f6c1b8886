#pragma once
// Hands out the one instance of a scene component type, made on first use.
//
// Used by the holders that every scene may ask for without wiring (`Style`, `AnimUtils`,
// `PowerManager`, `SeasonsManager`). Instance() finds a live instance in the world, or
// creates an object named after the type, marked to survive scene changes, holding one.
// The other managers claim a static `Instance` themselves when they are created.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/ManagerInstance.h"

#include <string>

namespace rivulet::game {

template <class T> class SingletonBase : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* held = instance_.get()) return held;
        engine::World& world = engine::World::Current();
        if (T* found = world.FindObjectOfType<T>(true)) {
            instance_.Set(found);
            return found;
        }
        engine::GameObject* holder = engine::GameObject::Create(T::kSingletonName);
        world.DontDestroyOnLoad(holder);
        instance_.Set(holder->AddComponent<T>());
        return instance_.get();
    }

    // The instance if one exists, without creating it.
    static T* InstanceIfAny() { return instance_.get(); }

protected:
    void Awake() override { instance_.HoldIfFree(static_cast<T*>(this)); }

private:
    static inline ManagerInstance<T> instance_;
};

} // namespace rivulet::game
