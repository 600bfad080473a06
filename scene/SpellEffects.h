#pragma once
// The effect classes the magic and projectile factories build where an
// effect draws or runs in its own way. Effects that differ only in their
// frames, timing and library are plain TMagicEff objects set up from the
// factory's tables (scene/MagicFactory.cpp); the thrown projectiles are one
// class drawn by a row of the projectile style table.
#include "scene/MagicEffects.h"

// How a projectile of one type is drawn.
struct ProjectileStyle {
    const char* name;   // the kind of projectile, for logs and tests
    int hideWithin;     // -1: ReadyDistance
    bool drawFlight, drawBurst;
    int flightHeadingMul; // frames per heading in flight (0: no heading; -1: 8-way to the aim, x10)
    bool burstFromProjectile; // the burst shows ProjectileBase + Frame instead of BurstBase + Frame
    bool standardAnchor;      // standard anchor, else the plain one (both move with the view)
    int flightBlend, burstBlend;
    int flightDY; // the flight's vertical offset at the standard anchor without own shift (0: none)
};

// The style of a projectile type (the thrown axe for types without a row).
const ProjectileStyle& ProjectileStyleOf(TMagicType type);

// A projectile of NewFlyObject, drawn by its style.
class TFlyingProjectile : public TFlyingAxe {
public:
    TFlyingProjectile(const ProjectileStyle& style, int originX, int originY, int aimX, int aimY, TMagicType type);
    void DrawEff(engine::Node* node) override;
    const ProjectileStyle* Style;
};

// A flying bug: a projectile whose flight frames turn in eight headings.
// (A TFlyingAxe, so that throwers set its frames as for any projectile.)
class TFlyingBug : public TFlyingAxe {
public:
    using TFlyingAxe::TFlyingAxe;
    void DrawEff(engine::Node* node) override;
};

// A fire flight that stays where it burst.
class TFireFixedEffect : public TMagicEff {
public:
    using TMagicEff::TMagicEff;
};

// The fire dragon: flight frames by the half heading, a burst that lets go of its target.
class TFireDragonEffect : public TMagicEff {
public:
    using TMagicEff::TMagicEff;
    void DrawEff(engine::Node* node) override;
};

// A bolt standing on a cell: its frames from FlightBase, always drawn.
class TThuderEffect : public TMagicEff {
public:
    TThuderEffect(int firstFrame, int x, int y, TActor* target);
    void DrawEff(engine::Node* node) override;
};

// Lightning from the caster in its heading, shown for six frames.
class TLightingThunder : public TMagicEff {
public:
    TLightingThunder(int firstFrame, int originX, int originY, int aimX, int aimY, TActor* target);
    void DrawEff(engine::Node* node) override;
};

// A strike drawn at the caster's cell in its heading.
class TPHHitEffect : public TMagicEff {
public:
    TPHHitEffect(int firstFrame, int originX, int originY, int aimX, int aimY, TActor* caster);
    void DrawEff(engine::Node* node) override;
    int32_t CasterCellX = 0, CasterCellY = 0;
};

// Thunder in front of the caster in its direction.
class TfenshenThunder : public TMagicEff {
public:
    TfenshenThunder(int firstFrame, int originX, int originY, int aimX, int aimY, TActor* caster);
    void DrawEff(engine::Node* node) override;
    // The offset of the point in front of the caster in a direction.
    static void GetFrontPosition(int x, int y, int dir, int& fx, int& fy);
    int32_t CasterCellX = 0, CasterCellY = 0;
    uint8_t CasterDir = 0;
};

// An exploding talisman thrown at a target.
class TExploBujaukEffect : public TMagicEff {
public:
    TExploBujaukEffect(int firstFrame, int originX, int originY, int aimX, int aimY, TActor* target);
    void DrawEff(engine::Node* node) override;
};

// A talisman that lands on the ground.
class TBujaukGroundEffect : public TMagicEff {
public:
    TBujaukGroundEffect(int firstFrame, int groundKind, int originX, int originY, int aimX, int aimY);
    bool Run() override;
    void DrawEff(engine::Node* node) override;
    int32_t GroundKind = 0;
};

// Combo flights drawn in two layers.
class TExploHuXiaoJueZhouEffect : public TMagicEff {
public:
    TExploHuXiaoJueZhouEffect(int firstFrame, int originX, int originY, int aimX, int aimY, TActor* target);
    void DrawEff(engine::Node* node) override;
};

class TExploSanYanZhouEffect : public TMagicEff {
public:
    TExploSanYanZhouEffect(int firstFrame, int originX, int originY, int aimX, int aimY, TActor* target);
    void DrawEff(engine::Node* node) override;
};

// A flame jet of six puffs, emitting for at most 800 ms.
class TFireGunEffect : public TMagicEff {
public:
    TFireGunEffect(int firstFrame, int originX, int originY, int aimX, int aimY);
    bool Run() override;
    void DrawEff(engine::Node* node) override;
    struct Puff {
        int32_t x = 0, y = 0, age = 0;
    };
    uint8_t Stopping = 0;
    int64_t EmitStart = 0;
    Puff Puffs[6];
};

// The fox's bolts: one of eight frame runs picked at random.
class TFoxAnnoyEffect : public TMagicEff {
public:
    TFoxAnnoyEffect(int firstFrame, int x, int y, TActor* target);
    void DrawEff(engine::Node* node) override;
    int32_t Pick = 0;
};

class TFoxThunderEffect : public TFoxAnnoyEffect {
public:
    TFoxThunderEffect(int firstFrame, int x, int y, TActor* target);
    void DrawEff(engine::Node* node) override;
};

// The dragon's red thunder and lava, from the dragon library.
class TRedThunderEffect : public TMagicEff {
public:
    TRedThunderEffect(int firstFrame, int x, int y, TActor* target);
    void DrawEff(engine::Node* node) override;
};

class TLavaEffect : public TMagicEff {
public:
    TLavaEffect(int firstFrame, int x, int y, TActor* target, int count);
    void DrawEff(engine::Node* node) override;
};

// An effect that never comes alive: it is neither run nor drawn.
class TFairyEffect : public TMagicEff {
public:
    TFairyEffect();
};
