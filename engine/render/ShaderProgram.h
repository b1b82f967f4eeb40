#pragma once
// ShaderProgram: a compiled and linked GL program. Sources are written as GLSL 3.30 core without a #version
// line; the header for the context (desktop 3.30 core or GLES 3.00) is put in front, so the same text runs on
// phones.

#include <string>
#include <string_view>

namespace engine {

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure logs the GL message with `name` and returns false.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               bool gles);
    // Forgets the GL name without deleting it (its context is gone).
    void Abandon() { id_ = 0; }
    void Release();

    unsigned id() const { return id_; }
    int Uniform(const char* name) const;

    // The line(s) that open every shader for this kind of context.
    static std::string Header(bool gles);

  private:
    unsigned id_ = 0;
};

}  // namespace engine
