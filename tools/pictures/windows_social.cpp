// Pictures of the social windows: the chat window's panel, channel tabs,
// tool buttons, side panels and its 79 emoticons (small drawn faces whose
// mouth, eyes and colour vary with the number).
#include <string>

#include "PictureKit.h"

using namespace pictures;

namespace {

// The number is split into three independent choices: n % 5 picks the colour, (n / 5) % 4 the eyes
// and (n / 20) % 4 the mouth. That makes 5 x 4 x 4 = 80 different faces, so numbers 1 to 79 never
// repeat one. Face 47 has colour 2, eyes 1 (flat lines) and mouth 2 (a smile). n must not be
// negative, as it indexes the colour table.
Canvas Face(int n) {
    const Rgba skins[] = {colour::Yellow, Rgba{240, 170, 60, 255}, Rgba{250, 130, 120, 255},
                          Rgba{140, 200, 240, 255}, Rgba{170, 230, 140, 255}};
    Canvas c(40, 40);
    // The dark disc is 2 pixels larger in radius than the coloured one drawn over it, which leaves
    // a dark rim.
    c.disc(20, 20, 17, colour::TextDark);
    c.disc(20, 20, 15, skins[n % 5]);
    const int eyes = (n / 5) % 4;
    // The eyes sit 7 pixels either side of the centre line at 20. In the last style both slant the
    // same way, since one formula serves both sides.
    for (int side : {13, 27}) {
        if (eyes == 0) c.disc(side, 15, 2, colour::TextDark);
        else if (eyes == 1) c.line(side - 3, 15, side + 3, 15, 2, colour::TextDark);
        else if (eyes == 2) c.ring(side, 15, 3, 1, colour::TextDark);
        else c.line(side - 3, 13, side + 3, 17, 2, colour::TextDark);
    }
    // A flat line, an open red mouth, a smile and a frown, in that order. y grows downward, so the
    // smile is the one whose middle point (29) is larger than its ends (24).
    const int mouth = (n / 20) % 4;
    if (mouth == 0) c.line(13, 26, 27, 26, 2, colour::TextDark);
    else if (mouth == 1) c.disc(20, 27, 4, colour::Red);
    else if (mouth == 2) { c.line(12, 24, 20, 29, 2, colour::TextDark); c.line(20, 29, 28, 24, 2, colour::TextDark); }
    else { c.line(12, 29, 20, 24, 2, colour::TextDark); c.line(20, 24, 28, 29, 2, colour::TextDark); }
    // Written last, so that the number lies on top of the face near its lower right corner.
    c.text(std::to_string(n), 34, 35, 9, colour::White, true, true);
    return c;
}

// The flag's value is of no interest: its initialiser runs during static initialisation and adds
// the faces to the registry in a loop instead of 79 separate macro lines. Other source files may
// register before or after this one, so nothing here may count on their entries.
const bool kFacesRegistered = [] {
    // The lambda copies i because it is called after the loop has ended; a reference would dangle
    // by then.
    for (int i = 1; i <= 79; ++i)
        Registry().push_back({"res/chat/xiaolian/" + std::to_string(i) + ".png", [i] { return Face(i); }});
    return true;
}();

// The ring has the same radius as the disc and is drawn after it, so it turns the outermost pixel
// of the red disc white.
Canvas Mark() {
    Canvas c(14, 14);
    c.disc(7, 7, 6, colour::Red);
    c.ring(7, 7, 6, 1, colour::White);
    return c;
}

// Both strokes share the point (10, 19), which closes the corner of the tick. The chat window and
// the team window use the same picture.
Canvas Check() {
    Canvas c(24, 24);
    c.line(4, 12, 10, 19, 3, colour::Green);
    c.line(10, 19, 20, 5, 3, colour::Green);
    return c;
}

} // namespace

