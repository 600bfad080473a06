// Drawing of the base actor: the body with its tint and transparency, the
// casting overlay, the looping icon effects, the overlay animation and the
// floating HP/MP numbers. A frame that is not ready is skipped this time.
#include "actors/ActionTables.h"
#include "actors/Actor.h"
#include "actors/ActorOptions.h"
#include "engine/core/Clock.h"
#include "images/DrawRoutines.h"
#include "images/ImageLibs.h"
#include "scene/MagicEffects.h"
#include "scene/SceneGlobals.h"

namespace {

constexpr int kHumanLayer = 0;
constexpr int kMonsterLayer = 1;

// Covers both a null surface and one whose picture is still loading; drawing then skips it for
// this frame and tries again on the next.
bool Ready(const TDXTextureSurface* s) { return s && s->isLoaded() && s->Image; }

} // namespace

void TActor::LoadSurface() {
    // Clearing the surface hides the body, since DrawChr skips a null one; the own actor and races
    // 0, 10 and 50 are exempt.
    if (!IsMyself() && g_AutoPut9 && Race != 0 && Race != 10 && Race != 50) {
        BodySurface = nullptr;
        return;
    }
    // Reverse mirrors the frame within its range: with StartFrame 10, EndFrame 15 and CurFrame 11,
    // image 14 is taken.
    int frame = Reverse ? EndFrame + StartFrame - CurFrame : CurFrame;
    if (frame < 0) return; // nothing chosen yet
    // With g_boAuto_0 on, appearances outside this list borrow one common look, yet keep their own
    // frame number, so the animation still runs.
    bool ownLook = !g_boAuto_0 || Appearance == 0 || Appearance == 2 || Appearance == 71 || Appearance == 72 ||
                   (Appearance >= 900 && Appearance <= 903);
    TKXBaseImages* lib = ownLook ? GetMonImg(Appearance) : GetMonImg(27);
    int image = ownLook ? GetOffset(Appearance) + frame : 2520 + frame;
    if (!lib) return;
    BodySurface = lib->GetCachedImage(image, &BodyX, &BodyY);
}

int TActor::GetDrawEffectValue() const {
    // The first set bit wins, so with bits 26 and 31 both set the result is 1. The unsigned copy
    // keeps the test of bit 31 well defined.
    uint32_t s = uint32_t(StateWord);
    if (s & (1u << 26)) return 1;
    if (s & (1u << 27)) return 7;
    if (s & (1u << 28)) return 6;
    if (s & (1u << 29)) return 5;
    if (s & (1u << 30)) return 3;
    if (s & (1u << 31)) return 4;
    return 0;
}

void TActor::DrawEffSurface(engine::Node* node, TDXTextureSurface* surface, int x, int y, bool shade, int tint) {
    if (!node || !Ready(surface)) return;
    bool half = (StateWord & 0x00800000) != 0 || shade;
    DrawBire(node, x, y, surface, IsHuman() ? kHumanLayer : kMonsterLayer, half, tint);
}

void TActor::TActorDrawBlend(engine::Node* node, int x, int y, TDXTextureSurface* surface, int blendType) {
    if (node && Ready(surface)) DrawBlend(node, x, y, surface, blendType, nullptr, 0);
}

void TActor::DrawChr(engine::Node* node, int x, int y, bool shade, bool) {
    // A direction out of range suppresses the casting overlay as well as the body.
    if (Dir > 7) return;
    RefreshOldImages();
    if (Ready(BodySurface)) {
        // The offsets are taken from the surface itself at each draw, so position and picture
        // belong together.
        BodyX = BodySurface->OffsetX;
        BodyY = BodySurface->OffsetY;
        DrawEffSurface(node, BodySurface, x + BodyX + ShiftX, y + BodyY + ShiftY, shade, GetDrawEffectValue());
    }
    // SpellEffect counts from 1 while GetEffectBase is passed a number from 0. With SpellFireFrame
    // at 10, overlay frames 0 to 9 are drawn.
    if (Spelling && SpellEffect >= 1 && SpellFrame >= 0 && SpellFrame < SpellFireFrame) {
        TKXBaseImages* lib = nullptr;
        TKXBaseImages* second = nullptr;
        int first = -1;
        GetEffectBase(SpellEffect - 1, 0, &lib, &second, first);
        if (lib && first >= 0) {
            int ox = 0, oy = 0;
            TDXTextureSurface* s = lib->GetCachedImage(first + SpellFrame, &ox, &oy);
            TActorDrawBlend(node, x + ox + ShiftX, y + oy + ShiftY, s, 2);
        }
    }
}

