/*
 * Plays keyed property changes on a tree of nodes. The goto calls choose a range and a current
 * frame, startWithTarget finds the node for each track, and step advances the frame and writes
 * values through apply. Tracks and found nodes are matched by index, so a frame chosen before the
 * start reaches no node until then.
 */
#include "engine/ui/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ui/Visual.h"

namespace engine::ui {

// The key search in applyTrack needs frame order. The sort is stable, so of two keys on one frame
// the later one given wins.
void Timeline::addTrack(Track t) {
    std::stable_sort(t.keys.begin(), t.keys.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
    for (auto& k : t.keys) duration_ = std::max(duration_, k.frame);
    tracks_.push_back(std::move(t));
}

void Timeline::gotoFrameAndPlay(int start, bool loop) { gotoFrameAndPlay(start, duration_, loop); }

void Timeline::gotoFrameAndPlay(int start, int end, bool loop) {
    start_ = std::clamp(start, 0, duration_);
    // The clamped start is the lower bound, so a range never runs backwards: with a duration of
    // 60, 50 to 30 becomes 50 to 50.
    end_ = std::clamp(end, start_, duration_);
    frame_ = static_cast<float>(start_);
    loop_ = loop;
    playing_ = true;
    apply(start_);
}

void Timeline::gotoFrameAndPause(int frame) {
    start_ = end_ = std::clamp(frame, 0, duration_);
    frame_ = static_cast<float>(start_);
    playing_ = false;
    apply(start_);
}

bool Timeline::play(const std::string& animation, bool loop) {
    auto it = animations_.find(animation);
    if (it == animations_.end()) return false;
    gotoFrameAndPlay(it->second.start, it->second.end, loop);
    return true;
}

// Range, position, playing state and callback are not copied, so a copy stands still until told to
// play.
RefPtr<Action> Timeline::clone() const {
    auto t = make<Timeline>();
    t->fps_ = fps_;
    t->duration_ = duration_;
    t->tracks_ = tracks_;
    t->animations_ = animations_;
    t->speed_ = speed_;
    return t;
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    targets_.clear();
    for (auto& t : tracks_) {
        Node* n = !target ? nullptr : t.node.empty() || t.node == "." ? target : target->getChildByPath(t.node);
        // An unresolved path still adds a null entry, which keeps both lists aligned.
        targets_.push_back(n);
    }
    if (playing_) apply(static_cast<int>(frame_));
}

void Timeline::stop() {
    targets_.clear();
    Action::stop();
}

void Timeline::step(float dt) {
    if (!playing_ || !target_) return;
    frame_ += dt * fps_ * speed_;
    if (frame_ >= static_cast<float>(end_)) {
        // The overshoot is kept: looping 10 to 20, frame 23 becomes 13. A one-frame range stops
        // instead, as its span of 0 cannot divide.
        if (loop_ && end_ > start_) {
            float span = static_cast<float>(end_ - start_);
            frame_ = static_cast<float>(start_) + std::fmod(frame_ - static_cast<float>(start_), span);
        } else {
            frame_ = static_cast<float>(end_);
            playing_ = false;
        }
        apply(static_cast<int>(frame_));
        // Runs last, once the state is settled, so the callback may start another range.
        if (lastFrame_) lastFrame_();
        return;
    }
    apply(static_cast<int>(frame_));
}

void Timeline::apply(int frame) {
    for (size_t i = 0; i < tracks_.size() && i < targets_.size(); ++i)
        if (targets_[i]) applyTrack(tracks_[i], targets_[i], frame);
}

void Timeline::applyTrack(const Track& t, Node* n, int frame) {
    if (t.keys.empty()) return;
    // The last key at or before the frame, and the one after it.
    size_t k = 0;
    while (k + 1 < t.keys.size() && t.keys[k + 1].frame <= frame) ++k;
    const Key& a = t.keys[k];
    const std::string& p = t.property;
    if (p == "visible") {
        n->setVisible(a.value == "1" || a.value == "true");
        return;
    }
    if (p == "picture") {
        visual::setPictureFile(n, a.value);
        return;
    }
    float v = std::strtof(a.value.c_str(), nullptr);
    // Linear between keys: 10 at frame 0 and 30 at frame 20 give 15 at frame 5. Outside the keys
    // the nearest value holds.
    if (frame > a.frame && k + 1 < t.keys.size()) {
        const Key& b = t.keys[k + 1];
        float vb = std::strtof(b.value.c_str(), nullptr);
        float f = static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
        v += (vb - v) * f;
    }
    if (p == "x") n->setPositionX(v);
    else if (p == "y") n->setPositionY(v);
    else if (p == "scale") n->setScale(v);
    else if (p == "scalex") n->setScaleX(v);
    else if (p == "scaley") n->setScaleY(v);
    else if (p == "rotation") n->setRotation(v);
    else if (p == "opacity") n->setOpacity(static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)));
}

} // namespace engine::ui