HALCYRA_PICTURE("res/chat/bg.png") { return Panel(522, 720, "聊天"); }
HALCYRA_PICTURE("res/chat/panel.png") { return Panel(500, 400); }
HALCYRA_PICTURE("res/chat/target.png") { return Box(320, 70); }
HALCYRA_PICTURE("res/chat/picker.png") { return Panel(200, 330, "频道"); }
HALCYRA_PICTURE("res/chat/list.png") { return Box(502, 530, colour::SlotFill, colour::SlotEdge); }
HALCYRA_PICTURE("res/chat/input.png") { return Box(300, 44, colour::SlotFill, colour::SlotEdge); }
HALCYRA_PICTURE("res/chat/close.png") { return Button(36, 36, "X"); }
HALCYRA_PICTURE("res/chat/sto.png") { return Mark(); }
HALCYRA_PICTURE("res/chat/ck.png") { return Check(); }
HALCYRA_PICTURE("res/chat/send.png") { return Button(90, 44, "发送"); }
// Channel tabs and the tool buttons below them share one size, 78 by 40; six side by side take 468
// of the chat panel's 522 pixels.
HALCYRA_PICTURE("res/chat/tab_system.png") { return Button(78, 40, "系统"); }
HALCYRA_PICTURE("res/chat/tab_nearby.png") { return Button(78, 40, "附近"); }
HALCYRA_PICTURE("res/chat/tab_team.png") { return Button(78, 40, "队伍"); }
HALCYRA_PICTURE("res/chat/tab_guild.png") { return Button(78, 40, "行会"); }
HALCYRA_PICTURE("res/chat/tab_whisper.png") { return Button(78, 40, "私聊"); }
HALCYRA_PICTURE("res/chat/tab_shout.png") { return Button(78, 40, "喊话"); }
HALCYRA_PICTURE("res/chat/btn_channel.png") { return Button(78, 40, "频道"); }
HALCYRA_PICTURE("res/chat/btn_command.png") { return Button(78, 40, "命令"); }
HALCYRA_PICTURE("res/chat/btn_bag.png") { return Button(78, 40, "背包"); }
HALCYRA_PICTURE("res/chat/btn_names.png") { return Button(78, 40, "名单"); }
HALCYRA_PICTURE("res/chat/btn_face.png") { return Button(78, 40, "表情"); }
HALCYRA_PICTURE("res/chat/btn_place.png") { return Button(78, 40, "坐标"); }
HALCYRA_PICTURE("res/chat/icon.png") { return Button(160, 40, ""); }
HALCYRA_PICTURE("res/chat/shortcut.png") { return Icon(30, "快", colour::Blue); }

// The NPC dialogue window's frame (stretched to the text) and close button.
HALCYRA_PICTURE("res/npc/bg.png") { return Panel(400, 300); }
HALCYRA_PICTURE("res/npc/close.png") { return Button(36, 36, "X"); }

// The team and friends window.
HALCYRA_PICTURE("res/team/bg.png") { return Panel(640, 480, "组队"); }
HALCYRA_PICTURE("res/team/close.png") { return Button(36, 36, "X"); }
HALCYRA_PICTURE("res/team/tab_team.png") { return Button(110, 40, "我的队伍"); }
HALCYRA_PICTURE("res/team/tab_nearby.png") { return Button(110, 40, "附近的人"); }
HALCYRA_PICTURE("res/team/tab_friends.png") { return Button(110, 40, "好友"); }
// The 26 pixel cell at (5, 5) ends at 31 and so leaves 5 pixels above and below in the 36 high
// box. The caption's centre, 96, is the middle of what remains to the right of the cell. The 24
// pixel tick of gou.png fits inside the cell.
HALCYRA_PICTURE("res/team/allow.png") {
    Canvas c = Box(160, 36);
    c.draw(Slot(26, 26), 5, 5);
    c.text("允许组队", 96, 18, 18, colour::Text);
    return c;
}
HALCYRA_PICTURE("res/team/gou.png") { return Check(); }
HALCYRA_PICTURE("res/team/row.png") { return Box(600, 44); }
HALCYRA_PICTURE("res/team/leader.png") { return Icon(24, "长", colour::Red); }
HALCYRA_PICTURE("res/team/select.png") {
    // Same size as the team window's row.png, with only the edge drawn, so that a row's text stays
    // readable beneath it.
    Canvas c(600, 44);
    c.frame(0, 0, 600, 44, 3, colour::FrameGoldLight);
    return c;
}
HALCYRA_PICTURE("res/team/dialog.png") { return Panel(360, 180); }
HALCYRA_PICTURE("res/team/input.png") { return Box(300, 44, colour::SlotFill, colour::SlotEdge); }
HALCYRA_PICTURE("res/team/btn_create.png") { return Button(120, 44, "创建队伍"); }
HALCYRA_PICTURE("res/team/btn_add.png") { return Button(120, 44, "添加队员"); }
HALCYRA_PICTURE("res/team/btn_kick.png") { return Button(120, 44, "踢出队员"); }
HALCYRA_PICTURE("res/team/btn_leave.png") { return Button(120, 44, "退出队伍"); }
HALCYRA_PICTURE("res/team/btn_invite.png") { return Button(120, 44, "邀请组队"); }
HALCYRA_PICTURE("res/team/btn_befriend.png") { return Button(120, 44, "加为好友"); }
HALCYRA_PICTURE("res/team/btn_addfriend.png") { return Button(120, 44, "添加好友"); }
HALCYRA_PICTURE("res/team/btn_delfriend.png") { return Button(120, 44, "删除好友"); }
HALCYRA_PICTURE("res/team/btn_teamup.png") { return Button(120, 44, "组队"); }
HALCYRA_PICTURE("res/team/btn_ok.png") { return Button(120, 44, "确定"); }
HALCYRA_PICTURE("res/team/btn_cancel.png") { return Button(120, 44, "取消"); }
