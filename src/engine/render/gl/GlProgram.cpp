/*
 * Compiles a vertex and a fragment shader, links them into a program and sets its uniforms by
 * name. A failure to compile or link is logged and leaves the handle at 0 instead of throwing.
 * Each Set finds its location through a cache filled on first use and writes to the program
 * currently in use, so this one must be made current before. A move hands over the handle together
 * with its cache, since locations belong to one linked program.
 */
#include "engine/render/gl/GlProgram.h"

#include "engine/core/Log.h"
#include "engine/render/gl/GlShaderSources.h"

#include <glm/gtc/type_ptr.hpp>
#include <utility>
#include <vector>

namespace rivulet::engine::gl {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // A shader without a log reports length 0; the one zeroed char then still makes a valid empty
    // string.
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the three strings in this order, so the stage's source can use what the two before
    // it declare.
    const char* parts[] = {ShaderPrelude, ShaderSources::Common, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    Log::Error("Shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::GlProgram(const std::string& name, const char* vertex, const char* fragment) {
    // Both stages are compiled before either result is checked, so errors in both are logged at
    // once.
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    if (vs && fs) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE)
            program_ = program;
        else {
            Log::Error("Shader " + name + " does not link: " + InfoLog(program, true));
            glDeleteProgram(program);
        }
    }
    // A shader attached to a linked program is only marked for deletion here and goes when the
    // program does; without a program it is freed now.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)), locations_(std::move(other.locations_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

GLint GlProgram::Location(const char* name) {
    const auto found = locations_.find(name);
    if (found != locations_.end()) return found->second;
    // A name the program lacks gives -1, which is cached as well. glUniform calls ignore location
    // -1, so setting such a uniform does nothing.
    const GLint location = glGetUniformLocation(program_, name);
    locations_.emplace(name, location);
    return location;
}

void GlProgram::Set(const char* name, int value) {
    glUniform1i(Location(name), value);
}
void GlProgram::Set(const char* name, float value) {
    glUniform1f(Location(name), value);
}
void GlProgram::Set(const char* name, glm::vec2 value) {
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, glm::vec3 value) {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, glm::vec4 value) {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat3& value) {
    // No transpose is asked for: glm stores matrices column by column, as GL reads them.
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace rivulet::engine::gl
