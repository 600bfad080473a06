// Pictures of the mall, consignment and stall windows, and the rows of the
// character window's skills and titles tabs.
#include <string>

#include "PictureKit.h"

using namespace pictures;

namespace {

// A tab drawn as a picture: the mall tints it white when chosen, grey when not.
Canvas TabPicture(const std::string& label) { return Button(96, 48, label); }

// The two strokes meet at (9, 19), the low corner of the tick, and nothing else is drawn, so the
// ground stays clear and whatever lies beneath shows through. The consignment and stall windows
// both use this picture, so a change here shows in both.
Canvas Tick() {
    Canvas c(24, 24);
    c.line(3, 12, 9, 19, 4, colour::Green);
    c.line(9, 19, 21, 4, 4, colour::Green);
    return c;
}

// A light text field ground with a thin gold edge.
Canvas Field(int w, int h) { return Box(w, h, colour::SlotFill, colour::SlotEdge); }

// A highlight frame over a chosen cell or row.
Canvas Highlight(int w, int h) {
    // Only the edge is drawn and the middle is left clear, so the picture can lie on top of a cell
    // or row without hiding it. The frame is 3 pixels thick and runs along the canvas edge.
    Canvas c(w, h);
    c.frame(0, 0, w, h, 3, colour::Yellow);
    return c;
}

} // namespace

// ---- mall
HALCYRA_PICTURE("res/Mall_UI/bg.png") { return Panel(860, 520, "商城"); }
HALCYRA_PICTURE("res/Mall_UI/close.png") { return RoundButton(36, "X", colour::Red); }
HALCYRA_PICTURE("res/Mall_UI/tab_decoration.png") { return TabPicture("装饰"); }
HALCYRA_PICTURE("res/Mall_UI/tab_supply.png") { return TabPicture("补给"); }
HALCYRA_PICTURE("res/Mall_UI/tab_strengthen.png") { return TabPicture("强化"); }
HALCYRA_PICTURE("res/Mall_UI/tab_friend.png") { return TabPicture("好友"); }
HALCYRA_PICTURE("res/Mall_UI/tab_limited.png") { return TabPicture("限购"); }
HALCYRA_PICTURE("res/Mall_UI/tab_rexiao.png") { return TabPicture("热销"); }
// The inside has room for two columns and three rows of the 298 by 128 row picture: 2 x 298 = 596
// of the 600 wide, 3 x 128 = 384 of the 392 high. Widening the rows by more than 2 pixels would
// break that fit.
HALCYRA_PICTURE("res/Mall_UI/grid_bg.png") { return Box(600, 392, colour::PanelFill, colour::SlotEdge); }
HALCYRA_PICTURE("res/Mall_UI/side_bg.png") { return Box(220, 392, colour::PanelFill, colour::SlotEdge); }
HALCYRA_PICTURE("res/Mall_UI/row.png") { return Box(298, 128); }
// Same size as row.png, so that the yellow frame falls exactly on the row's own edge; change the
// two sizes together.
HALCYRA_PICTURE("res/Mall_UI/row_selected.png") { return Highlight(298, 128); }
HALCYRA_PICTURE("res/Mall_UI/slot.png") { return Slot(60, 60); }
HALCYRA_PICTURE("res/Mall_UI/btn_detail.png") { return Button(90, 36, "详情"); }
// Called without a third argument, RoundButton takes the kit's default colour; the close buttons
// pass red to stand apart.
HALCYRA_PICTURE("res/Mall_UI/minus.png") { return RoundButton(36, "-"); }
HALCYRA_PICTURE("res/Mall_UI/plus.png") { return RoundButton(36, "+"); }
HALCYRA_PICTURE("res/Mall_UI/btn_buy.png") { return Button(150, 52, "购买"); }

