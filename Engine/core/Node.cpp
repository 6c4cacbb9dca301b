#include "core/Node.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "core/Action.h"
#include "core/ActionManager.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Touch.h"

namespace eng {
namespace {

// Numbers start at 1 and rise with each insertion, so a reordered child gets a fresh one too.
unsigned int nextOrderOfArrival() {
    static unsigned int counter = 0;
    return ++counter;
}

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actionManager() {
    return Director::getInstance()->getActionManager();
}

// Treats 255 as one, so it leaves the other factor unchanged. The product is computed as int and
// rounded down: 128 and 128 give 16384 / 255 = 64.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // A child can outlive this node if someone else retains it, so its parent pointer is
        // cleared before the reference is given back.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // During shutdown the director may already be gone. Otherwise everything registered with this
    // node as target is dropped, since the address is about to become invalid.
    if (Director* director = Director::existingInstance()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    // The caller gets no reference of its own: it must retain the node or add it to a parent to
    // keep it.
    node->autorelease();
    return node;
}

bool Node::init() {
    return true;
}

// --- hierarchy ---

void Node::addChild(Node* child) {
    if (child) {
        addChild(child, child->localZOrder_, child->tag_);
    } else {
        ENG_ASSERT(child);
    }
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) {
        addChild(child, localZOrder, child->tag_);
    } else {
        ENG_ASSERT(child);
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
    // The name is set after the add, so under a running parent the child's onEnter() still sees
    // the old name. A child that is not under this node afterwards keeps its name.
    if (child && child->parent_ == this) {
        child->name_ = name;
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this || child->parent_) {
        ENG_ASSERT(child && child != this && !child->parent_);
        return;
    }
    child->retain();
    child->tag_ = tag;
    insertChild(child, localZOrder);  // marks this node changed
    child->parent_ = this;
    child->visitedUnder_ = nullptr;
    child->updateDisplayedOpacity(cascadeOpacityEnabled_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColorEnabled_ ? displayedColor_ : Color3B::WHITE);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    markChanged();
    forgetNotedChildren();
    child->localZOrder_ = z;
    child->orderOfArrival_ = nextOrderOfArrival();
    // The newest arrival goes behind every sibling with the same or a lower z.
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int value, const Node* n) { return value < n->localZOrder_; });
    children_.insert(at, child);
}

// Looks at direct children only; with duplicate tags the first in z order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// Climbs to the topmost ancestor and returns null when that is not a Scene, as for a detached
// subtree.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

// The parent's reference may be the last one, so a caller must not use the node afterwards unless
// it holds its own.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) {
        detachChild(child, cleanup);
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    if (running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The callbacks above may already have moved the child.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    children_.erase(it);
    markChanged();
    forgetNotedChildren();
    child->parent_ = nullptr;
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    for (Node* child : retainedChildren()) {
        // An earlier child's callback may have removed this one already; the copy's reference
        // keeps the pointer valid for the check.
        if (child->parent_ == this) {
            detachChild(child, cleanup);
        }
        child->release();
    }
}

// Each pointer returned carries a reference that the caller must release, also for children it
// skips.
std::vector<Node*> Node::retainedChildren() const {
    std::vector<Node*> copy = children_;
    for (Node* child : copy) {
        child->retain();
    }
    return copy;
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        // A negated string literal is false, so this logs whenever it is reached.
        ENG_ASSERT(!"reorderChild: not a child of this node");
        return;
    }
    children_.erase(it);
    // The child counts as a new arrival: even with an unchanged z it moves after its siblings of
    // that z. It neither exits nor enters, and the reference count stays as it was.
    insertChild(child, localZOrder);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // Writing the z directly would break the sorted order that insertion and visit() rely on.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// --- geometry ---

void Node::markTransformDirty() {
    transformDirty_ = true;
    transformUpdated_ = true;
    markChanged();
}

void Node::markChanged() {
    // A node stamped now has its ancestors stamped now too: the walk up ends at the first one.
    const uint32_t now = KeptDrawing::stamp();
    ownChangedAt_ = now;
    for (Node* node = this; node->changedAt_ != now; node = node->parent_) {
        node->changedAt_ = now;
        if (!node->parent_)
            return;
        node->parent_->noteChangedChild(node);
    }
}

