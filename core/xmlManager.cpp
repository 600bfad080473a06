#include "core/xmlManager.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/CharsetConvert.h"
#include "core/TextSplit.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

xmlManager* xmlManager::GetInstance() {
    static xmlManager* instance = new xmlManager();
    return instance;
}

namespace {

// Bytes the file rules refuse anywhere in a bare file name (a dot is refused
// only as a whole name).
bool UnsafeNameByte(unsigned char c) {
    return c != '.' && !engine::FileUtils::isSafeRelativePath(std::string(1, static_cast<char>(c)));
}

// The file name of a configuration name. Character names become file names,
// and characters do not choose their names to suit the file system: a name
// the file rules accept is its own file name, as it always was; any other
// spells its unsafe bytes, and "%" with them, as "%" and two hex digits (a
// name of only dots spells its dots), so that it stays one bare file of its
// own in the writable directory and the name can be read back from it.
std::string BareFileName(const std::string& utf8) {
    if (utf8.find('/') == std::string::npos && engine::FileUtils::isSafeRelativePath(utf8)) return utf8;
    const bool dots = utf8.find_first_not_of('.') == std::string::npos;
    std::string out;
    for (unsigned char c : utf8) {
        if (UnsafeNameByte(c) || c == '%' || (dots && c == '.')) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

std::string xmlManager::WritablePathOf(const std::string& name) const {
    const std::string utf8 = CharsetConvert::a2u(name.c_str(), static_cast<int>(name.size()));
    if (utf8.empty()) {
        engine::log("refused configuration file name");
        return "";
    }
    return engine::FileUtils::getInstance().getWritablePath() + BareFileName(utf8);
}

bool xmlManager::IsButtonConfig(const std::string& name) const {
    std::string path = WritablePathOf(name);
    return !path.empty() && engine::FileUtils::exists(path);
}

std::string xmlManager::ObtainText(const std::string& name, const char* defaultPath) const {
    auto& fu = engine::FileUtils::getInstance();
    if (IsButtonConfig(name)) return fu.getStringFromFile(WritablePathOf(name));
    return defaultPath ? fu.getStringFromFile(defaultPath) : std::string();
}

bool xmlManager::ReadRecords(const std::string& text, const char* element, const std::function<void()>& beforeRecords,
                             const std::function<void(const XMLElement*)>& record) {
    if (text.empty()) {
        engine::log("load xml file failed");
        return false;
    }
    XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
        engine::log("parse xml file failed: %s", doc.ErrorStr());
        return false;
    }
    if (beforeRecords) beforeRecords();
    for (const XMLElement* e = doc.RootElement()->FirstChildElement(element); e; e = e->NextSiblingElement())
        record(e);
    return true;
}

bool xmlManager::SaveDocument(XMLDocument& doc, const std::string& name, const char* logFormat) {
    std::string path = WritablePathOf(name);
    if (path.empty()) return false;
    engine::log(logFormat, path.c_str());
    tinyxml2::XMLPrinter printer(nullptr, false);
    doc.Print(&printer);
    std::string text(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
    if (!engine::FileUtils::writeStringToFile(text, path)) {
        engine::log("save xml file failed: %s", path.c_str());
        return false;
    }
    return true;
}

namespace xmlattr {

std::string Raw(const XMLElement* e, const char* attr) {
    const char* v = e->Attribute(attr);
    return v ? std::string(v) : std::string();
}

std::string Gbk(const XMLElement* e, const char* attr) {
    const char* v = e->Attribute(attr);
    return v ? CharsetConvert::u2a(v) : std::string();
}

int Int(const XMLElement* e, const char* attr) { return LeadingInt(Raw(e, attr)); }

bool NonZero(const XMLElement* e, const char* attr) { return Int(e, attr) != 0; }

bool Positive(const XMLElement* e, const char* attr) { return Int(e, attr) > 0; }

bool Word(const XMLElement* e, const char* attr) { return Raw(e, attr) == "true"; }

float Truncated(const XMLElement* e, const char* attr) {
    const char* v = e->Attribute(attr);
    if (!v) return 0;
    char* end = nullptr;
    double d = std::strtod(v, &end);
    if (end == v || !std::isfinite(d)) return 0;
    d = std::trunc(d);
    if (d > 2147483647.0) d = 2147483647.0;
    if (d < -2147483648.0) d = -2147483648.0;
    return static_cast<float>(d);
}

void SetGbk(XMLElement* e, const char* attr, const std::string& gbk) {
    e->SetAttribute(attr, CharsetConvert::a2u(gbk.c_str(), static_cast<int>(gbk.size())).c_str());
}

void SetBool(XMLElement* e, const char* attr, bool v) { e->SetAttribute(attr, v ? "1" : "0"); }

void SetFloat(XMLElement* e, const char* attr, float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    e->SetAttribute(attr, buf);
}

XMLElement* NewConfigRoot(XMLDocument& doc) {
    doc.InsertEndChild(doc.NewDeclaration());
    XMLElement* root = doc.NewElement("Config");
    doc.InsertEndChild(root);
    return root;
}

} // namespace xmlattr
