#pragma once
// A layout's timeline: keyed changes of named nodes of the layout, played as
// an action on the layout's root. Frames advance at the timeline's frame
// rate; a range plays once (stopping on its last frame) or in a loop. A
// timeline never finishes by itself: it runs until stopped.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace engine::ui {

class Timeline : public Action {
public:
    struct Key {
        int frame = 0;
        std::string value;
    };
    struct Track {
        std::string node;     // path below the node run on ("" = that node)
        std::string property; // x, y, scalex, scaley, scale, rotation, opacity, visible, picture
        std::vector<Key> keys; // by frame
    };
    struct Animation {
        int start = 0, end = 0;
    };

    Timeline() = default;
    static RefPtr<Timeline> create() { return make<Timeline>(); }

    void setFrameRate(float fps) { fps_ = fps > 0 ? fps : 60; }
    float getFrameRate() const { return fps_; }
    void setDuration(int frames) { duration_ = frames > 0 ? frames : 0; }
    int getDuration() const { return duration_; }
    void addTrack(Track t);
    const std::vector<Track>& getTracks() const { return tracks_; }
    void addAnimation(const std::string& name, int start, int end) { animations_[name] = {start, end}; }
    bool hasAnimation(const std::string& name) const { return animations_.count(name) != 0; }

    // Plays from `start` to the last frame (or to `end`), once or looping.
    void gotoFrameAndPlay(int start, bool loop);
    void gotoFrameAndPlay(int start, int end, bool loop);
    void gotoFrameAndPause(int frame);
    // Plays a named frame range; false when there is none of that name.
    bool play(const std::string& animation, bool loop);
    void pause() { playing_ = false; }
    void resume() { playing_ = true; }
    bool isPlaying() const { return playing_; }
    int getCurrentFrame() const { return static_cast<int>(frame_); }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    void setTimeSpeed(float s) { speed_ = s; }
    // Called each time a range reaches its last frame.
    void setLastFrameCallFunc(std::function<void()> f) { lastFrame_ = std::move(f); }

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

private:
    void apply(int frame);
    void applyTrack(const Track& t, Node* n, int frame);

    float fps_ = 60;
    int duration_ = 0;
    std::vector<Track> tracks_;
    std::map<std::string, Animation> animations_;
    int start_ = 0, end_ = 0;
    float frame_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    float speed_ = 1;
    std::function<void()> lastFrame_;
    std::vector<RefPtr<Node>> targets_; // per track, resolved at start
};

} // namespace engine::ui
