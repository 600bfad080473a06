/*
 * Keeps programs by name and the states that sprites draw with. A state request goes from the name
 * to the shared state, and on first use through the cache to the program. A state holds its own
 * reference to its program, so replacing a cache entry does not change states already made.
 */
#include "engine/render/GLProgram.h"

namespace engine {

// Only the projection is applied, so positions must already be in world space. A custom fragment
// stage must use the same two varying names.
const char* const GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The sources are stored, not compiled, so a shader error does not show here.
RefPtr<GLProgram> GLProgram::createWithByteArrays(const std::string& vs, const std::string& fs) {
    if (vs.empty() || fs.empty()) return nullptr;
    auto p = make<GLProgram>(Kind::Custom);
    p->vertex_ = vs;
    p->fragment_ = fs;
    return p;
}

GLProgramCache& GLProgramCache::getInstance() {
    static GLProgramCache* c = new GLProgramCache(); // lives for the whole process
    return *c;
}

GLProgramCache::GLProgramCache() {
    programs_[GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP] = make<GLProgram>(GLProgram::Kind::Default);
    programs_[GLProgram::SHADER_GRAYSCALE] = make<GLProgram>(GLProgram::Kind::Grayscale);
}

// The pointer is borrowed; replacing the entry drops the cache's reference.
GLProgram* GLProgramCache::getGLProgram(const std::string& name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second.get();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    if (program && !name.empty()) programs_[name] = program;
}

RefPtr<GLProgramState> GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    auto s = make<GLProgramState>();
    s->program_ = program;
    return s;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    static auto* shared = new std::unordered_map<std::string, RefPtr<GLProgramState>>(); // process lifetime
    if (auto it = shared->find(name); it != shared->end()) return it->second.get();
    GLProgram* p = GLProgramCache::getInstance().getGLProgram(name);
    // A miss is not stored, so the name works once a program is added under it.
    if (!p) return nullptr;
    auto s = create(p);
    (*shared)[name] = s;
    return s.get();
}

// Setting a name again replaces both value and component count, so a float can become a vec2.
void GLProgramState::setUniformFloat(const std::string& name, float v) {
    uniforms_[name] = UniformValue{1, {v, 0, 0}};
}

void GLProgramState::setUniformVec2(const std::string& name, Vec2 v) {
    uniforms_[name] = UniformValue{2, {v.x, v.y, 0}};
}

void GLProgramState::setUniformVec3(const std::string& name, float x, float y, float z) {
    uniforms_[name] = UniformValue{3, {x, y, z}};
}

} // namespace engine
