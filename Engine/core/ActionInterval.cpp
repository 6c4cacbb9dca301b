/*
 * Turns progress, normally 0 to 1, into changes on a node, and combines actions into larger ones.
 * A leaf action that animates a property captures the node's state in startWithTarget() and
 * computes update() from that capture, so the start must come first. The combining actions retain
 * their children and take them through start, progress and stop in that order. Clones are built
 * through create() from the configured values, so no running state carries over. A child's
 * callback can stop the action that is running it, which is why the loops test target_ again after
 * updating a child.
 */
#include "core/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Node.h"

namespace eng {
namespace {

// Absorbs float rounding when progress is compared with a boundary, so a child isn't left just
// short of its end for another frame. Sequence, Spawn and RepeatForever compare in units of
// duration, Repeat in rounds.
constexpr float kTimeSlack = 1e-4f;

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    // Works in float because a fade downwards has a negative difference: 200 to 100 at t = 0.25
    // gives 175. The clamp matters for eased progress outside 0 to 1: 0 to 255 at t = -0.088 would
    // give about -22, which doesn't fit a byte.
    const float v = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

// --- MoveBy / MoveTo ---

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    delta_ = delta;
    return ActionInterval::initWithDuration(duration);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    return autoreleased(action);
}

MoveBy* MoveBy::clone() const {
    // Only the settings are copied; start_ and previous_ are captured when the clone is started.
    return create(duration_, delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal to the node's position, so the first update sees no outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float time) {
    if (!target_) {
        return;
    }
    // Whatever else moved the node since the last update is kept: concurrent moves add up.
    start_ += target_->getPosition() - previous_;
    // With start 0 and delta 10, the update at 0.5 writes 5. If something else then moves the node
    // to 8, the next update shifts start_ to 3 and ends at 13, keeping the extra 3.
    const Vec2 position = start_ + delta_ * time;
    target_->setPosition(position);
    // Must hold exactly what was written here, otherwise the next update would count this action's
    // own movement as someone else's.
    previous_ = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    // The zero delta is a placeholder, as the real one depends on where the node is at the start.
    action->initWithDuration(duration, Vec2::ZERO);
    action->end_ = position;
    return autoreleased(action);
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Recomputed at each start, so running the action again from another position still aims at
    // end_.
    delta_ = end_ - target->getPosition();
}

// --- ScaleTo / ScaleBy ---

bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return ActionInterval::initWithDuration(duration);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(action);
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // The difference is fixed here, so update() is a plain linear step and ends at the requested
    // scale when time is 1.
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float time) {
    if (target_) {
        target_->setScale(startX_ + deltaX_ * time, startY_ + deltaY_ * time);
    }
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration, scaleX, scaleY);
    return autoreleased(action);
}

ScaleBy* ScaleBy::clone() const {
    // Needs its own override, because the inherited clone() would build a ScaleTo and treat the
    // factors as absolute scales.
    return create(duration_, endX_, endY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // Skips ScaleTo::startWithTarget() on purpose: endX_ and endY_ hold factors here, not final
    // scales. A node at scale 2 with factor 1.5 gets delta 2 * 1.5 - 2 = 1 and finishes at 3
    // through the inherited update().
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

// --- RotateTo / RotateBy ---

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->end_ = degrees;
    return autoreleased(action);
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are dropped first, so a node at 725 degrees starts from 5. fmod keeps the sign,
    // so negative angles stay negative.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = std::fmod(end_ - start_, 360.0f);
    // Brings the difference into -180 to 180. Going from 350 to 10 gives -340, which becomes +20,
    // so the node turns forward through 360 instead of almost all the way back.
    if (delta_ > 180.0f) {
        delta_ -= 360.0f;
    } else if (delta_ < -180.0f) {
        delta_ += 360.0f;
    }
}

void RotateTo::update(float time) {
    if (target_) {
        // In that example the interpolation would finish at 370. Writing end_ leaves the node with
        // the angle that was asked for.
        target_->setRotation(time >= 1.0f ? end_ : start_ + delta_ * time);
    }
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = deltaDegrees;
    return autoreleased(action);
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Not reduced to one turn, so a delta of 720 really spins the node twice.
    start_ = target->getRotation();
}

void RotateBy::update(float time) {
    if (target_) {
        target_->setRotation(start_ + delta_ * time);
    }
}

// --- Fades and tint ---

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    to_ = opacity;
    return ActionInterval::initWithDuration(duration);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    return autoreleased(action);
}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Fades begin at the node's current opacity. FadeIn on a node that is already opaque therefore
    // shows no change, rather than starting from transparent.
    from_ = target->getOpacity();
}

