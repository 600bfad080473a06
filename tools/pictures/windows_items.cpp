// Pictures of the item windows: the bag (panel, cells, quick cells, the
// selection frame, its buttons) and the character window (panel, tabs in
// their selected and unselected looks, the two figures and their hair, the
// equipment cells), and the check boxes the item windows share.
#include <string>

#include "PictureKit.h"

using namespace pictures;

namespace {

// A cell with a faint caption that says what goes there.
Canvas LabelledSlot(int side, const std::string& glyph) {
    Canvas c = Slot(side, side);
    c.text(glyph, side / 2, side / 2, side / 3, Rgba{120, 100, 70, 160}, true, false);
    return c;
}

// A tab: bright with a gold edge when selected, dim when not.
Canvas Tab(const std::string& label, bool selected) {
    return Button(90, 60, label, selected ? ButtonState::Normal : ButtonState::Disabled);
}

// A standing figure facing the viewer, in the colours of its clothes.
Canvas Figure(Rgba skin, Rgba cloth, bool skirt) {
    Canvas c(120, 220);
    c.disc(60, 30, 20, skin);                        // head
    c.rect(52, 48, 16, 10, skin);                    // neck
    c.roundRect(32, 56, 56, 80, 10, cloth);          // body
    c.line(34, 62, 16, 128, 12, cloth);              // arms
    c.line(86, 62, 104, 128, 12, cloth);
    c.disc(15, 132, 7, skin);
    c.disc(105, 132, 7, skin);
    if (skirt) {
        c.triangle(60, 120, 22, 190, 98, 190, cloth);
        c.rect(44, 190, 10, 24, skin);
        c.rect(66, 190, 10, 24, skin);
    } else {
        c.rect(36, 132, 20, 80, Rgba{70, 56, 40, 255});
        c.rect(64, 132, 20, 80, Rgba{70, 56, 40, 255});
    }
    return c;
}

// A hair style over the figure's head.
Canvas Hair(Rgba colour, int length) {
    Canvas c(48, 30 + length);
    c.roundRect(2, 0, 44, 20, 10, colour);
    c.rect(2, 10, 8, 10 + length, colour);
    c.rect(38, 10, 8, 10 + length, colour);
    return c;
}

// A check box's empty box, and its tick alone on a clear ground, which a
// ticked box shows over the box. The settings tabs are drawn over the same
// two pictures: the box's gold edge around the chosen tab, nothing of the
// clear tick around the others (their faces cover the middle).
Canvas CheckBox(bool on) {
    if (!on) return Box(32, 32, colour::SlotFill, colour::FrameGold);
    Canvas c(32, 32);
    c.line(7, 16, 13, 24, 4, colour::Green);
    c.line(13, 24, 25, 8, 4, colour::Green);
    return c;
}

} // namespace

// ---- bag
HALCYRA_PICTURE("res/Bag_UI/bg.png") { return Panel(660, 560, "背包"); }
HALCYRA_PICTURE("res/Bag_UI/slot.png") { return Slot(46, 46); }
HALCYRA_PICTURE("res/Bag_UI/quick_slot.png") {
    Canvas c = Slot(46, 46);
    c.frame(0, 0, 46, 46, 2, colour::FrameGold);
    return c;
}
HALCYRA_PICTURE("res/Bag_UI/quick_title.png") { return Caption("快捷", 20); }
HALCYRA_PICTURE("res/Bag_UI/tishikuang.png") {
    Canvas c(50, 50);
    c.frame(0, 0, 50, 50, 3, colour::Yellow);
    return c;
}
HALCYRA_PICTURE("res/Bag_UI/close.png") { return RoundButton(36, "X", colour::Red); }
HALCYRA_PICTURE("res/Bag_UI/btn_gold.png") { return Button(120, 36, "丢弃金币"); }
HALCYRA_PICTURE("res/Bag_UI/btn_zhengli.png") { return Button(120, 44, "整理"); }
HALCYRA_PICTURE("res/Bag_UI/btn_huishou.png") { return Button(120, 44, "回收"); }
HALCYRA_PICTURE("res/Bag_UI/btn_cangku.png") { return Button(120, 44, "仓库"); }
HALCYRA_PICTURE("res/Bag_UI/btn_huiyuan.png") { return Button(120, 44, "会员"); }

// An icon place before its item's picture is set: nothing to see.
HALCYRA_PICTURE("res/Bag_UI/empty.png") { return Canvas(36, 36); }