// ---- consignment
HALCYRA_PICTURE("res/jishou/bg.png") { return Panel(800, 480, "寄售"); }
HALCYRA_PICTURE("res/jishou/close.png") { return RoundButton(36, "X", colour::Red); }
HALCYRA_PICTURE("res/jishou/tab_sellers.png") { return Button(130, 44, "寄售列表"); }
HALCYRA_PICTURE("res/jishou/tab_sale.png") { return Button(130, 44, "我要寄售"); }
HALCYRA_PICTURE("res/jishou/tab_own.png") { return Button(130, 44, "我的货架"); }
HALCYRA_PICTURE("res/jishou/list_bg.png") { return Box(610, 332, colour::PanelFill, colour::SlotEdge); }
HALCYRA_PICTURE("res/jishou/sale_bg.png") { return Box(608, 322, colour::PanelFill, colour::FrameGold); }
HALCYRA_PICTURE("res/jishou/sale_panel.png") { return Box(232, 292); }
HALCYRA_PICTURE("res/jishou/slot.png") { return Slot(52, 52); }
// Field's 36 pixel height equals that of the minus and plus buttons below, so the three can stand
// in one line.
HALCYRA_PICTURE("res/jishou/field.png") { return Field(140, 36); }
HALCYRA_PICTURE("res/jishou/minus.png") { return RoundButton(36, "-"); }
HALCYRA_PICTURE("res/jishou/plus.png") { return RoundButton(36, "+"); }
// The two leading spaces are part of the label and come before the words; the stall's gold and
// ingot buttons carry them too.
HALCYRA_PICTURE("res/jishou/chk_gold.png") { return Button(70, 36, "  金币"); }
HALCYRA_PICTURE("res/jishou/chk_ingot.png") { return Button(70, 36, "  元宝"); }
HALCYRA_PICTURE("res/jishou/chk_charm.png") { return Button(70, 36, "  灵符"); }
HALCYRA_PICTURE("res/jishou/tick.png") { return Tick(); }
HALCYRA_PICTURE("res/jishou/btn_cancel.png") { return Button(110, 44, "取消"); }
HALCYRA_PICTURE("res/jishou/btn_sale.png") { return Button(96, 40, "寄售"); }
HALCYRA_PICTURE("res/jishou/btn_buy.png") { return Button(110, 44, "购买"); }
HALCYRA_PICTURE("res/jishou/btn_toggle.png") { return Button(150, 40, ""); }
HALCYRA_PICTURE("res/jishou/btn_row.png") { return Button(110, 44, ""); }
HALCYRA_PICTURE("res/jishou/dialog.png") { return Panel(360, 200, "确认购买"); }
HALCYRA_PICTURE("res/jishou/row.png") { return Box(600, 60); }
// The third argument fills the whole canvas, so the line needs no drawing of its own.
HALCYRA_PICTURE("res/jishou/row_line.png") { return Canvas(560, 2, colour::SlotEdge); }
HALCYRA_PICTURE("res/jishou/seller_row.png") { return Box(156, 48); }
HALCYRA_PICTURE("res/jishou/seller.png") { return Icon(24, "人", colour::Blue); }
// The ground of the put-on-sale bag grid: ten rows of five cells.
HALCYRA_PICTURE("res/jishou/gb.png") {
    // At 512 high the grid is taller than the 322 of sale_bg.png, so at full size its ten rows do
    // not all fit there at once.
    Canvas c(262, 512, colour::PanelFill);
    for (int i = 0; i < 50; ++i) {
        // x and y are the centre of cell i. The column is i % 5 with a pitch of 49, the row i / 5
        // with a pitch of 51. The height is counted up from the bottom edge and turned over by the
        // 512, so row 0 comes out at the top: 512 - 483 = 29. Cell 7 is column 2, row 1, with its
        // centre at (126, 80).
        const int x = 28 + 49 * (i % 5), y = 512 - (483 - 51 * (i / 5));
        // Half of the 46 pixel side, 23, turns the centre into the top left corner, so cell 7 is
        // drawn at (103, 57). The last row begins at 465 and ends at 511, just inside the canvas;
        // a larger cell or pitch needs a taller one.
        c.draw(Slot(46, 46), x - 23, y - 23);
    }
    return c;
}

// ---- stall
HALCYRA_PICTURE("res/Stall_UI/bg.png") { return Panel(640, 420, "摆摊"); }
HALCYRA_PICTURE("res/Stall_UI/close.png") { return RoundButton(36, "X", colour::Red); }
HALCYRA_PICTURE("res/Stall_UI/grid_bg.png") { return Box(330, 310, colour::PanelFill, colour::SlotEdge); }
HALCYRA_PICTURE("res/Stall_UI/slot.png") { return Slot(52, 52); }
// Four pixels larger than the 52 pixel cell: centred on it, the 3 pixel frame lies 2 pixels
// outside the cell and covers 1 pixel of its edge.
HALCYRA_PICTURE("res/Stall_UI/select.png") { return Highlight(56, 56); }
HALCYRA_PICTURE("res/Stall_UI/field.png") { return Field(170, 36); }
HALCYRA_PICTURE("res/Stall_UI/price_bg.png") {
    // A frame with a clear middle, so an icon under it stays visible.
    Canvas c(64, 64);
    c.frame(0, 0, 64, 64, 2, colour::FrameGold);
    return c;
}
HALCYRA_PICTURE("res/Stall_UI/tick.png") { return Tick(); }
HALCYRA_PICTURE("res/Stall_UI/btn_gold.png") { return Button(100, 40, "  金币"); }
HALCYRA_PICTURE("res/Stall_UI/btn_ingot.png") { return Button(100, 40, "  元宝"); }
HALCYRA_PICTURE("res/Stall_UI/btn_price.png") { return Button(100, 44, "定价"); }
HALCYRA_PICTURE("res/Stall_UI/btn_off.png") { return Button(100, 44, "下架"); }
HALCYRA_PICTURE("res/Stall_UI/btn_start.png") { return Button(100, 48, "开始摆摊"); }
HALCYRA_PICTURE("res/Stall_UI/btn_cancel.png") { return Button(100, 48, "收摊"); }
HALCYRA_PICTURE("res/Stall_UI/btn_buy.png") { return Button(120, 48, "购买"); }

// ---- character window: rows of the skills and titles tabs
HALCYRA_PICTURE("res/juese/row.png") { return Box(296, 64); }
HALCYRA_PICTURE("res/juese/btn_small.png") { return Button(80, 30, ""); }
