#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace rivulet::engine {
namespace {

uint64_t nextInstanceId = 1;

// A flag is 8 bytes and the allocator's smallest block is 32, while a big board keeps
// references to tens of thousands of objects: flags come from slabs of their own. Freed
// flags are reused, and the slabs stay for the next board. Tokens drop on any thread.
class AliveFlagPool {
public:
    detail::AliveFlag* New() {
        std::lock_guard lock(mutex_);
        if (!free_) AddSlab();
        Slot* slot = free_;
        free_ = slot->next;
        return new (static_cast<void*>(slot)) detail::AliveFlag;
    }

    void Free(detail::AliveFlag* flag) {
        flag->~AliveFlag();
        std::lock_guard lock(mutex_);
        free_ = new (static_cast<void*>(flag)) Slot{free_};
    }

private:
    union Slot {
        Slot* next;
        alignas(detail::AliveFlag) std::byte flag[sizeof(detail::AliveFlag)];
    };
    static constexpr size_t kSlabSlots = 1024;

    void AddSlab() {
        auto& slab = slabs_.emplace_back(std::make_unique<Slot[]>(kSlabSlots));
        for (size_t i = 0; i < kSlabSlots; ++i)
            free_ = new (static_cast<void*>(&slab[i])) Slot{free_};
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<Slot[]>> slabs_;
    Slot* free_ = nullptr;
};

// Never destroyed: tokens held by objects that outlive main still give their flags back.
AliveFlagPool& Pool() {
    static AliveFlagPool* pool = new AliveFlagPool;
    return *pool;
}

} // namespace

namespace detail {
AliveFlag* NewAliveFlag() {
    return Pool().New();
}
void FreeAliveFlag(AliveFlag* flag) {
    Pool().Free(flag);
}
} // namespace detail

Object::Object() : instanceId_(nextInstanceId++), expired_(0) {}

Object::~Object() {
    ExpireReferences();
}

WeakToken Object::AliveToken() const {
    if (expired_) return {};
    if (!flag_) flag_ = detail::NewAliveFlag();
    flag_->holders.fetch_add(1, std::memory_order_relaxed);
    return WeakToken(flag_);
}

void Object::ExpireReferences() {
    expired_ = 1;
    if (!flag_) return;
    flag_->alive.store(false, std::memory_order_release);
    detail::Release(std::exchange(flag_, nullptr));
}

} // namespace rivulet::engine