void FadeTo::update(float time) {
    if (target_) {
        target_->setOpacity(lerpByte(from_, to_, time));
    }
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration, 255);
    return autoreleased(action);
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration, 0);
    return autoreleased(action);
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->to_ = color;
    return autoreleased(action);
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

TintTo* TintTo::clone() const {
    return create(duration_, to_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float time) {
    if (target_) {
        // The channels are interpolated and clamped independently, which keeps overshooting easing
        // within byte range.
        target_->setColor(Color3B(lerpByte(from_.r, to_.r, time), lerpByte(from_.g, to_.g, time),
                                  lerpByte(from_.b, to_.b, time)));
    }
}

// --- Jumps ---

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // A negative count becomes 0, which makes hop 0 throughout and leaves a straight move by
    // delta_.
    jumps_ = std::max(0, jumps);
    return ActionInterval::initWithDuration(duration);
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration, delta, height, jumps);
    return autoreleased(action);
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float time) {
    if (!target_) {
        return;
    }
    // Each hop is a parabola peaking at `height` halfway through it.
    const float hop = time >= 1.0f ? 0.0f : std::fmod(time * static_cast<float>(jumps_), 1.0f);
    // The factor 4 * hop * (1 - hop) is 0 at both ends of a hop and 1 in the middle. With 2 jumps,
    // time 0.25 gives hop 0.5 and the full height, while time 0.5 is back on the straight path.
    const float y = height_ * 4.0f * hop * (1.0f - hop) + delta_.y * time;
    // Same correction as in MoveBy::update(), so a jump can run alongside other moves.
    start_ += target_->getPosition() - previous_;
    const Vec2 position = start_ + Vec2(delta_.x * time, y);
    target_->setPosition(position);
    previous_ = position;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    action->initWithDuration(duration, Vec2::ZERO, height, jumps);
    action->end_ = position;
    return autoreleased(action);
}

JumpTo* JumpTo::clone() const {
    return create(duration_, end_, height_, jumps_);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // As in MoveTo, the distance is only known once the node's starting position is.
    delta_ = end_ - target->getPosition();
}

// --- DelayTime ---

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

// --- Sequence ---

namespace {

// Takes a reference on each non-null entry and drops the nulls, so later loops can use the entries
// without checking. The owner must pair it with releaseAll().
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            action->retain();
            kept.push_back(action);
        }
    }
    return kept;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) {
        action->release();
    }
    actions.clear();
}

// The copies are not retained here; the create() that receives them does that through retainAll().
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions) {
        copies.push_back(action->clone());
    }
    return copies;
}

}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    sequence->actions_ = retainAll(actions);
    float total = 0.0f;
    for (FiniteTimeAction* action : sequence->actions_) {
        total += action->getDuration();
        // Stores running totals rather than lengths: durations 1, 0 and 2 give ends 1, 1 and 3. An
        // empty list leaves a total of 0.
        sequence->ends_.push_back(total);
    }
    sequence->initWithDuration(total);
    return autoreleased(sequence);
}

Sequence::~Sequence() {
    releaseAll(actions_);
}

Sequence* Sequence::clone() const {
    return create(cloneAll(actions_));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started yet. Each one starts when its turn comes, so it captures the node as the
    // previous child left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the child in progress needs stopping: update() has already stopped the earlier ones,
    // and later ones were never started.
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float time) {
    const float now = time * duration_;
    // One call may finish several children. With ends 1, 1 and 3, time 0.5 means now = 1.5: the
    // first two complete in order and the third receives (1.5 - 1) / 2 = 0.25.
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        const float begin = current_ == 0 ? 0.0f : ends_[current_ - 1];
        const float end = ends_[current_];
        // The test on time finishes the remaining children at the end of the sequence, whatever
        // rounding the running totals have collected.
        if (time >= 1.0f || now + kTimeSlack >= end) {
            action->update(1.0f);
            if (!target_) {
                return;  // a callback stopped this sequence
            }
            // Has to come before the index moves on, while current_ and currentStarted_ still
            // describe this child.
            action->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // Converts the sequence's time into the child's own progress; the clamp keeps eased or
        // reversed progress within its range.
        action->update(std::clamp((now - begin) / (end - begin), 0.0f, 1.0f));
        return;
    }
}

