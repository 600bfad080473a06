#pragma once
// The client's stored configuration: per-character function buttons,
// settings, item filter and friends, the device's saved logins and the HUD
// panel list. Each kind is one ordered map in memory and one small XML file.
// Texts are GBK in memory and UTF-8 in the files.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "messages/TStdItem.h"

namespace tinyxml2 {
class XMLElement;
class XMLDocument;
}

struct Button_Config {
    std::string name;
    int32_t type = 0;
    int32_t mapOrder = 0;
    int32_t buttonType = 0;
    int32_t magicID = 0;
    std::string iconPath; // UTF-8, as it stands in the file
    int32_t x = 0;
    int32_t y = 0;
    bool background = false;
    int32_t index = 0;
    bool isHide = false;
};

struct uiDisplay_Config {
    std::string name;
    bool isHide = false;
    int32_t x = 0;
    int32_t y = 0;
    bool isDrag = false;
    bool initVisible = false;
};

struct SetUp_Config {
    int32_t ID = 0;
    std::string name;
    int32_t type = 0;
    bool select = false;
    float progress = 0;
    float value = 0;
    std::string special;
};

struct HaoYou {
    std::string name;
    std::string job;
    std::string guid;
    std::string level;
};

struct AccountPassword {
    std::string Account;
    std::string Password; // plain in memory, protected in the file
    std::string ServerName;
    std::string ServerIP;
    std::string ServerPort;
    bool bLast = false;
};

struct Goods_Config {
    int32_t ID = 0;
    std::string name;
    int32_t type = 0;
    bool highlight = false;
    bool select = false;
    bool shownameselect = false;
    std::string special;
};

// Item-filter category (0..6) of an item kind.
int GoodsCategory(int kind);

// The item filter by item name: a map that counts the changes of which
// entries it holds (an entry's flags may change without counting), so that a
// lookup remembered together with the count stays good while it is the same.
class GoodsTable : public std::map<std::string, Goods_Config> {
    using Base = std::map<std::string, Goods_Config>;

public:
    GoodsTable() = default;
    GoodsTable(const GoodsTable& other) : Base(other) {}
    GoodsTable& operator=(const GoodsTable& other) { return *this = static_cast<const Base&>(other); }
    GoodsTable& operator=(const Base& other) {
        Changed();
        Base::operator=(other);
        return *this;
    }
    Goods_Config& operator[](const std::string& name) {
        Changed();
        return Base::operator[](name);
    }
    template <class... A> auto emplace(A&&... a) {
        Changed();
        return Base::emplace(std::forward<A>(a)...);
    }
    template <class... A> auto emplace_hint(A&&... a) {
        Changed();
        return Base::emplace_hint(std::forward<A>(a)...);
    }
    template <class... A> auto try_emplace(A&&... a) {
        Changed();
        return Base::try_emplace(std::forward<A>(a)...);
    }
    template <class... A> auto insert(A&&... a) {
        Changed();
        return Base::insert(std::forward<A>(a)...);
    }
    template <class... A> auto insert_or_assign(A&&... a) {
        Changed();
        return Base::insert_or_assign(std::forward<A>(a)...);
    }
    template <class... A> auto erase(A&&... a) {
        Changed();
        return Base::erase(std::forward<A>(a)...);
    }
    template <class... A> auto extract(A&&... a) {
        Changed();
        return Base::extract(std::forward<A>(a)...);
    }
    void clear() {
        Changed();
        Base::clear();
    }
    void swap(Base& other) {
        Changed();
        Base::swap(other);
    }
    // Never 0; different for every change of every table.
    uint64_t Generation() const { return generation_; }

private:
    void Changed() { generation_ = NextGeneration(); }
    static uint64_t NextGeneration() {
        static uint64_t generations = 0; // main thread only
        return ++generations;
    }
    uint64_t generation_ = NextGeneration();
};

class xmlManager {
public:
    static xmlManager* GetInstance();

    std::map<std::string, HaoYou> FriendMap;
    std::map<int32_t, Button_Config> ButtonMap;
    std::map<std::string, uiDisplay_Config> DisplayMap;
    std::map<int32_t, SetUp_Config> SetUpMap;
    GoodsTable GoodsMap;
    std::map<std::string, AccountPassword> AccountMap;

