/*
 * Builds one GL program from a vertex and a fragment source and owns its name until it is rebuilt,
 * released or destroyed. Build puts the context's header before each source, compiles both, links
 * them and stores the name only on success, so a zero id means no usable program. Everything here
 * except Header needs the owning context to be current.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include <epoxy/gl.h>

#include "engine/log/Log.h"

namespace engine {

namespace {

GLuint Compile(std::string_view name, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error("Render", std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

std::string ShaderProgram::Header(bool gles) {
    // GLES fragment shaders have no default precision for floats or shadow samplers, so both are
    // declared here.
    if (gles) return "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

bool ShaderProgram::Build(std::string_view name, std::string_view vertexSource,
                          std::string_view fragmentSource, bool gles) {
    // The old program goes first: a failed rebuild leaves id 0, not the previous program.
    Release();
    GLuint vs = Compile(name, GL_VERTEX_SHADER, Header(gles) + std::string(vertexSource));
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, Header(gles) + std::string(fragmentSource));
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("Render", std::string(name) + " program: " + log);
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

void ShaderProgram::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

// Gives -1 for a name the linker dropped as unused; glUniform calls ignore that location.
int ShaderProgram::Uniform(const char* name) const {
    return glGetUniformLocation(id_, name);
}

}  // namespace engine
