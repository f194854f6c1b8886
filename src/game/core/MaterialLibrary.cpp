/*
 * Keeps one shared material per name, and apart from it the keyword changes wanted for that name.
 * Because the two are stored separately, keywords may be set before or after the material exists:
 * Get and Register apply those already kept, and KeepKeywords updates a material already there.
 */
#include "game/core/MaterialLibrary.h"

#include <map>

namespace rivulet::game::MaterialLibrary {
namespace {

struct Keywords {
    std::vector<std::string> enable;
    std::vector<std::string> disable;
};

std::map<std::string, std::shared_ptr<engine::Material>, std::less<>>& Library() {
    static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> library;
    return library;
}

std::map<std::string, Keywords, std::less<>>& KeptKeywords() {
    static std::map<std::string, Keywords, std::less<>> kept;
    return kept;
}

void ApplyKeptKeywords(const std::string& name, engine::Material& material) {
    const auto kept = KeptKeywords().find(name);
    if (kept == KeptKeywords().end()) return;
    // Enabling comes second, so a keyword in both lists ends up on.
    for (const std::string& keyword : kept->second.disable)
        material.DisableKeyword(keyword);
    for (const std::string& keyword : kept->second.enable)
        material.EnableKeyword(keyword);
}

} // namespace

std::shared_ptr<engine::Material> Get(const std::string& name) {
    auto& library = Library();
    auto found = library.find(name);
    // A name registered with a null material counts as found and returns null; no default is made
    // for it.
    if (found != library.end()) return found->second;
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, name);
    ApplyKeptKeywords(name, *material);
    library.emplace(name, material);
    return material;
}

void Register(const std::string& name, std::shared_ptr<engine::Material> material) {
    if (material) ApplyKeptKeywords(name, *material);
    // Replaces the entry only; whoever already holds the former material keeps it.
    Library()[name] = std::move(material);
}

void KeepKeywords(const std::string& name, std::vector<std::string> enable,
                  std::vector<std::string> disable) {
    // New lists replace the old ones, but keywords the old lists switched on a live material are
    // not reverted.
    KeptKeywords()[name] = {std::move(enable), std::move(disable)};
    if (const auto found = Library().find(name); found != Library().end() && found->second)
        ApplyKeptKeywords(name, *found->second);
}

bool Has(const std::string& name) {
    return Library().contains(name);
}

void Clear() {
    Library().clear();
    KeptKeywords().clear();
}

} // namespace rivulet::game::MaterialLibrary