void TActor::DrawEff(engine::Node* node, int, int) {
    if (!g_boAuto_2 || !IconEffects.On || !g_WDiocnImages) return;
    // The own actor's counter drives everyone's icons, keeping them in step; the actor's own
    // counter serves only while there is no g_MySelf.
    int counter = g_MySelf ? g_MySelf->AnimCounter : AnimCounter;
    for (int i = 0; i < 7; ++i) {
        const TIconEffectEntry& e = IconEffects.Entries[i];
        if (!e.Shown) continue;
        // FirstImage 100 with 4 frames at counter 10 gives image 102. A FrameCount of 0 must
        // bypass the modulo, which would divide by zero.
        int image = e.FirstImage + (e.FrameCount ? counter % e.FrameCount : counter);
        TDXTextureSurface* s = g_WDiocnImages->GetCachedImage(image, nullptr, nullptr);
        TActorDrawBlend(node, ScreenX + e.OffsetX, ScreenY + e.OffsetY, s, 1);
    }
}

void TActor::DrawMyShow(engine::Node* node, int x, int y) {
    if (!MyShowOn) return;
    int64_t now = engine::nowMs();
    // At most one frame is advanced per draw, so a long pause delays the animation instead of
    // skipping images.
    if (now - MyShowTick > MyShowInterval) {
        MyShowTick = now;
        ++MyShowFrame;
    }
    if (MyShowFrame < MyShowCount) {
        if (!MyShowImages) return;
        int ox = 0, oy = 0;
        TDXTextureSurface* s = MyShowImages->GetCachedImage(MyShowStart + MyShowFrame, &ox, &oy);
        TActorDrawBlend(node, x + ox + ShiftX, y + oy + ShiftY, s, 2);
    } else {
        MyShowOn = 0;
        MyShowFrame = 0;
    }
}

void TActor::DrawAddBlood(engine::Node* node, int, int) {
    if (!g_boShowHPMPItem || HPChangeList.empty()) return;
    HPChangeRecord& r = HPChangeList.front();
    // Only the front record moves and shows; later ones wait for it to be removed. Movement is per
    // draw, not per time: starting at OffsetY 0, a number is drawn 61 times and dropped on the
    // next call.
    if (r.OffsetY < -60) {
        HPChangeList.pop_front();
        return;
    }
    ++r.OffsetX;
    --r.OffsetY;
    PomihmpDrawOut(node, r.OffsetX + 48, r.OffsetY - 84, r.Kind, r.Digits, r.Style);
}

void TActor::PomihmpDrawOut(engine::Node* node, int x, int y, int kind, const std::string& digits, int style) {
    if (digits.size() < 2 || !g_WUCPrguseImages) return;
    bool big = style == 888;
    x += big ? -100 : -70;
    y += 30;
    int pen = x;
    int advance = big ? 24 : 11;
    auto draw = [&](int image, int px, bool fullHeight) {
        TDXTextureSurface* s = g_WUCPrguseImages->GetCachedImage(image, nullptr, nullptr);
        if (!Ready(s)) return;
        // Large images stand with their bottom edge on the line; small ones are centred on it.
        int h = fullHeight ? s->Height : s->Height / 2;
        TActorDrawBlend(node, px, ScreenY + y - h, s, 1);
    };
    for (unsigned char c : digits) {
        if (c >= '0' && c <= '9') {
            // The character code itself selects the image: '0' is 48, so large digits start at
            // 162, small ones at 87 for a nonzero kind and 63 otherwise.
            if (big) draw(c + 114, pen + ScreenX, true);
            else draw(kind ? c + 39 : c + 15, pen + ScreenX, false);
        }
        // Characters other than digits draw nothing but still take up a digit's width.
        pen += advance;
    }
    // The leading image is placed from x, which still holds the start position, because pen has
    // moved past the last character.
    if (big) draw(172, x + ScreenX - 24, true);
    else draw(kind ? 98 : 73, x + ScreenX - 14, false);
}
