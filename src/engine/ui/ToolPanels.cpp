#include "engine/ui/ToolPanels.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rivulet::engine::ToolPanels {
namespace {

struct Panel {
    std::uint64_t id;
    DrawFunction draw;
};

std::vector<Panel>& Panels() {
    static std::vector<Panel> panels;
    return panels;
}

std::uint64_t nextId = 1;

} // namespace

std::uint64_t Add(DrawFunction draw) {
    Panels().push_back({nextId, std::move(draw)});
    return nextId++;
}

void Remove(std::uint64_t id) {
    std::erase_if(Panels(), [id](const Panel& panel) { return panel.id == id; });
}

int Count() {
    return static_cast<int>(Panels().size());
}

void DrawAll() {
    // A panel may add or remove panels while it draws: walk a copy.
    const std::vector<Panel> panels = Panels();
    for (const Panel& panel : panels)
        if (panel.draw) panel.draw();
}

} // namespace rivulet::engine::ToolPanels