// ---- character window
HALCYRA_PICTURE("res/juese/empty.png") { return Canvas(40, 40); }
HALCYRA_PICTURE("res/juese/bg.png") { return Panel(440, 520, "角色"); }
HALCYRA_PICTURE("res/juese/close.png") { return RoundButton(36, "X", colour::Red); }
HALCYRA_PICTURE("res/juese/panel.png") { return Box(310, 420); }
HALCYRA_PICTURE("res/juese/btn_peizhi.png") { return Button(140, 44, "配置"); }
HALCYRA_PICTURE("res/juese/zhuangbei1.png") { return Tab("装备", true); }
HALCYRA_PICTURE("res/juese/zhuangbei2.png") { return Tab("装备", false); }
HALCYRA_PICTURE("res/juese/zhuangtai1.png") { return Tab("状态", true); }
HALCYRA_PICTURE("res/juese/zhuangtai2.png") { return Tab("状态", false); }
HALCYRA_PICTURE("res/juese/jineng1.png") { return Tab("技能", true); }
HALCYRA_PICTURE("res/juese/jineng2.png") { return Tab("技能", false); }
HALCYRA_PICTURE("res/juese/shuxing1.png") { return Tab("属性", true); }
HALCYRA_PICTURE("res/juese/shuxing2.png") { return Tab("属性", false); }
HALCYRA_PICTURE("res/juese/chenghao1.png") { return Tab("称号", true); }
HALCYRA_PICTURE("res/juese/chenghao2.png") { return Tab("称号", false); }
HALCYRA_PICTURE("res/juese/nan_body.png") { return Figure(Rgba{226, 186, 150, 255}, Rgba{70, 100, 160, 255}, false); }
HALCYRA_PICTURE("res/juese/nv_body.png") { return Figure(Rgba{236, 200, 170, 255}, Rgba{170, 70, 110, 255}, true); }
HALCYRA_PICTURE("res/juese/00001.png") { return Hair(Rgba{60, 36, 20, 255}, 30); }
HALCYRA_PICTURE("res/juese/00002.png") { return Hair(Rgba{30, 24, 20, 255}, 0); }
HALCYRA_PICTURE("res/juese/00003.png") { return Hair(Rgba{120, 70, 30, 255}, 18); }
HALCYRA_PICTURE("res/juese/slot_necklace.png") { return LabelledSlot(50, "项链"); }
HALCYRA_PICTURE("res/juese/slot_bracelet.png") { return LabelledSlot(50, "手镯"); }
HALCYRA_PICTURE("res/juese/slot_ring.png") { return LabelledSlot(50, "戒指"); }
HALCYRA_PICTURE("res/juese/slot_medal.png") { return LabelledSlot(50, "勋章"); }
HALCYRA_PICTURE("res/juese/slot_poison.png") { return LabelledSlot(50, "符毒"); }
HALCYRA_PICTURE("res/juese/slot_stone.png") { return LabelledSlot(50, "宝石"); }
HALCYRA_PICTURE("res/juese/slot_belt.png") { return LabelledSlot(50, "腰带"); }
HALCYRA_PICTURE("res/juese/slot_shoes.png") { return LabelledSlot(50, "鞋子"); }

// ---- shared by the item windows
HALCYRA_PICTURE("res/vemoUI/check0.png") { return CheckBox(false); }
HALCYRA_PICTURE("res/vemoUI/check1.png") { return CheckBox(true); }

// ---- merchant's sell, repair and exchange window
HALCYRA_PICTURE("res/Sell_UI/bg.png") { return Panel(360, 220, "商人"); }
HALCYRA_PICTURE("res/Sell_UI/close.png") { return RoundButton(36, "X", colour::Red); }
HALCYRA_PICTURE("res/Sell_UI/slot.png") { return Slot(56, 56); }
HALCYRA_PICTURE("res/Sell_UI/btn_ok.png") { return Button(140, 44, "确定"); }

// ---- trade window
HALCYRA_PICTURE("res/Transaction_UI/bg.png") { return Panel(420, 480, "交易"); }
HALCYRA_PICTURE("res/Transaction_UI/close.png") { return RoundButton(36, "X", colour::Red); }
HALCYRA_PICTURE("res/Transaction_UI/slot.png") { return Slot(52, 52); }
HALCYRA_PICTURE("res/Transaction_UI/input_bg.png") { return Box(200, 36, colour::SlotFill, colour::SlotEdge); }
HALCYRA_PICTURE("res/Transaction_UI/btn_trade.png") { return Button(120, 44, "确认交易"); }

// ---- depot window
HALCYRA_PICTURE("res/Depot_UI/bg.png") { return Panel(560, 560, "仓库"); }
HALCYRA_PICTURE("res/Depot_UI/close.png") { return RoundButton(36, "X", colour::Red); }
HALCYRA_PICTURE("res/Depot_UI/slot.png") { return Slot(48, 48); }
HALCYRA_PICTURE("res/Depot_UI/btn_prev.png") { return Button(120, 44, "上一页"); }
HALCYRA_PICTURE("res/Depot_UI/btn_next.png") { return Button(120, 44, "下一页"); }
HALCYRA_PICTURE("res/Depot_UI/btn_quick.png") { return Button(120, 44, ""); }

// ---- merchant's goods window
HALCYRA_PICTURE("res/Buy_UI/bg.png") { return Panel(440, 520, "商品"); }
HALCYRA_PICTURE("res/Buy_UI/close.png") { return RoundButton(36, "X", colour::Red); }
HALCYRA_PICTURE("res/Buy_UI/row.png") { return Box(400, 70, Rgba{50, 40, 30, 200}, colour::SlotEdge); }
HALCYRA_PICTURE("res/Buy_UI/row_sel.png") { return Box(400, 70, Rgba{120, 90, 40, 230}, colour::FrameGoldLight); }
HALCYRA_PICTURE("res/Buy_UI/slot.png") { return Slot(48, 48); }
HALCYRA_PICTURE("res/Buy_UI/btn_buy.png") { return Button(84, 40, "购买"); }