    // True when the writable file of this bare (GBK) name exists.
    bool IsButtonConfig(const std::string& name) const;

    // Function buttons and the HUD panel list.
    bool ReadButtonConfig(const std::string& name);
    bool WriteButtonConfig(const std::string& name);
    void ClearButton();
    bool ReadDisplayConfig(const std::string& path);

    // Settings.
    bool ReadSetUpConfig(const std::string& name);
    bool WriteSetUpConfig(const std::string& name);

    // Friends.
    bool Read_haoyou(const std::string& name);
    bool Write_haoyou(const std::string& name);
    void Save_haoyou(const std::string& name, const std::string& job, const std::string& guid,
                     const std::string& level);
    void Save_delete(const std::string& name);

    // Saved logins.
    bool ReadAccountPassword(const std::string& name);
    bool WriteAccountPassword(const std::string& name);
    // Account, password, server name, server address, port of the first
    // record (in account order) marked last; five empty texts when none is.
    std::vector<std::string> GetLastAccountPassword() const;
    bool CheckAccount(const std::string& account) const;
    void SaveAccountPassWord(const std::string& account, const std::string& password, const std::string& serverName,
                             const std::string& serverIP, const std::string& serverPort);

    // Item filter.
    bool ReadGoodsConfig(const std::string& name);
    bool WriteGoodsConfig(const std::string& name);
    bool FindGoods(const std::string& name) const;
    Goods_Config* GetGoods(const std::string& name);
    Goods_Config* GetGoodsMax(const std::string& name, bool highlight, bool shownameselect, bool select, int type);
    bool SetGoodsType(TStdItem item);
    bool WriteXML();

    // Text tables of the start-up phase.
    bool ReadServerList();
    void ReadText(const std::string& unused = "");

    // Shared read cycle: parses `text` and calls `record` for every element
    // under the root from the first one named `element` on. `beforeRecords`
    // runs once after a successful parse. False when the text is empty
    // ("load xml file failed") or does not parse.
    bool ReadRecords(const std::string& text, const char* element, const std::function<void()>& beforeRecords,
                     const std::function<void(const tinyxml2::XMLElement*)>& record);
    // The text of a bare file name: the writable file when it exists, else
    // `defaultPath` through the search path.
    std::string ObtainText(const std::string& name, const char* defaultPath) const;
    // Saves a document to writable + UTF-8 form of `name` (temporary file,
    // then rename). False when the name cannot be a file name or the write fails.
    bool SaveDocument(tinyxml2::XMLDocument& doc, const std::string& name, const char* logFormat);

    // Writable path of a bare GBK file name, "" for an empty name. A name the
    // file rules refuse (folders, ":", "\", control bytes, a lone dot or two) keeps
    // a file of its own there, with those bytes and "%" spelled "%XX".
    std::string WritablePathOf(const std::string& name) const;

private:
    xmlManager() = default;
};

// Attribute helpers shared by the readers and writers of the configuration files.
namespace xmlattr {
int Int(const tinyxml2::XMLElement* e, const char* attr);
// Integers spelled "1"/"0": true when not 0 / when greater than 0.
bool NonZero(const tinyxml2::XMLElement* e, const char* attr);
bool Positive(const tinyxml2::XMLElement* e, const char* attr);
// Words "true"/"false": true only when exactly "true".
bool Word(const tinyxml2::XMLElement* e, const char* attr);
// A number written in "%g" form, read as its value and truncated to a whole number.
float Truncated(const tinyxml2::XMLElement* e, const char* attr);
// Raw UTF-8 text, and the GBK form of it.
std::string Raw(const tinyxml2::XMLElement* e, const char* attr);
std::string Gbk(const tinyxml2::XMLElement* e, const char* attr);
void SetGbk(tinyxml2::XMLElement* e, const char* attr, const std::string& gbk);
void SetBool(tinyxml2::XMLElement* e, const char* attr, bool v);
void SetFloat(tinyxml2::XMLElement* e, const char* attr, float v);
// A new document with the declaration and the root element "Config"; returns the root.
tinyxml2::XMLElement* NewConfigRoot(tinyxml2::XMLDocument& doc);
} // namespace xmlattr

