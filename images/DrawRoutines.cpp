/*
 * Turns decoded library pictures into sprites on scene nodes, and draws damage numbers, ground
 * items and text. A picture goes from the decoded check to the scene's DynamicTexture, which
 * supplies a pooled sprite; that gets its blend, tint and place and is attached to the node. Hit
 * markers and numbers live longer than one draw: when their action ends they are hidden, tagged as
 * free and listed per layer for the next request. Most drawing takes y counted downwards and flips
 * it with HIGHTASYS.
 */
#include "images/DrawRoutines.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

#include "core/CharsetConvert.h"
#include "core/Globals.h"
#include "core/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "images/ImageLibs.h"
#include "images/KXImages.h"
#include "scene/BatchLable.h"
#include "scene/DynamicTexture.h"
#include "scene/GameScene.h"

using engine::BlendFunc;
using engine::Color3B;
using engine::Node;
using engine::RefPtr;
using engine::Sprite;

namespace {

// Size of both tint tables and the limit of ClampTint; the three must change together.
constexpr int kTintCount = 9;
constexpr int kFreeMarkerTag = 2;     // a hit marker whose effect has ended
constexpr int kFreeNumberTag = 1;     // a damage-number node whose rise has ended
constexpr int kFreeItemTag = 1;       // a ground-item sprite the play layer hid
constexpr int kHighlightTag = 1;      // an item sprite's highlight child
constexpr int kHighlightFrame = 299;  // of the UI picture library
constexpr unsigned kHighlightKey = 10'000'000;
constexpr int kSmallSide = 200;

// Keeps an index inside the tables: -1 becomes 0 and 12 becomes 8.
int ClampTint(TColorEffect t) { return std::clamp(t, 0, kTintCount - 1); }

const Color3B* BlendTable() {
    static const Color3B t[kTintCount] = {{255, 255, 255}, {55, 55, 55},  {255, 255, 255},
                                          {255, 0, 0},     {0, 255, 0},   {0, 0, 255},
                                          {255, 255, 0},   {255, 0, 128}, {166, 166, 166}};
    return t;
}

// Differs from BlendTable only in entry 1, which is 100 instead of 55.
const Color3B* BireTable() {
    static const Color3B t[kTintCount] = {{255, 255, 255}, {100, 100, 100}, {255, 255, 255},
                                          {255, 0, 0},     {0, 255, 0},     {0, 0, 255},
                                          {255, 255, 0},   {255, 0, 128},   {166, 166, 166}};
    return t;
}

// Null while there is no game layer. It is asked for anew each time, since the layer can change.
DynamicTexture* Atlases() {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    return game ? game->m_pDynamicTexture : nullptr;
}

// Both sides count: 200 by 200 is small, 201 by 50 is not. Larger pictures mostly go to atlas -1,
// which means a texture of their own.
bool IsSmall(const TDXTextureSurface* s) { return s->Width <= kSmallSide && s->Height <= kSmallSide; }

// The usual blend of the sprite's texture.
void SetNormalBlend(Sprite* s) {
    // The blend must match how the texture stores its alpha, or half-transparent edges come out
    // too dark or too bright. Without a texture the non-premultiplied one is used.
    engine::Texture2D* t = s->getTexture();
    s->setBlendFunc(t && t->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

// A frame handed out while the decoding thread still fills it is not read
// (not even its size or key) until its Loaded flag is seen set.
bool Decoded(const TDXTextureSurface* s) { return s && s->isLoaded(); }

// Null without a scene or for a picture not decoded yet, in which case the callers draw nothing
// this time.
DynamicTexture::PoolSprite* AtlasSprite(TDXTextureSurface* surface, int atlas) {
    DynamicTexture* dt = Atlases();
    if (!dt || !Decoded(surface)) return nullptr;
    return dt->FindOrCreateAtlas(surface, atlas, unsigned(surface->TextureKey));
}

// Into the node over what the frame drew so far.
void Attach(Node* node, DynamicTexture::PoolSprite* s) {
    if (DynamicTexture* dt = Atlases()) dt->Place(node, s);
}

void Place(Node* node, DynamicTexture::PoolSprite* s, int x, int y) {
    // With a HIGHTASYS of 640, a y of 100 from the top becomes 540 from the bottom.
    s->setPosition(float(x), float(HIGHTASYS - y));
    Attach(node, s);
}

// Pooled nodes are kept alive for the life of the process.
void KeepAlive(Node* n) {
    // The free lists and end-of-action callbacks hold plain pointers, so these nodes must not be
    // destroyed when their layer lets go of them. The vector itself is never deleted either.
    static auto* kept = new std::vector<RefPtr<Node>>;
    kept->push_back(n);
}

// The freed hit markers and damage-number nodes of each layer, so that a new
// one is found without going through the layer. An entry is checked when it is
// taken: its node may have been taken off the layer since. The longest free
// goes first.
struct FreeNodes {
    std::deque<Node*> markers, numbers;
};

std::unordered_map<const Node*, FreeNodes>& Pools() {
    // The layer address serves only as a key and is never followed through this map.
    static auto* pools = new std::unordered_map<const Node*, FreeNodes>;
    return *pools;
}

std::deque<Node*>& FreeList(FreeNodes& pool, int freeTag) {
    return freeTag == kFreeMarkerTag ? pool.markers : pool.numbers;
}

// Hides the node and puts it up for reuse on its layer.
void Release(Node* n, int freeTag) {
    // The tag is what marks a node as free; the list only makes it quick to find. A node without a
    // parent is hidden and tagged but not listed.
    n->setVisible(false);
    n->setTag(freeTag);
    if (const Node* layer = n->getParent()) FreeList(Pools()[layer], freeTag).push_back(n);
}

// Returns a hidden node that still carries the free tag, so the caller must give it a new tag and
// show it.
Node* TakeFree(const Node* layer, int freeTag) {
    auto it = Pools().find(layer);
    if (it == Pools().end()) return nullptr;
    std::deque<Node*>& list = FreeList(it->second, freeTag);
    while (!list.empty()) {
        Node* n = list.front();
        list.pop_front();
        // Entries that have moved to another parent or are no longer tagged free are dropped from
        // the list here, not put back.
        if (n->getParent() == layer && n->getTag() == freeTag) return n;
    }
    return nullptr;
}

// The cast is unchecked, so pass only actions that have an end.
RefPtr<engine::FiniteTimeAction> Finite(RefPtr<engine::Action> a) {
    return RefPtr<engine::FiniteTimeAction>(static_cast<engine::FiniteTimeAction*>(a.get()));
}

// Moves the number up and to the right, then hides its node and frees it.
RefPtr<engine::Action> RiseAndFree(Node* numberNode) {
    // Runs on the label but frees its parent node. The label is left 30 to the right and 80 up,
    // which is why a reused number sets it back to 0, 0.
    return engine::Sequence::create({engine::MoveBy::create(0.6f, {30, 80}), engine::CallFunc::create([numberNode] {
                                          Release(numberNode, kFreeNumberTag);
                                      })});
}

void Centre(Sprite* highlight, Node* item) {
    // The highlight is a child of the item, so the middle is counted from the item's own corner
    // and size.
    highlight->setAnchorPoint({0.5f, 0.5f});
    const engine::Size& sz = item->getContentSize();
    highlight->setPosition(sz.width / 2, sz.height / 2);
}

// The highlight picture as a new sprite, or null while it is not there.
RefPtr<Sprite> MakeHighlight(DynamicTexture* dt) {
    if (!g_WUCPrguseImages) return nullptr;
    TDXTextureSurface* hs = g_WUCPrguseImages->GetCachedImage(kHighlightFrame, nullptr, nullptr);
    Sprite* look = dt->FindCreateLooks(hs, kHighlightKey);
    if (!look) return nullptr;
    // A separate sprite on the shared frame: the cached look stays where it is, and several items
    // can have a highlight at once.
    auto h = Sprite::createWithSpriteFrame(look->getSpriteFrame().get());
    return h;
}

} // namespace

Color3B BlendTint(TColorEffect tint) { return BlendTable()[ClampTint(tint)]; }
Color3B BireTint(TColorEffect tint) { return BireTable()[ClampTint(tint)]; }

// The character map of the number picture starts at '.', so '/' is its second glyph and the digits
// follow. 125 becomes "/125".
std::string DamageNumberText(int value) {
    std::string text(1, '/');
    text += std::to_string(value);
    return text;
}

// The type picks atlas, blend, opacity and tint. Type 0 with a 150 by 120 picture uses atlas 1 at
// opacity 160 with the tint; at 300 by 120 it takes atlas -1 with the same look. An opacity of -1
// means that none is set here.
void DrawBlend(Node* node, int x, int y, TDXTextureSurface* surface, int type, RECTEX*, TColorEffect tint) {
    if (!Decoded(surface)) return;
    int atlas;
    bool screen = false, tinted = false;
    int opacity = -1;
    switch (type) {
    case 0: atlas = IsSmall(surface) ? 1 : -1; opacity = 160; tinted = true; break;
    case 1: atlas = IsSmall(surface) ? 1 : -1; tinted = true; break;
    case 2: atlas = -1; screen = true; break;
    case 3: atlas = 0; break;
    // The limit for atlas 4 is 250, not the 200 of IsSmall.
    case 4: atlas = surface->Width <= 250 && surface->Height <= 250 ? 4 : -1; break;
    case 5: atlas = IsSmall(surface) ? 2 : -1; screen = true; break;
    case 6: atlas = IsSmall(surface) ? 3 : -1; opacity = 160; tinted = true; break;
    case 7: atlas = IsSmall(surface) ? 3 : -1; tinted = true; break;
    case 10:
        // The picture's row decides: row 1 reads atlas 2, row 2 reads atlas 1, and any other row
        // draws nothing.
        if (surface->AtlasRow == 1) atlas = 2;
        else if (surface->AtlasRow == 2) atlas = 1;
        else return;
        break;
    default: return; // 8, 9 and above 10 draw nothing
    }
    DynamicTexture::PoolSprite* s = AtlasSprite(surface, atlas);
    if (!s) return;
    s->setPosition(float(x), float(HIGHTASYS - y));
    // The blend is set in both cases, because the sprite may still carry the one from an earlier
    // use.
    if (screen) s->setBlendFunc(BlendFunc::SCREEN);
    else SetNormalBlend(s);
    if (opacity >= 0) s->setOpacity(uint8_t(opacity));
    if (tinted) s->setColor(BlendTint(tint));
    Attach(node, s);
}

// Kind 0 uses atlas 1 and kind 1 uses atlas 3, for small pictures; larger ones take atlas -1.
// Other kinds draw nothing.
void DrawBire(Node* node, int x, int y, TDXTextureSurface* surface, int kind, bool halfAlpha, TColorEffect tint) {
    if (!Decoded(surface) || (kind != 0 && kind != 1)) return;
    int atlas = IsSmall(surface) ? (kind == 0 ? 1 : 3) : -1;
    DynamicTexture::PoolSprite* s = AtlasSprite(surface, atlas);
    if (!s) return;
    // Own-texture sprites are shared with the lighter blends: set the usual one.
    SetNormalBlend(s);
    // Full opacity is written out too, or a shared sprite could keep the 160 that DrawBlend gave
    // it.
    s->setOpacity(halfAlpha ? 128 : 255);
    s->setColor(BireTint(tint));
    Place(node, s, x, y);
}

void DrawBlendHPMP(Node* node, int x, int y, TDXTextureSurface* surface, int, int tag, RECTEX*) {
    DynamicTexture::PoolSprite* s = AtlasSprite(surface, 1);
    if (!s) return;
    s->setVisible(true);
    s->setPosition(float(x), float(HIGHTASYS - y));
    s->setTag(tag);
    // Above hit markers at 100 and damage numbers at 200 on the same node.
    s->setLocalZOrder(300);
    Attach(node, s);
}

// Type 1 shows a hit marker, type 2 a damage number, and other types give null. Here x and y are
// the node's own coordinates and are not flipped. The returned node stays pooled; hand it to
// FreeEffectNode with the same tag to end it early.
Node* DrawBlendEff(Node* node, int x, int y, TDXTextureSurface* surface, int tag, int type, int value) {
    if (!node) return nullptr;
    if (type == 1) {
        // A reused marker keeps the picture it was made with; the surface is not read.
        if (auto* marker = dynamic_cast<Sprite*>(TakeFree(node, kFreeMarkerTag))) {
            marker->setVisible(true);
            marker->setPosition(float(x), float(y));
            marker->setTag(tag);
            marker->setLocalZOrder(100);
            MyClass::runScaleEffect(marker);
            return marker;
        }
        Sprite* atlasSprite = surface ? AtlasSprite(surface, 4) : nullptr;
        if (!atlasSprite) return nullptr;
        // The atlas sprite belongs to the pool, so the longer-lived marker is a sprite of its own
        // on the same frame.
        auto marker = Sprite::createWithSpriteFrame(atlasSprite->getSpriteFrame().get());
        marker->setVisible(true);
        marker->setPosition(float(x), float(y));
        marker->setBlendFunc(BlendFunc::SCREEN);
        marker->setTag(tag);
        marker->setLocalZOrder(100);
        KeepAlive(marker.get());
        MyClass::runScaleEffect(marker.get());
        node->addChild(marker.get());
        return marker.get();
    }
    if (type != 2) return nullptr;
    const std::string text = DamageNumberText(value);
    // The child test protects the front() below. A freed node without a label is not reused, and a
    // new one is made.
    if (Node* free = TakeFree(node, kFreeNumberTag); free && free->getChildrenCount() > 0) {
        Node* label = free->getChildren().front().get();
        if (auto* l = dynamic_cast<engine::Label*>(label)) l->setString(text);
        free->setTag(tag);
        free->setVisible(true);
        label->setPosition(0, 0);
        // A leftover action must go first, or two rises would move the label together and free the
        // node twice.
        label->stopAllActions();
        label->runAction(RiseAndFree(free).get());
        free->setLocalZOrder(200);
        free->setPosition(float(x), float(y));
        return free;
    }
    auto label = engine::Label::createWithCharMap("res/shuzixue.png", 14, 22, '.');
    if (!label) {
        // Logged once per run, since this point is reached again with each number that is wanted.
        static bool told = false;
        if (!told) engine::log("damage numbers: res/shuzixue.png is missing");
        told = true;
        return nullptr;
    }
    auto number = Node::create();
    number->setTag(tag);
    label->setString(text);
    label->setPosition(0, 0);
    number->addChild(label.get());
    label->runAction(RiseAndFree(number.get()).get());
    number->setPosition(float(x), float(y));
    number->setLocalZOrder(200);
    KeepAlive(number.get());
    node->addChild(number.get());
    return number.get();
}

void FreeEffectNode(Node* shown, int tag) {
    // The node may have ended by itself or been reused since the caller got it; its tag then
    // differs and it is left alone. For this to work a caller's tag must not be 1 or 2, the values
    // for free nodes.
    if (!shown || shown->getTag() != tag) return;
    // Markers are sprites and numbers are plain nodes, so the type tells which list the node
    // belongs to.
    if (dynamic_cast<Sprite*>(shown)) {
        // Stopping the action also cancels its closing callback, which would otherwise list the
        // marker a second time.
        shown->stopAllActions();
        shown->setScale(0.1f); // where its effect ends
        Release(shown, kFreeMarkerTag);
        return;
    }
    // A number's rise runs on its label, so the children are stopped and not the node.
    for (const auto& c : shown->getChildren()) c->stopAllActions();
    Release(shown, kFreeNumberTag);
}

void MoveDrop(Node* shown, int x, int y, int xOffset, int yOffset) {
    // Both offsets follow screen directions: a positive yOffset moves the item down, as a larger y
    // does.
    shown->setPosition(float(x + xOffset), float(HIGHTASYS - y - yOffset));
    shown->setVisible(true);
}

// Tries three ways in turn: an item already shown under this tag is only moved, a hidden one
// tagged free gets the new picture, and otherwise a sprite is made. The search is in
// GetNodeLocks() while a new sprite goes on the given node, so items are found again only if both
// are the same.
void DrawDrop(Node* node, int x, int y, TDXTextureSurface* surface, unsigned lookKey, int tag, int xOffset,
              int yOffset) {
    GameScene* game = SceneManager::GetInstance()->getGameLayer();
    DynamicTexture* dt = game ? game->m_pDynamicTexture : nullptr;
    Node* items = game ? game->GetNodeLocks() : nullptr;
    if (!dt || !items) return;
    // The picture of a shown item is not looked at again, so a changed surface or look key has no
    // effect until the tag is free.
    if (Node* shown = items->getChildByTag(tag)) {
        MoveDrop(shown, x, y, xOffset, yOffset);
        return;
    }
    const engine::Vec2 p(float(x + xOffset), float(HIGHTASYS - y - yOffset));
    Sprite* look = dt->FindCreateLooks(surface, lookKey);
    if (!look) return;
    RefPtr<engine::SpriteFrame> frame = look->getSpriteFrame();
    if (auto* item = dynamic_cast<Sprite*>(items->getChildByTag(kFreeItemTag))) {
        item->setSpriteFrame(frame.get());
        item->setPosition(p);
        item->setVisible(true);
        // Replacing the free tag takes the sprite out of reuse until it is hidden and tagged free
        // again.
        item->setTag(tag);
        auto* highlight = dynamic_cast<Sprite*>(item->getChildByTag(kHighlightTag));
        if (highlight) {
            // The old loop must stop before a new one starts, and the new picture may have another
            // size, so the highlight is centred again.
            highlight->stopAllActions();
            Centre(highlight, item);
        } else {
            RefPtr<Sprite> made = MakeHighlight(dt);
            // The item is already placed and visible; it just has no highlight until a later reuse
            // tries again.
            if (!made) return;
            highlight = made.get();
            Centre(highlight, item);
            KeepAlive(highlight);
            highlight->setTag(kHighlightTag);
            item->addChild(highlight);
        }
        highlight->runAction(createEffectActions(highlight));
        return;
    }
    auto item = Sprite::createWithSpriteFrame(frame.get());
    // A missing highlight does not hold the item back.
    if (RefPtr<Sprite> highlight = MakeHighlight(dt)) {
        Centre(highlight.get(), item.get());
        highlight->setTag(kHighlightTag);
        KeepAlive(highlight.get());
        item->addChild(highlight.get());
        highlight->runAction(createEffectActions(highlight.get()));
    }
    // With the anchor at the lower left, p is the picture's corner and not its middle.
    item->setAnchorPoint({0, 0});
    item->setPosition(p);
    item->setTag(tag);
    item->setVisible(true);
    if (node) node->addChild(item.get());
}

RefPtr<engine::Action> MyClass::s_scaleEffectSequence;

void MyClass::initStaticActions() {
    // Built once as a pattern. It is never run itself, because a running action belongs to one
    // node; runScaleEffect runs a clone.
    if (s_scaleEffectSequence) return;
    s_scaleEffectSequence = engine::Sequence::create({engine::ScaleTo::create(0.2f, 1.3f), engine::ScaleTo::create(0.2f, 0.1f)});
}

void MyClass::runScaleEffect(Sprite* sprite) {
    if (!sprite) return;
    initStaticActions();
    sprite->stopAllActions();
    // Grows to 1.3 in 0.2 s, shrinks to 0.1 in another 0.2 s, then frees the marker. A reused
    // marker therefore starts at 0.1, the scale FreeEffectNode also sets when it cuts the effect
    // short.
    sprite->runAction(engine::Sequence::create({Finite(s_scaleEffectSequence->clone()), engine::CallFuncN::create([](Node* n) {
                                                    Release(n, kFreeMarkerTag);
                                                })})
                          .get());
}

// The result is owned by the static reference and holds only until the next call, so run it
// straight away. With a null sprite the previous action, or null, is returned.
engine::Action* createEffectActions(Sprite* sprite) {
    static RefPtr<engine::Action> last;
    if (!sprite) return last.get();
    // One round takes about 6 s: the spawn lasts as long as its longest part, 1 s, then the sprite
    // is hidden, set back to scale 1 and left for 5 s.
    last = engine::RepeatForever::create(engine::Sequence::create({
        engine::Show::create(),
        engine::Spawn::create({engine::ScaleTo::create(0.2f, 3.0f), engine::RotateBy::create(1.0f, 360.0f),
                               engine::ScaleTo::create(1.0f, 0.1f)}),
        engine::Hide::create(),
        engine::CallFuncN::create([](Node* n) {
            n->setScale(1.0f);
            n->setTag(kHighlightTag);
        }),
        engine::DelayTime::create(5.0f),
    }));
    return last.get();
}

namespace utilShader {

namespace {
// Pixels with alpha of at least 0.5 are drawn in the foreground colour. Others check 12 points
// around them, 30 degrees apart, and take the outline colour if one is solid and not nearly black,
// so dark parts of the picture grow no outline. An outlineSize of 2 on a texture 100 wide looks
// 0.02 away.
const char* const kStrokeFragment =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform float outlineSize;\n"
    "uniform vec3 outlineColor;\n"
    "uniform vec2 textureSize;\n"
    "uniform vec3 foregroundColor;\n"
    "float strokeHit(vec2 dir) {\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord + dir * outlineSize / textureSize);\n"
    "    bool nearBlack = c.r <= 24.0 / 255.0 && c.g <= 24.0 / 255.0 && c.b <= 24.0 / 255.0;\n"
    "    return (c.a >= 0.5 && !nearBlack) ? 1.0 : 0.0;\n"
    "}\n"
    "void main() {\n"
    "    vec4 accum = texture2D(CC_Texture0, v_texCoord);\n"
    "    accum.rgb *= foregroundColor;\n"
    "    if (accum.a >= 0.5) {\n"
    "        gl_FragColor = accum * v_fragmentColor;\n"
    "        return;\n"
    "    }\n"
    "    float hit = 0.0;\n"
    "    hit += strokeHit(vec2(1.000, 0.000));\n"
    "    hit += strokeHit(vec2(0.866, 0.500));\n"
    "    hit += strokeHit(vec2(0.500, 0.866));\n"
    "    hit += strokeHit(vec2(0.000, 1.000));\n"
    "    hit += strokeHit(vec2(-0.500, 0.866));\n"
    "    hit += strokeHit(vec2(-0.866, 0.500));\n"
    "    hit += strokeHit(vec2(-1.000, 0.000));\n"
    "    hit += strokeHit(vec2(-0.866, -0.500));\n"
    "    hit += strokeHit(vec2(-0.500, -0.866));\n"
    "    hit += strokeHit(vec2(0.000, -1.000));\n"
    "    hit += strokeHit(vec2(0.500, -0.866));\n"
    "    hit += strokeHit(vec2(0.866, -0.500));\n"
    "    if (hit > 0.0) accum = vec4(outlineColor, 1.0);\n"
    "    gl_FragColor = accum * v_fragmentColor;\n"
    "}\n";
} // namespace

engine::GLProgramState* getStrokeProgramState(float outlineSize, Color3B outlineColor, engine::Size textureSize,
                                              Color3B foregroundColor) {
    auto& cache = engine::GLProgramCache::getInstance();
    const char* name = "Pelko77Shader_Stroke";
    engine::GLProgram* program = cache.getGLProgram(name);
    // Compiled on first use and then found by name in the cache.
    if (!program) {
        auto made = engine::GLProgram::createWithByteArrays(engine::GLProgram::POSITION_TEXTURE_COLOR_NO_MVP_VERT,
                                                            kStrokeFragment);
        cache.addGLProgram(made.get(), name);
        program = made.get();
    }
    engine::GLProgramState* state = engine::GLProgramState::getOrCreateWithGLProgramName(name);
    if (!state) return nullptr;
    state->setUniformFloat("outlineSize", outlineSize);
    // Colour channels of 0 to 255 become 0 to 1 for the shader: 51 gives 0.2.
    state->setUniformVec3("outlineColor", outlineColor.r / 255.0f, outlineColor.g / 255.0f, outlineColor.b / 255.0f);
    state->setUniformVec2("textureSize", {textureSize.width, textureSize.height});
    state->setUniformVec3("foregroundColor", foregroundColor.r / 255.0f, foregroundColor.g / 255.0f,
                          foregroundColor.b / 255.0f);
    return state;
}

} // namespace utilShader

void BoldTextOut(Node* node, int x, int y, int colour, int b, const std::string& text, int, int) {
    // Converts the text and passes it on; the last two parameters have no effect.
    if (!text.empty()) BoldTextOut2(node, x, y, colour, b, CharsetConvert::a2u(text.c_str(), int(text.size())));
}

void BoldTextOut2(Node*, int x, int y, int colour, int b, const std::string& utf8) {
    // The text goes to the shared BatchLable and not under the given node, so moving or hiding
    // that node does not affect it.
    if (!utf8.empty()) BatchLable::GetInstance()->DrawSubLable(x, HIGHTASYS - y, colour, b, utf8, 0, 0);
}
