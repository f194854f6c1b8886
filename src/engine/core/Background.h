#pragma once
// Work that may run beside the frame loop (decoding a sound, reading a record). Where the
// platform has threads it runs on one of its own; where it has none (a page in a browser)
// it runs on the main thread when its result is first asked for, which the pollers below
// do the moment they look.
//
//   auto pending = RunInBackground([path] { return Decode(path); });
//   if (IsFinished(pending)) use(pending.get());

#include <chrono>
#include <future>
#include <utility>

namespace rivulet::engine {

// How this platform's background work is launched: std::launch::async where there are
// threads, std::launch::deferred where there are none.
std::launch BackgroundLaunch();

template <class Work> auto RunInBackground(Work&& work) {
    return std::async(BackgroundLaunch(), std::forward<Work>(work));
}

// True once `pending` holds its result; a deferred one is run here and now.
template <class T> bool IsFinished(const std::future<T>& pending) {
    const std::future_status status = pending.wait_for(std::chrono::seconds(0));
    if (status == std::future_status::deferred) pending.wait();
    return status != std::future_status::timeout;
}

} // namespace rivulet::engine
