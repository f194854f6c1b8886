/*
 * Stores shader values by name, with one map for each kind of value and a set for keywords.
 * Setters go through Store(), which compares before writing, and lookups go through Find(), which
 * returns a copy.
 */
#pragma once
// Named values a shader reads: colours, floats, vectors, textures and keywords. A
// material holds its own; RenderSettings holds the global ones every material falls
// back to. Setters report whether anything changed, so owners mark visual changes only
// when there is one.

#include "engine/render/Texture.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace rivulet::engine {

class ShaderProperties {
public:
    bool SetColor(const std::string& name, glm::vec4 color) { return Store(colors_, name, color); }
    bool SetFloat(const std::string& name, float value) { return Store(floats_, name, value); }
    bool SetVector(const std::string& name, glm::vec4 value) { return Store(vectors_, name, value); }
    bool SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
        return Store(textures_, name, std::move(texture));
    }

    // Absent when the name was never set.
    std::optional<glm::vec4> FindColor(const std::string& name) const { return Find(colors_, name); }
    std::optional<float> FindFloat(const std::string& name) const { return Find(floats_, name); }
    std::optional<glm::vec4> FindVector(const std::string& name) const { return Find(vectors_, name); }
    // A texture stored as null reads the same as one never set, so ShaderValues::TextureOf() goes
    // on to the global one.
    std::shared_ptr<Texture> FindTexture(const std::string& name) const {
        return Find(textures_, name).value_or(nullptr);
    }
    // Asks whether the name is stored under any kind of value; keywords do not count. A texture
    // stored as null does, though FindTexture() returns null for it.
    bool Has(const std::string& name) const {
        return colors_.contains(name) || floats_.contains(name) || vectors_.contains(name) ||
               textures_.contains(name);
    }

    bool EnableKeyword(const std::string& keyword) { return keywords_.insert(keyword).second; }
    bool DisableKeyword(const std::string& keyword) { return keywords_.erase(keyword) > 0; }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.contains(keyword); }
    const std::set<std::string>& Keywords() const { return keywords_; }

private:
    // True when the name is new or its value differs. Setting a float to 0.5 twice gives true,
    // then false; a first value of 0 still gives true, because the name was absent. Textures
    // compare by pointer, so new contents in the same texture are not seen here.
    template <class Map, class Value> static bool Store(Map& map, const std::string& name, Value value) {
        const auto found = map.find(name);
        if (found != map.end() && found->second == value) return false;
        map.insert_or_assign(name, std::move(value));
        return true;
    }
    template <class Map>
    static auto Find(const Map& map, const std::string& name) -> std::optional<typename Map::mapped_type> {
        const auto found = map.find(name);
        if (found == map.end()) return std::nullopt;
        return found->second;
    }

    // Colours and vectors share a type but not a map: a name set with SetColor() is not found by
    // FindVector(), and one name may hold a different value in each.
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::set<std::string> keywords_;
};

} // namespace rivulet::engine
