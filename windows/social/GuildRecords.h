#pragma once
// The rows the guild window reads out of the server's guild texts: members,
// allied guilds, enemy guilds at war and the guilds of the guild list. Every
// text is GBK, as the server sent it.
#include <cstdint>
#include <string>

// One guild member.
struct GuildInfoData {
    std::string Name;
    std::string RankNo;     // "1" the leader, "99" the ordinary members, 2..98 titled ranks
    std::string JobText;    // the job's name, empty for an unknown job
    std::string LevelText;
    std::string RankTitle;
    std::string StatusText; // online or offline, as words
    int32_t Online = 0;     // 1 online
};

// One allied guild.
struct AllyGuilds {
    std::string GuildName;
    std::string NameText;
    std::string StatusText;
};

// One enemy guild at war.
struct KillGuilds {
    std::string GuildName;
    std::string NameText;
    std::string TimeText;
    std::string CountdownText; // the remaining war time in whole minutes, or empty
};

// One guild of the guild list.
struct GuilsdData {
    std::string GuildName;
    std::string NameText;
    std::string StatusText;
    std::string LevelText; // the level followed by the level word
};
