#pragma once
// A window of any id that offers every operation the server messages ask of
// a window and records each call. Free of GoogleTest, so that fuzz targets
// use it too.
#include <string>
#include <vector>

#include "messages/BodyRecords.h"
#include "ui/UIBase.h"

namespace messagestest {

// A window that records every call: "open", "close", "refresh" and the
// window operations with their arguments.
class RecordingWindow : public UIBase,
                        public StallWindowCalls,
                        public ConsignmentWindowCalls,
                        public RankWindowCalls,
                        public WorldMapWindowCalls,
                        public SkillWindowCalls {
public:
    void Open() override {
        Note("open");
        setVisible(true);
    }
    void Close() override {
        Note("close");
        setVisible(false);
    }
    void RefreshData() override { Note("refresh"); }
    void SetMySelf(bool own) override { Note(own ? "SetMySelf(1)" : "SetMySelf(0)"); }
    void CleanText() override { Note("CleanText"); }
    void opmyshopok() override { Note("opmyshopok"); }
    void ChackMyshopItemOk() override { Note("ChackMyshopItemOk"); }
    void RefreshData(int mode, const std::string& text) override { Note("RefreshData(" + std::to_string(mode) + "," + text + ")"); }
    void RefreshDataXE(int mode, const std::string& text) override {
        Note("RefreshDataXE(" + std::to_string(mode) + "," + text + ")");
    }
    void Successful(int a, int b) override { Note("Successful(" + std::to_string(a) + "," + std::to_string(b) + ")"); }
    void RefData(const std::string& text) override { Note("RefData(" + text + ")"); }
    void RefreshData2(const std::string& text) override { Note("RefreshData2(" + text + ")"); }
    void iniMagci() override { Note("iniMagci"); }

    std::vector<std::string> calls;

private:
    void Note(const std::string& call) { calls.push_back(call); }
};

} // namespace messagestest
