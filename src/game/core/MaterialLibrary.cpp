#include "game/core/MaterialLibrary.h"

#include <map>

namespace rivulet::game::MaterialLibrary {
namespace {
std::map<std::string, std::shared_ptr<engine::Material>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> library;
    return library;
}
} // namespace

std::shared_ptr<engine::Material> Get(const std::string& name) {
    auto& library = Library();
    auto found = library.find(name);
    if (found != library.end()) return found->second;
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, name);
    library.emplace(name, material);
    return material;
}

void Register(const std::string& name, std::shared_ptr<engine::Material> material) {
    Library()[name] = std::move(material);
}

bool Has(const std::string& name) {
    return Library().contains(name);
}

void Clear() {
    Library().clear();
}

} // namespace rivulet::game::MaterialLibrary
