#pragma once
// A sprite: a node that shows a rectangle of a texture, tinted by its
// displayed colour, faded by its displayed opacity, mirrored by its flip
// flags and blended with its blend function, drawn with its program state
// (the shared default state unless told otherwise).
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Renderer.h"
#include "engine/render/GLProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Node {
public:
    Sprite();
    // An empty sprite (no texture; draws nothing until given one).
    static RefPtr<Sprite> create();
    // These return null when the picture or frame is missing.
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture, const Rect& rect);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);

    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    // Keeps the current rectangle when it fits the new texture, else the whole texture.
    void setTexture(Texture2D* texture);
    bool setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }
    // Texels, origin top-left; also becomes the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(const std::string& frameName);
    // A frame of the current texture and rectangle.
    RefPtr<SpriteFrame> getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setBlendFunc(const BlendFunc& b) override;

    GLProgramState* getGLProgramState() const { return programState_.get(); }
    void setGLProgramState(GLProgramState* s) { programState_ = s; }
    GLProgram* getGLProgram() const { return programState_ ? programState_->getGLProgram() : nullptr; }
    // Gives this sprite a state of its own with `program`.
    void setGLProgram(GLProgram* program);

    void draw(Renderer& renderer, const Affine& world) override;
    // The quad of the last draw (world space).
    const Quad& getQuad() const { return quad_; }
    // Fills `q` for `world` without drawing.
    void buildQuad(const Affine& world, Quad& q) const;

private:
    void updateBlendFromTexture();

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool blendSet_ = false;
    RefPtr<GLProgramState> programState_;
    Quad quad_;
};

} // namespace engine
