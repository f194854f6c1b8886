#pragma once
// The value a shader reads for a named parameter: the material's own, else the global
// one (RenderSettings), else the shader's default. Backends use these so that every
// backend resolves names the same way, and tests can check it without a GPU.

#include "engine/render/Material.h"

#include <memory>
#include <string>

namespace rivulet::engine::ShaderValues {

glm::vec4 Color(const Material& material, const std::string& name, glm::vec4 fallback);
float Float(const Material& material, const std::string& name, float fallback);
glm::vec4 Vector(const Material& material, const std::string& name, glm::vec4 fallback);
// Null when neither the material nor the globals name a texture.
std::shared_ptr<Texture> TextureOf(const Material& material, const std::string& name);
bool Keyword(const Material& material, const std::string& keyword);

} // namespace rivulet::engine::ShaderValues
