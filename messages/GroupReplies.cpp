/*
 * Decodes server replies about the group and the guild and passes the result to the interface. The
 * three guild handlers share one path: decode the whole body, split it, fill local records, then
 * hand them to the guild window if GuildWindow() finds one; without a window the data is dropped.
 * The group handler instead keeps its records in g_GroupMembers, which owns them until the next
 * non-empty reply.
 */
#include "messages/GroupReplies.h"

#include "core/TextSplit.h"
#include "hud/MainUITop.h"
#include "messages/GroupMessages.h"
#include "messages/ReplyRecords.h"
#include "messages/ReplyWindows.h"
#include "net/ODClient.h"
#include "ui/UIManagerEx.h"

namespace {

GuildWindowCalls* GuildWindow() {
    return replywindows::As<GuildWindowCalls>(UI_GUILD);
}

} // namespace

void ClientGetGroupMembers(const std::string& text) {
    // An empty text leaves the current group list as it is; it does not clear it.
    if (text.empty()) return;
    // The list holds raw pointers and owns them, so the old records are deleted before the
    // pointers are dropped. The new ones from DecodeRecords pass into the same ownership.
    for (TGroupMember* member : g_GroupMembers) delete member;
    g_GroupMembers.clear();
    for (TGroupMember* member : DecodeRecords<TGroupMember>(text)) {
        ClampField(member->MemberTextLen, member->MemberText, sizeof member->MemberText);
        g_GroupMembers.push_back(member);
    }
    if (MainUITop* top = CurrentTopPanel()) top->RenGuaiData(4);
}

void ClientGetOpenGuildDlg(const std::string& body) {
    const std::vector<std::string> lines = SplitString(ODClient::DecodeString(body), "\r");
    // Gives an empty string for a line the reply does not have, so a short body still fills the
    // three head fields.
    auto line = [&lines](size_t i) { return i < lines.size() ? lines[i] : std::string(); };
    GuildData record;
    record.HeadLine1 = line(0);
    record.HeadLine2 = line(1);
    record.HeadFlag = LeadingInt(line(2)) == 1;
    enum { kNone, kNotice, kHostile, kAlly } section = kNone;
    // Lines from the fourth on belong to the last marker seen, and lines before the first marker
    // are ignored. "<Notice>", "hi", "<KillGuilds>", "X" gives the notice text "hi\n" and one
    // hostile guild, X.
    for (size_t i = 3; i < lines.size(); ++i) {
        const std::string& text = lines[i];
        if (text == "<Notice>") {
            record.NoticeHeading.clear();
            section = kNotice;
        } else if (text == "<KillGuilds>") {
            record.HostileHeading = "\n\xB5\xD0\xB6\xD4\xD0\xD0\xBB\xE1\n"; // 敌对行会
            section = kHostile;
        } else if (text == "<AllyGuilds>") {
            record.AllyHeading = "\n\xC1\xAA\xC3\xCB\xD0\xD0\xBB\xE1\n"; // 联盟行会
            section = kAlly;
        } else if (section == kNotice) {
            record.NoticeText += text + "\n";
        } else if (section == kHostile) {
            record.HostileGuildNames.push_back(text);
        } else if (section == kAlly) {
            record.AllyGuildNames.push_back(text);
        }
    }
    if (GuildWindowCalls* guild = GuildWindow()) guild->SetGuildData(record);
}

void ClientGetSendGuildList(const std::string& body) {
    std::vector<GuildDataEX> rows;
    for (const std::string& row : SplitString(ODClient::DecodeString(body), "/")) {
        // Names are GBK: a second byte that looks like "|" never cuts.
        const std::vector<std::string> fields = SplitString(row, "|", true);
        // A row needs at least five fields: "a|b|c|d|7" is kept with the number 7, "a|b|c|d" is
        // skipped. Fields after the fifth are ignored.
        if (fields.size() <= 4) continue;
        rows.push_back({fields[0], fields[1], fields[2], fields[3], LeadingInt(fields[4])});
    }
    if (GuildWindowCalls* guild = GuildWindow()) guild->SetDataList(rows);
}

void ClientGetSendGuildMemberList(const std::string& body) {
    std::vector<GuildMemberData> members;
    int32_t rank = 0;
    std::string header, title;
    bool afterTitle = false;
    const std::vector<std::string> pieces = SplitString(ODClient::DecodeString(body), "/");
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        if (piece[0] == '#') {
            header = piece;
            rank = LeadingInt(piece.substr(1));
            title.clear();
            // Names are taken only after a title, so pieces between a '#' and the next '*' are
            // skipped.
            afterTitle = false;
        } else if (piece[0] == '*') {
            title = piece.substr(1);
            afterTitle = true;
            // A title with nobody under it still shows as its group.
            if (i + 1 == pieces.size()) members.push_back({rank, header, "", title, "", ""});
        } else if (afterTitle) {
            members.push_back({rank, header, piece, title, "", ""});
        }
    }
    if (GuildWindowCalls* guild = GuildWindow()) guild->SetMemberDataList(members);
}