// --- Spawn ---

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    spawn->actions_ = retainAll(actions);
    float longest = 0.0f;
    for (FiniteTimeAction* action : spawn->actions_) {
        longest = std::max(longest, action->getDuration());
    }
    spawn->finished_.assign(spawn->actions_.size(), false);
    spawn->initWithDuration(longest);
    return autoreleased(spawn);
}

Spawn::~Spawn() {
    releaseAll(actions_);
}

Spawn* Spawn::clone() const {
    return create(cloneAll(actions_));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Reset at each start, so the same Spawn can run again after finishing.
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Children that ended early were stopped in update(), so the flag prevents a second
        // stop().
        if (!finished_[i]) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float time) {
    const float now = time * duration_;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) {
            continue;
        }
        const float length = actions_[i]->getDuration();
        // Shorter children finish on their own schedule: with lengths 1 and 4, time 0.25 completes
        // the first while the second is at 0.25. A zero-length child counts as last once now
        // reaches 0, which avoids dividing by zero.
        const bool last = time >= 1.0f || now + kTimeSlack >= length;
        actions_[i]->update(last ? 1.0f : now / length);
        // If the child's callback stopped the Spawn, its stop() has already dealt with the
        // children, so nothing is stopped twice.
        if (last && target_) {
            actions_[i]->stop();
            finished_[i] = true;
        }
    }
}

// --- Repeat / RepeatForever ---

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned int times) {
    if (!inner) {
        ENG_ASSERT(inner);
        return nullptr;
    }
    auto* repeat = new Repeat();
    inner->retain();
    repeat->inner_ = inner;
    repeat->times_ = times;
    repeat->initWithDuration(inner->getDuration() * static_cast<float>(times));
    return autoreleased(repeat);
}

Repeat::~Repeat() {
    safeRelease(inner_);
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // With times 0 the inner action is never started, and the matching test in stop() then leaves
    // it alone.
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (completed_ < times_) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float time) {
    // Progress counted in rounds: 3 repeats at time 0.5 give 1.5, so one round is completed and
    // the inner action is set to 0.5 of the second.
    const float progress = time * static_cast<float>(times_);
    while (completed_ < times_ && target_ &&
           (time >= 1.0f || progress + kTimeSlack >= static_cast<float>(completed_ + 1))) {
        // Each round is driven to its exact end before the restart, so relative actions such as
        // MoveBy add up fully even when a frame skips over a boundary.
        inner_->update(1.0f);
        if (!target_) {
            return;
        }
        inner_->stop();
        ++completed_;
        // No restart after the last round, which keeps completed_ < times_ equivalent to the inner
        // action being active.
        if (completed_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
    if (completed_ < times_ && target_) {
        inner_->update(std::clamp(progress - static_cast<float>(completed_), 0.0f, 1.0f));
    }
}

RepeatForever* RepeatForever::create(ActionInterval* inner) {
    if (!inner) {
        ENG_ASSERT(inner);
        return nullptr;
    }
    // No duration is set, since isDone() is fixed to false and step() relies on the inner action's
    // own clock.
    auto* repeat = new RepeatForever();
    inner->retain();
    repeat->inner_ = inner;
    return autoreleased(repeat);
}

RepeatForever::~RepeatForever() {
    safeRelease(inner_);
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    // Uses step() rather than update(), so the inner action tracks its own elapsed time.
    inner_->step(dt);
    // A long frame may cover several rounds; a 0-length inner action runs once per frame.
    for (int rounds = 0; target_ && inner_->isDone() && rounds < 64; ++rounds) {
        // Read before the restart, while the elapsed time still belongs to the finished round. An
        // inner length of 1 with 2.5 elapsed leaves 1.5 to feed into the next round; the limit of
        // 64 bounds the work in one frame.
        const float left = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // Also stops when the remainder is within the slack, leaving the new round to begin with
        // the next frame.
        if (inner_->getDuration() <= 0.0f || left <= kTimeSlack) {
            break;
        }
        inner_->step(left);
    }
}

}  // namespace eng
