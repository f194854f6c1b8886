/*
 * Moves a background load's outcome from its future into the public fields, once, when Poll finds
 * it ready.
 */
#include "engine/core/ResourceRequest.h"

#include "engine/core/Background.h"

namespace rivulet::engine {

ResourceRequest::ResourceRequest() : isDone(true), progress(1.0f) {}

ResourceRequest::ResourceRequest(std::future<Outcome> pending) : pending_(std::move(pending)) {}

ResourceRequest::~ResourceRequest() {
    // The future is no longer valid after its result is taken or moved away, and must not be
    // waited on then.
    if (pending_.valid()) pending_.wait();
}

bool ResourceRequest::Poll() {
    if (isDone || !pending_.valid()) return isDone;
    if (!IsFinished(pending_)) return false;
    Finish(pending_.get());
    return true;
}

void ResourceRequest::Finish(Outcome outcome) {
    if (outcome.ok())
        asset = std::move(outcome).value();
    else
        error = outcome.error();
    progress = 1.0f;
    isDone = true;
}

} // namespace rivulet::engine
