#include "images/SceneGray.h"

#include "engine/render/GLProgram.h"

void SetGlobalSceneGray(bool gray) {
    using engine::GLProgram;
    GLProgram* wanted = engine::GLProgramCache::getInstance().getGLProgram(
        gray ? GLProgram::SHADER_GRAYSCALE : GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP);
    if (!wanted) return;
    // The state every sprite shares unless it was given one of its own.
    engine::GLProgramState* state = engine::GLProgramState::getDefaultSpriteState();
    if (!state || state->getGLProgram() == wanted) return;
    state->setGLProgram(wanted);
}
