#pragma once
// Values written into runs of an array that is not held in memory (a mesh whose vertices live
// on the GPU alone), kept until their one reader takes them. A write replaces whatever earlier
// writes kept where it lands, so the kept runs never overlap: however long the reader waits,
// it finds every value's latest write, and the runs never hold more than the array itself.

#include <cstddef>
#include <iterator>
#include <map>
#include <span>
#include <vector>

namespace rivulet::engine {

template <class T> class RangeWrites {
public:
    // Keeps `values` for [first, first + size), cutting earlier runs back where they overlap it.
    void Write(size_t first, std::span<const T> values) {
        if (values.empty()) return;
        const size_t end = first + values.size();
        auto at = runs_.upper_bound(first);
        if (at != runs_.begin()) at = std::prev(at);
        while (at != runs_.end() && at->first < end) {
            const size_t start = at->first;
            std::vector<T>& kept = at->second;
            const size_t stop = start + kept.size();
            if (stop <= first) {
                ++at;
                continue;
            }
            // The part past this write outlives it, as a run of its own.
            if (stop > end)
                runs_.emplace(
                    end, std::vector<T>(kept.begin() + static_cast<std::ptrdiff_t>(end - start), kept.end()));
            if (start < first) {
                kept.resize(first - start);
                ++at;
            } else {
                at = runs_.erase(at);
            }
        }
        runs_.emplace(first, std::vector<T>(values.begin(), values.end()));
    }

    // The runs kept, by their first index; none overlaps another.
    const std::map<size_t, std::vector<T>>& Runs() const { return runs_; }
    bool Empty() const { return runs_.empty(); }
    void Clear() { runs_.clear(); }

private:
    std::map<size_t, std::vector<T>> runs_;
};

} // namespace rivulet::engine