void Node::noteChangedChild(Node* child) {
    if (toVisitAll_)
        return;
    // With a quarter of the children noted, a walk of every child costs less than visiting the noted.
    if (toVisit_.size() * 4 >= children_.size()) {
        toVisitAll_ = true;
        return;
    }
    toVisit_.push_back(child);
}

void Node::forgetNotedChildren() {
    toVisit_.clear();
    toVisitAll_ = true;
}

bool Node::isReplayable() const {
    return typeid(*this) == typeid(Node);
}

void Node::setPosition(const Vec2& position) {
    if (position_ != position) {
        position_ = position;
        markTransformDirty();
    }
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchorPoint_ != anchor) {
        anchorPoint_ = anchor;
        anchorPointInPoints_ = Vec2(contentSize_.width * anchor.x, contentSize_.height * anchor.y);
        markTransformDirty();
    }
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchorPointForPosition_ != ignore) {
        ignoreAnchorPointForPosition_ = ignore;
        markTransformDirty();
    }
}

void Node::setContentSize(const Size& size) {
    if (contentSize_ != size) {
        contentSize_ = size;
        // The anchor in points depends on both size and anchor, so both setters recompute it: 200
        // x 100 with anchor (0.5, 0.5) gives (100, 50).
        anchorPointInPoints_ = Vec2(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
        contentSizeDirty_ = true;
        markTransformDirty();
    }
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX_ != scaleX || scaleY_ != scaleY) {
        scaleX_ = scaleX;
        scaleY_ = scaleY;
        markTransformDirty();
    }
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}

void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
    if (rotation_ != degrees) {
        rotation_ = degrees;
        markTransformDirty();
    }
}

void Node::setVisible(bool visible) {
    if (visible_ != visible) {
        visible_ = visible;
        markChanged();
    }
}

// --- colour and opacity ---

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    updateCascadeOpacity();
}

void Node::updateCascadeOpacity() {
    const bool inherit = parent_ && parent_->cascadeOpacityEnabled_;
    updateDisplayedOpacity(inherit ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    const uint8_t displayed = multiply(realOpacity_, parentOpacity);
    if (displayed != displayedOpacity_) {
        displayedOpacity_ = displayed;
        markChanged();
    }
    if (cascadeOpacityEnabled_) {
        for (Node* child : children_) {
            child->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacityEnabled_ == enabled) {
        return;
    }
    cascadeOpacityEnabled_ = enabled;
    for (Node* child : children_) {
        child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
    }
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    updateCascadeColor();
}

void Node::updateCascadeColor() {
    const bool inherit = parent_ && parent_->cascadeColorEnabled_;
    updateDisplayedColor(inherit ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    const Color3B displayed(multiply(realColor_.r, parentColor.r), multiply(realColor_.g, parentColor.g),
                            multiply(realColor_.b, parentColor.b));
    if (displayed != displayedColor_) {
        displayedColor_ = displayed;
        markChanged();
    }
    if (cascadeColorEnabled_) {
        for (Node* child : children_) {
            child->updateDisplayedColor(displayedColor_);
        }
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColorEnabled_ == enabled) {
        return;
    }
    cascadeColorEnabled_ = enabled;
    for (Node* child : children_) {
        child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
    }
}

// --- transforms ---

void Node::updateNodeToParentTransform() const {
    {
        // parent <- translate(position) * rotate(clockwise) * scale * translate(-anchor)
        Vec2 origin = position_;
        if (ignoreAnchorPointForPosition_) {
            origin += anchorPointInPoints_;
        }
        // A node that moves without turning keeps the sine and cosine of its angle.
        if (rotation_ != turnedBy_) {
            const float radians = rotation_ * 3.14159265358979f / 180.0f;
            turnCos_ = rotation_ != 0.0f ? std::cos(radians) : 1.0f;
            turnSin_ = rotation_ != 0.0f ? std::sin(radians) : 0.0f;
            turnedBy_ = rotation_;
        }
        const float c = turnCos_;
        const float s = turnSin_;
        const float a = scaleX_ * c;
        const float b = -scaleX_ * s;
        const float cc = scaleY_ * s;
        const float d = scaleY_ * c;
        const Vec2& anchor = anchorPointInPoints_;
        // Only the 2D entries are ever set; the rest keeps the identity it was built with.
        float* m = transform_.m;
        m[0] = a;
        m[1] = b;
        m[4] = cc;
        m[5] = d;
        m[12] = origin.x - a * anchor.x - cc * anchor.y;
        m[13] = origin.y - b * anchor.x - d * anchor.y;
        transformDirty_ = false;
    }
}

AffineTransform Node::getNodeToParentAffineTransform() const {
    return getNodeToParentTransform().toAffine();
}

Mat4 Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().getInversed();
}

// Multiplies up through the ancestors instead of using the matrix cached by visit(), so it
// reflects changes made since the last frame.
Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

// A node or ancestor scaled to 0 has no inverse; the identity comes back and world points pass
// through unconverted.
Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().getInversed();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

// Measured from the anchor instead of the bottom-left corner, so a point on the anchor gives (0,
// 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

// The box is in the parent's space and covers this node's own content size, not its children.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().transformRect(Rect(Vec2::ZERO, contentSize_));
}

// --- life cycle ---

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks enters through
    // addChild(); the running_ check below then keeps it from entering twice.
    running_ = true;
    for (Node* child : retainedChildren()) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
        child->release();
    }
    resume();
}

