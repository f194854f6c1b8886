#pragma once
// A linked GLSL program with its uniform locations cached by name. A program that
// fails to compile or link is invalid: its errors are logged once and draws that need
// it are skipped, so a driver quirk costs a missing effect, not a crash.

#include "engine/render/gl/GlApi.h"

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

namespace rivulet::engine::gl {

class GlProgram {
public:
    GlProgram() = default;
    // `name` labels log lines. The common prelude is put in front of both stages.
    GlProgram(const std::string& name, const char* vertex, const char* fragment);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    bool Valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }

    void Set(const char* name, int value);
    void Set(const char* name, float value);
    void Set(const char* name, glm::vec2 value);
    void Set(const char* name, glm::vec3 value);
    void Set(const char* name, glm::vec4 value);
    void Set(const char* name, const glm::mat3& value);
    void Set(const char* name, const glm::mat4& value);

private:
    GLint Location(const char* name);

    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

} // namespace rivulet::engine::gl
