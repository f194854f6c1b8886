#pragma once
// How every game type that has one instance holds it: managers claim it when they are made
// (the first one holds it, a later one destroys its own object and stays out), the cloud
// save hands it to the latest one made, and SingletonBase's holders keep the first. The
// hold is weak, so a destroyed manager never lingers; Release in OnDestroy lets the next
// scene's manager claim it at once.
//
//   static inline ManagerInstance<BoardManager> instance_;
//   void BoardManager::Awake() { if (!instance_.Claim(this)) return; … }
//   void BoardManager::OnDestroy() { instance_.Release(this); }

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace rivulet::game {

template <class T> class ManagerInstance {
public:
    // Null while no manager holds it.
    T* get() const { return held_.get(); }

    // True when `manager` holds the instance now; false when another one does, in which
    // case `manager`'s object is destroyed at the end of the frame.
    bool Claim(T* manager) {
        if (held_ && held_.get() != manager) {
            engine::Destroy(manager->gameObject);
            return false;
        }
        held_ = manager;
        return true;
    }

    // Holds `manager` when no other one does; a later one keeps its object but is not the
    // instance. True when `manager` holds it now.
    bool HoldIfFree(T* manager) {
        if (!held_) held_ = manager;
        return held_.get() == manager;
    }

    // Gives the instance up if `manager` holds it.
    void Release(const T* manager) {
        if (held_.get() == manager) held_.Reset();
    }

    // Replaces the holder outright: the latest one made holds it (the cloud save), or a
    // test that builds a manager by hand.
    void Set(T* manager) { held_ = manager; }

private:
    engine::Ref<T> held_;
};

} // namespace rivulet::game