void Node::onEnterTransitionDidFinish() {
    for (Node* child : retainedChildren()) {
        if (child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
        child->release();
    }
}

// Timers and actions pause first, and running_ is cleared before the children leave, so a child
// added during their callbacks is not entered.
void Node::onExit() {
    pause();
    running_ = false;
    for (Node* child : retainedChildren()) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
        child->release();
    }
}

// Drops the timers and actions of the whole subtree, running or not, but leaves the nodes attached
// to each other.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : retainedChildren()) {
        child->cleanup();
        child->release();
    }
}

void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// --- drawing ---

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_) {
        if (parentFlags & FLAGS_TRANSFORM_DIRTY) {
            visitedUnder_ = nullptr;  // what it was drawn under moved meanwhile
        }
        return;
    }
    KeptDrawing* kept = renderer ? KeptDrawing::building() : nullptr;
    // The parent's last layout counts when the parent stood intact: it drew (or replayed) this node
    // then, and nothing was drawn over it since.
    const uint32_t parentWalk = parent_ && (parentFlags & FLAGS_KEPT_INTACT) ? parent_->keptLaid_ : 0;
    if (kept && canReplay(*kept, parentTransform, parentFlags, parentWalk) &&
        kept->replay(keptFrom_, keptTo_)) {
        keptFrame_ = kept->frame();
        return;
    }
    const DrawMark from = kept ? kept->mark() : DrawMark{};
    // This node's last layout, for its children, when what it drew then is still in place.
    const uint32_t walk = kept && keptIntact(*kept, parentWalk) ? keptLaid_ : 0;
    uint32_t flags = parentFlags & ~FLAGS_KEPT_INTACT;
    if (walk != 0) {
        flags |= FLAGS_KEPT_INTACT;
    }
    if (contentSizeDirty_) {
        flags |= FLAGS_CONTENT_SIZE_DIRTY;
    }
    // The world transform of the last visit still holds under the same parent matrix, when neither
    // this node's transform nor that matrix changed since (a matrix that changed comes with
    // FLAGS_TRANSFORM_DIRTY). Most nodes of a screen stand still.
    if (transformUpdated_ || (parentFlags & FLAGS_TRANSFORM_DIRTY) || visitedUnder_ != &parentTransform) {
        modelViewTransform_ = parentTransform.mulAffine2D(getNodeToParentTransform());
        visitedUnder_ = &parentTransform;
        flags |= FLAGS_TRANSFORM_DIRTY;
    }
    transformUpdated_ = false;
    contentSizeDirty_ = false;
    bool replayable = true;  // every visible child can replay what it drew
    bool laid = true;        // every child was walked or replayed on its own
    if (children_.empty()) {
        draw(renderer, modelViewTransform_, flags);
    } else if (walk != 0 && !(flags & FLAGS_TRANSFORM_DIRTY) && !toVisitAll_ && ownChangedAt_ < keptLaid_ &&
               toVisit_.size() * 4 < children_.size() && isReplayable()) {
        // Still in place, and drawing what it drew, with few children changed: only those are looked at.
        const std::size_t noted = toVisit_.size();
        visitNotedChildren(renderer, *kept, flags, walk, replayable);
        // The entries noted before the walk are handled; those noted meanwhile stay for the next one.
        if (!toVisitAll_) {
            toVisit_.erase(toVisit_.begin(), toVisit_.begin() + static_cast<std::ptrdiff_t>(noted));
        }
        laid = false;
    } else {
        if (kept) {
            toVisit_.clear();
            toVisitAll_ = false;
        }
        walkChildren(renderer, kept, 0, false, flags, walk, replayable);
    }
    if (kept) {
        keptFrom_ = from;
        keptTo_ = kept->mark();
        keptFrame_ = kept->frame();
        keptWalk_ = kept->frame();
        if (laid) {
            keptLaid_ = kept->frame();
        }
        keptReplayable_ = replayable && isReplayable();
    }
}

