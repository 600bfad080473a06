/*
 * Ties a texture, a texel rectangle and a blend function to a node and turns them into one quad
 * per draw. The creators end in initWithTexture, which sets the texture, then the blend derived
 * from it, then the rectangle. The rectangle doubles as the content size, so changes to it go
 * through setTextureRect. draw computes the quad from the current state each time, so the setters
 * need not refresh any vertices.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() : programState_(GLProgramState::getDefaultSpriteState()) {
    setAnchorPoint({0.5f, 0.5f});
}

RefPtr<Sprite> Sprite::create() { return make<Sprite>(); }

RefPtr<Sprite> Sprite::create(const std::string& file) {
    auto s = make<Sprite>();
    return s->initWithFile(file) ? s : nullptr;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    if (!tex) return nullptr;
    return createWithTexture(tex, rect);
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect({0, 0}, texture->getContentSize()));
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto s = make<Sprite>();
    return s->initWithTexture(texture, rect) ? s : nullptr;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return nullptr;
    return createWithTexture(frame->getTexture(), frame->getRect());
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    if (!tex) return false;
    return initWithTexture(tex, Rect({0, 0}, tex->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    texture_ = texture;
    updateBlendFromTexture();
    setTextureRect(rect);
    return true;
}

// Goes straight to Node::setBlendFunc, because the override would set blendSet_ and so stop later
// textures from choosing their own blend.
void Sprite::updateBlendFromTexture() {
    if (blendSet_ || !texture_) return;
    Node::setBlendFunc(texture_->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                         : BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

// Null drops the texture but keeps the rectangle. A rectangle of (0, 0, 64, 64) survives a change
// to a 128x128 texture; on a 32x32 one its right edge 64 exceeds 32, so the whole 32x32 is shown.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_.get()) return;
    texture_ = texture;
    updateBlendFromTexture();
    if (!texture) return;
    Size ts = texture->getContentSize();
    if (rect_.size.width <= 0 || rect_.size.height <= 0 || rect_.getMaxX() > ts.width || rect_.getMaxY() > ts.height)
        setTextureRect(Rect({0, 0}, ts));
}

// Unlike the pointer overload this resets to the whole picture, even when the file gives the
// texture already shown; on failure the sprite is unchanged.
bool Sprite::setTexture(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance().addImage(file);
    if (!tex) return false;
    texture_ = tex;
    updateBlendFromTexture();
    setTextureRect(Rect({0, 0}, tex->getContentSize()));
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    if (frame->getTexture() != texture_.get()) {
        texture_ = frame->getTexture();
        updateBlendFromTexture();
    }
    setTextureRect(frame->getRect());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!f) return false;
    setSpriteFrame(f);
    return true;
}

RefPtr<SpriteFrame> Sprite::getSpriteFrame() const {
    if (!texture_) return nullptr;
    return SpriteFrame::createWithTexture(texture_.get(), rect_);
}

// Compares texture and rectangle, not identity, since getSpriteFrame makes a new frame on each
// call.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::setBlendFunc(const BlendFunc& b) {
    blendSet_ = true;
    Node::setBlendFunc(b);
}

// Replaces the state object rather than changing it, as the default one is shared with other
// sprites.
void Sprite::setGLProgram(GLProgram* program) {
    if (!program) return;
    if (programState_ && programState_->getGLProgram() == program) return;
    programState_ = GLProgramState::create(program);
}

// Corners are laid out with y upwards while texture rows run downwards, so the bottom corners take
// v1. For the rectangle (32, 0, 32, 16) of a 64x64 texture, u runs 0.5 to 1 and v 0 to 0.25,
// giving bl the uv (0.5, 0.25).
void Sprite::buildQuad(const Affine& world, Quad& q) const {
    float w = rect_.size.width, h = rect_.size.height;
    q.bl.pos = world.apply({0, 0});
    q.br.pos = world.apply({w, 0});
    q.tl.pos = world.apply({0, h});
    q.tr.pos = world.apply({w, h});
    float tw = texture_ ? float(texture_->getPixelsWide()) : 1, th = texture_ ? float(texture_->getPixelsHigh()) : 1;
    float u0 = rect_.getMinX() / tw, u1 = rect_.getMaxX() / tw;
    float v0 = rect_.getMinY() / th, v1 = rect_.getMaxY() / th; // v0 top
    // Flips swap texture coordinates and leave positions alone, so a mirrored sprite covers the
    // same area.
    if (isFlippedX()) std::swap(u0, u1);
    if (isFlippedY()) std::swap(v0, v1);
    q.bl.uv = {u0, v1};
    q.br.uv = {u1, v1};
    q.tl.uv = {u0, v0};
    q.tr.uv = {u1, v0};
    Color4B c(getDisplayedColor(), getDisplayedOpacity());
    q.bl.color = q.br.color = q.tl.color = q.tr.color = c;
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    buildQuad(world, quad_);
    QuadCommand cmd;
    cmd.texture = texture_.get();
    // Points at the member, not a local, so the pointer outlives this call.
    cmd.quads = &quad_;
    cmd.quadCount = 1;
    cmd.blend = getBlendFunc();
    cmd.program = getGLProgram();
    cmd.globalZ = getGlobalZOrder();
    cmd.node = this;
    cmd.sourceRect = rect_;
    renderer.addQuads(cmd);
}

} // namespace engine
