#include "engine/core/Object.h"

namespace rivulet::engine {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), expired_(0) {}

Object::~Object() {
    ExpireReferences();
}

WeakToken Object::AliveToken() const {
    if (expired_) return {};
    if (!flag_) flag_ = new detail::AliveFlag;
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