void Node::walkChildren(Renderer* renderer, KeptDrawing* kept, std::size_t i, bool ownDrawn, uint32_t flags,
                        uint32_t walk, bool& replayable) {
    if (!ownDrawn) {
        i = visitChildren(renderer, kept, i, true, flags, walk, replayable);
        draw(renderer, modelViewTransform_, flags);
    }
    visitChildren(renderer, kept, i, false, flags, walk, replayable);
}

void Node::visitNotedChildren(Renderer* renderer, KeptDrawing& kept, uint32_t flags, uint32_t walk,
                              bool& replayable) {
    const auto drawOrder = [](const Node* a, const Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    };
    const std::size_t noted = toVisit_.size();
    if (!std::is_sorted(toVisit_.begin(), toVisit_.end(), drawOrder)) {
        std::sort(toVisit_.begin(), toVisit_.end(), drawOrder);
    }
    // Everything up to the last child visited is in the list (this node's own drawing too once that
    // child is in front of it); from `cursor` on stands what was laid out before.
    DrawMark cursor = keptFrom_;
    const Node* last = nullptr;
    int lastZ = 0;
    unsigned int lastArrival = 0;
    bool inPlace = true;
    const Node* previous = nullptr;
    for (std::size_t k = 0; k < noted; ++k) {
        if (toVisitAll_) {
            break;  // a visit added or took out a child: the notes are gone
        }
        Node* child = toVisit_[k];
        if (child == previous) {
            continue;  // noted twice
        }
        previous = child;
        // Not drawn when the children were laid out (hidden then), it has nothing in the list; shown,
        // it moves what follows.
        const bool laidOut = child->keptFrame_ >= walk;
        if (!laidOut && !child->visible_) {
            continue;
        }
        if (laidOut && redrawInPlace(child, renderer, kept, flags)) {
            continue;  // the replay of what follows takes it up
        }
        if (!laidOut || (!(child->keptFrom_ == cursor) && !kept.replay(cursor, child->keptFrom_))) {
            inPlace = false;
            break;
        }
        const DrawMark after = child->keptTo_;
        last = child;
        lastZ = child->localZOrder_;
        lastArrival = child->orderOfArrival_;
        visitChild(child, renderer, flags, replayable);
        // What follows stands where it was when the child drew just as much in the same place; when it
        // did not, the next replay finds the list elsewhere.
        cursor = after;
    }
    if (inPlace && !toVisitAll_ && (cursor == keptTo_ || kept.replay(cursor, keptTo_))) {
        return;
    }
    // The rest is walked, from the child after the last one visited (which a visit may have taken out).
    std::size_t i = 0;
    if (last) {
        const auto before = [](const std::pair<int, unsigned int>& key, const Node* n) {
            return key.first != n->localZOrder_ ? key.first < n->localZOrder_
                                                : key.second < n->orderOfArrival_;
        };
        i = static_cast<std::size_t>(
            std::upper_bound(children_.begin(), children_.end(), std::make_pair(lastZ, lastArrival), before) -
            children_.begin());
    }
    walkChildren(renderer, &kept, i, last && lastZ >= 0, flags, walk, replayable);
}

std::size_t Node::visitChildren(Renderer* renderer, KeptDrawing* kept, std::size_t i, bool behind,
                                uint32_t flags, uint32_t walk, bool& replayable) {
    // Children next to each other that can replay what they drew replay it together: one stretch
    // of the list, where a mostly still screen has a few changed nodes among many that are not.
    std::size_t first = i;  // the run of such children: [first, i)
    DrawMark runFrom;
    DrawMark runTo;
    for (; i < children_.size() && (!behind || children_[i]->localZOrder_ < 0); ++i) {
        Node* child = children_[i];
        if (kept && child->canReplay(*kept, modelViewTransform_, flags, walk)) {
            if (first == i || !(child->keptFrom_ == runTo)) {
                replayChildren(renderer, kept, first, i, runFrom, runTo, flags, replayable);
                first = i;
                runFrom = child->keptFrom_;
            }
            runTo = child->keptTo_;
            continue;
        }
        replayChildren(renderer, kept, first, i, runFrom, runTo, flags, replayable);
        first = i + 1;
        visitChild(child, renderer, flags, replayable);
    }
    replayChildren(renderer, kept, first, i, runFrom, runTo, flags, replayable);
    return i;
}

