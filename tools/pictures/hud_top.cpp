// Pictures of the HUD's top panel lists: the team members' job icons and the
// quest entries' done mark, separator and highlight.
#include "PictureKit.h"

using namespace pictures;

// Job icons of a team entry: warrior, wizard, taoist.
HALCYRA_PICTURE("res/topzu/6.png") { return Icon(26, "战", Rgba{170, 60, 40, 255}); }
HALCYRA_PICTURE("res/topzu/7.png") { return Icon(26, "法", Rgba{50, 80, 170, 255}); }
HALCYRA_PICTURE("res/topzu/8.png") { return Icon(26, "道", Rgba{40, 140, 90, 255}); }

// The member pop-up's actions: own position to the team, leave, remove the
// member, view, trade, whisper.
HALCYRA_PICTURE("res/topzu/action_0.png") { return Button(160, 34, "发送坐标"); }
HALCYRA_PICTURE("res/topzu/action_1.png") { return Button(160, 34, "离开队伍"); }
HALCYRA_PICTURE("res/topzu/action_2.png") { return Button(160, 34, "踢出队伍"); }
HALCYRA_PICTURE("res/topzu/action_3.png") { return Button(160, 34, "查看信息"); }
HALCYRA_PICTURE("res/topzu/action_4.png") { return Button(160, 34, "申请交易"); }
HALCYRA_PICTURE("res/topzu/action_5.png") { return Button(160, 34, "私聊"); }

// The done mark at the right of a quest entry.
HALCYRA_PICTURE("res/topzu/is.png") {
    Canvas c(40, 24);
    c.roundRect(0, 0, 40, 24, 6, Rgba{40, 120, 50, 230});
    c.frame(0, 0, 40, 24, 1, colour::FrameGoldLight);
    c.text("完成", 20, 12, 14, colour::White);
    return c;
}

// The line under each quest entry.
HALCYRA_PICTURE("res/topzu/ching.png") {
    Canvas c(64, 3);
    c.rect(0, 0, 64, 1, colour::FrameGoldLight);
    c.rect(0, 1, 64, 2, Rgba{120, 90, 40, 200});
    return c;
}

// The highlight of a touched quest entry (stretched to the entry).
HALCYRA_PICTURE("res/topzu/sel.png") {
    Canvas c(32, 32, Rgba{255, 220, 120, 70});
    c.frame(0, 0, 32, 32, 2, Rgba{255, 220, 120, 200});
    return c;
}
