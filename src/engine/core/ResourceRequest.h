#pragma once
// An asynchronous load of one JSON resource (Resources::LoadAsync). The file is read and
// parsed on a worker; the frame loop calls Poll() once a frame, and the fields below change
// only inside Poll(), on the caller's thread.

#include "engine/core/JsonReader.h"
#include "engine/core/Result.h"

#include <future>
#include <nlohmann/json.hpp>
#include <optional>

namespace rivulet::engine {

class ResourceRequest {
public:
    // A request that is already done with nothing loaded.
    ResourceRequest();
    // Waits for the worker, so a dropped request never leaves a read running behind it.
    ~ResourceRequest();
    ResourceRequest(ResourceRequest&&) noexcept = default;
    ResourceRequest& operator=(ResourceRequest&&) noexcept = default;
    ResourceRequest(const ResourceRequest&) = delete;
    ResourceRequest& operator=(const ResourceRequest&) = delete;

    bool isDone = false;
    float progress = 0.0f; // 0 while the worker runs, 1 once done
    // The parsed document once done; none when the resource does not exist or failed.
    std::optional<Json> asset;
    // Why it failed (unreadable, malformed, bad name); none for a missing or loaded resource.
    std::optional<Error> error;

    // Takes the worker's result when it is ready. Returns isDone. Never blocks.
    bool Poll();

private:
    friend class Resources;
    using Outcome = Result<std::optional<Json>>;
    explicit ResourceRequest(std::future<Outcome> pending);
    void Finish(Outcome outcome);

    std::future<Outcome> pending_;
};

} // namespace rivulet::engine