void Node::replayChildren(Renderer* renderer, KeptDrawing* kept, std::size_t first, std::size_t end,
                          const DrawMark& from, const DrawMark& to, uint32_t flags, bool& replayable) {
    if (first >= end) {
        return;
    }
    if (kept->replay(from, to)) {
        for (std::size_t i = first; i < end; ++i) children_[i]->keptFrame_ = kept->frame();
        return;
    }
    // Not where the list stood then: they are walked, each trying on its own.
    for (std::size_t i = first; i < end && i < children_.size(); ++i) {
        visitChild(children_[i], renderer, flags, replayable);
    }
}

void Node::visitChild(Node* child, Renderer* renderer, uint32_t flags, bool& replayable) {
    child->visit(renderer, modelViewTransform_, flags);
    if (child->visible_) {
        replayable = replayable && child->keptReplayable_;
    } else {
        child->keptFrame_ = 0;  // what it drew is gone from the list
    }
    if (const KeptDrawing* kept = renderer ? KeptDrawing::building() : nullptr) {
        noteForNextWalk(child, *kept);
    }
}

void Node::noteForNextWalk(Node* child, const KeptDrawing& kept) {
    if (child->changedAt_ >= kept.frame() || (child->visible_ && !child->keptReplayable_)) {
        toVisit_.push_back(child);
    }
}

bool Node::redrawInPlace(Node* child, Renderer* renderer, const KeptDrawing& kept, uint32_t flags) {
    // Under the matrix it was drawn under, which did not move (the caller walks only noted children
    // then), and drawing nothing but itself.
    if (!child->children_.empty() || !child->visible_ || !child->keptReplayable_ ||
        child->visitedUnder_ != &modelViewTransform_ || !child->isReplayable()) {
        return false;
    }
    uint32_t childFlags = flags & ~FLAGS_KEPT_INTACT;
    if (child->transformUpdated_) {
        child->modelViewTransform_ = modelViewTransform_.mulAffine2D(child->getNodeToParentTransform());
        childFlags |= FLAGS_TRANSFORM_DIRTY;
    }
    if (!child->drawInPlace(renderer, child->modelViewTransform_, childFlags, child->keptFrom_,
                            child->keptTo_)) {
        return false;
    }
    child->transformUpdated_ = false;
    child->contentSizeDirty_ = false;
    child->keptFrame_ = kept.frame();
    child->keptWalk_ = kept.frame();
    child->keptLaid_ = kept.frame();
    noteForNextWalk(child, kept);
    return true;
}

bool Node::drawInPlace(Renderer*, const Mat4&, uint32_t, const DrawMark&, const DrawMark&) {
    return false;
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        ENG_ASSERT(action);
        return nullptr;
    }
    // An action given to a node that is not running starts paused; onEnter() resumes it.
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    actionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    actionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- timers ---

void Node::schedule(SEL_SCHEDULE selector) {
    schedule(selector, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    // As with actions, a timer set before the node runs waits for onEnter(). The shorter overloads
    // all end here.
    scheduler()->schedule(selector, this, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    // A repeat count of 0 means no further runs after the first.
    schedule(selector, 0.0f, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    scheduler()->unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return scheduler()->isScheduled(selector, this);
}

void Node::schedule(const SchedulerFunc& callback, const std::string& key) {
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // Function objects cannot be compared, so the key identifies the callback; unschedule() and
    // isScheduled() need the same one.
    scheduler()->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    scheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler()->isScheduled(key, this);
}

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare pointer to this node and does not retain it; the destructor
    // unschedules it. The call is virtual, so a subclass's update() runs.
    scheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}

void Node::unscheduleAllCallbacks() {
    scheduler()->unscheduleAllForTarget(this);
}

void Node::update(float) {}

}  // namespace eng
