#pragma once
// Programs: how a textured quad's texels become screen colours. The
// backends know the built-in ones (the default position-texture-colour
// program and the greyscale one); a custom program carries its shader
// sources and uniforms, and backends without a shader stage draw it as the
// default program.
//
// Sprites draw with a program state. By default every sprite shares one
// state, the one named after the default program; switching that state to
// the greyscale program turns every such sprite grey from the next frame.
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class GLProgram : public Ref {
public:
    enum class Kind { Default, Grayscale, Custom };
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
    static constexpr const char* SHADER_GRAYSCALE = "ShaderGrayScale";
    // The vertex stage of the default program, for custom programs that
    // only change the fragment stage.
    static const char* const POSITION_TEXTURE_COLOR_NO_MVP_VERT;

    static RefPtr<GLProgram> createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);
    explicit GLProgram(Kind kind = Kind::Custom) : kind_(kind) {}

    Kind getKind() const { return kind_; }
    const std::string& getVertexSource() const { return vertex_; }
    const std::string& getFragmentSource() const { return fragment_; }

private:
    Kind kind_;
    std::string vertex_, fragment_;
};

class GLProgramCache {
public:
    static GLProgramCache& getInstance();
    // Built-in names are always there.
    GLProgram* getGLProgram(const std::string& name) const;
    void addGLProgram(GLProgram* program, const std::string& name);

private:
    GLProgramCache();
    std::unordered_map<std::string, RefPtr<GLProgram>> programs_;
};

struct UniformValue {
    int count = 0; // 1 float, 2 vec2, 3 vec3
    float v[3] = {0, 0, 0};
};

class GLProgramState : public Ref {
public:
    static RefPtr<GLProgramState> create(GLProgram* program);
    // The shared state of that program name, made on first use. Null when
    // the cache has no such program.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    // The state every sprite starts with.
    static GLProgramState* getDefaultSpriteState() {
        return getOrCreateWithGLProgramName(GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP);
    }

    GLProgram* getGLProgram() const { return program_.get(); }
    void setGLProgram(GLProgram* p) { program_ = p; }

    void setUniformFloat(const std::string& name, float v);
    void setUniformVec2(const std::string& name, Vec2 v);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    const std::map<std::string, UniformValue>& getUniforms() const { return uniforms_; }

private:
    RefPtr<GLProgram> program_;
    std::map<std::string, UniformValue> uniforms_;
};

} // namespace engine
