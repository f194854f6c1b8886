#include "engine/core/Object.h"

namespace rivulet::engine {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : alive_(std::make_shared<int>(0)), instanceId_(nextInstanceId++) {}

Object::~Object() = default;

} // namespace rivulet::engine
