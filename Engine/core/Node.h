#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/KeptDrawing.h"
#include "core/Mat4.h"
#include "core/Rect.h"
#include "core/Ref.h"
#include "core/Scheduler.h"
#include "core/Size.h"
#include "core/Vec2.h"

namespace eng {

class Action;
class Renderer;
class Scene;
class Touch;

// A node of the scene graph: a transform, a colour and opacity that cascade to its children, its
// children (retained), and the actions, timers and event listeners that live with it.
//
// Children are kept in draw order: by local z, then by order of arrival. A node is "running" while it
// is in the running scene; its actions and timers only advance while it runs, and they survive being
// removed without cleanup. Cleanup (removal with cleanup, or destruction) stops them for good.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Flags passed down the visit: what changed since the previous frame above this node.
    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1u << 0;
    static constexpr uint32_t FLAGS_CONTENT_SIZE_DIRTY = 1u << 1;
    static constexpr uint32_t FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY;
    // Into a kept list: what the parent drew stood intact in the previous frame (see visit()).
    static constexpr uint32_t FLAGS_KEPT_INTACT = 1u << 2;

    static Node* create();
    ~Node() override;
    virtual bool init();

    // --- hierarchy ---
    // The child is retained; adding a child that already has a parent logs the assertion line and does
    // nothing. A child added to a running node enters at once.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    template <typename T>
    T getChildByTag(int tag) const {
        return dynamic_cast<T>(getChildByTag(tag));
    }
    // Always in draw order: by local z, then order of arrival.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node hangs under, or nullptr.
    Scene* getScene() const;

    // Removing exits the child when it runs; `cleanup` also stops its actions and timers (for the
    // whole subtree). Without cleanup the node keeps them, paused, and can be added elsewhere.
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // Moves the child behind the siblings that share its new z, as if it had just arrived.
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Free for the owner's use; never touched by the engine.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    // Normalised: (0, 0) bottom-left of the content, (1, 1) top-right. The position places the anchor,
    // unless ignore-anchor is set (scenes and layers), where it places the bottom-left corner.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The uniform scale; with different x and y scales, the x scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // --- colour and opacity; the displayed values include the cascade from the parents ---
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }

    // --- transforms; "world" is the root's space (the design space for a scene) ---
    const Mat4& getNodeToParentTransform() const {
        if (transformDirty_)
            updateNodeToParentTransform();
        return transform_;
    }
    AffineTransform getNodeToParentAffineTransform() const;
    Mat4 getParentToNodeTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    // The "AR" forms measure node-space points from the anchor instead of the bottom-left corner.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned bounds when rotated).
    virtual Rect getBoundingBox() const;

    // --- life cycle ---
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- drawing ---
    // Visits negative-z children, then draws this node, then visits the rest. The renderer
    // may be nullptr (no render backend): the walk still happens and draw() must not use it.
    // The node-to-world transform is kept from the last visit while the node's own transform did
    // not change and it is visited under the same `parentTransform` object without
    // FLAGS_TRANSFORM_DIRTY: a caller whose matrix changed value since (or that passes a
    // temporary) passes that flag. The flags passed to draw() and the children carry it whenever
    // this node's world transform was computed afresh.
    //
    // Into a kept list (KeptDrawing), a subtree that did not change since the previous frame, visited
    // where it was then, replays what it drew instead of being walked. Every change that can alter
    // what a node draws marks it (markChanged()); only classes whose drawing depends on nothing else
    // take part (isReplayable()), and a subtree with any other node in it is always walked.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // The node-to-world transform computed by the last visit.
    const Mat4& getModelViewTransform() const { return modelViewTransform_; }

    // --- actions ---
    // Runs `action` on this node (retained by the action manager); it advances only while the node runs.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- timers (see Scheduler for the timing rules) ---
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void schedule(const SchedulerFunc& callback, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void unscheduleAllCallbacks();
    virtual void update(float dt);

    // Holds or releases this node's actions and timers (onExit / onEnter do it for the subtree).
    void pause();
    void resume();

    // Order among siblings of the same z; fresh for every addChild.
    unsigned int getOrderOfArrival() const { return orderOfArrival_; }

protected:
    Node();

    void setParent(Node* parent) { parent_ = parent; }
    // Recomputes the displayed values from the parent (after a parent change or a cascade switch).
    void updateCascadeOpacity();
    void updateCascadeColor();
    void markTransformDirty();
    // Something this node draws changed: neither it nor a node above it replays its kept drawing.
    void markChanged();
    // Whether what this node draws depends only on what marks it changed. True for the classes that
    // say so for themselves alone: a subclass (which may draw more) answers false unless it says so too.
    virtual bool isReplayable() const;
    // Draws over what this leaf drew from `from` to `to` in the kept list, in place, when that holds
    // what it draws now under `transform` but for its vertices; false, with nothing drawn, otherwise.
    virtual bool drawInPlace(Renderer* renderer, const Mat4& transform, uint32_t flags, const DrawMark& from,
                             const DrawMark& to);
    // Whether what this node drew is still in the kept list as the previous frame left it. `parentWalk`
    // is the frame the parent last laid its children's drawings out in, when the parent's own drawing
    // stood intact (else 0).
    bool keptIntact(const KeptDrawing& kept, uint32_t parentWalk) const {
        return keptFrame_ != 0 &&
               (keptFrame_ == kept.previousFrame() || (parentWalk != 0 && keptFrame_ >= parentWalk));
    }
    // Unchanged since its drawing was made, under the same world transform, and that drawing still in
    // place: what it drew then is what it would draw now. Asked of every child of a walked node.
    bool canReplay(const KeptDrawing& kept, const Mat4& parentTransform, uint32_t parentFlags,
                   uint32_t parentWalk) const {
        return changedAt_ < keptWalk_ && keptReplayable_ && visible_ && visitedUnder_ == &parentTransform &&
               !(parentFlags & FLAGS_TRANSFORM_DIRTY) && keptIntact(kept, parentWalk);
    }
    // Visits the children from index `i` on (only those with a negative z when `behind`); returns the
    // index it stopped at. `replayable` turns false when one of them cannot replay its drawing.
    std::size_t visitChildren(Renderer* renderer, KeptDrawing* kept, std::size_t i, bool behind,
                              uint32_t flags, uint32_t walk, bool& replayable);
    // Replays what children [first, end) drew from `from` to `to`, or walks them when that fails.
    void replayChildren(Renderer* renderer, KeptDrawing* kept, std::size_t first, std::size_t end,
                        const DrawMark& from, const DrawMark& to, uint32_t flags, bool& replayable);
    // Draws this node and its children with every child walked or replayed on its own (the children
    // before index `i` and, when `ownDrawn`, this node's own drawing are in the list already).
    void walkChildren(Renderer* renderer, KeptDrawing* kept, std::size_t i, bool ownDrawn, uint32_t flags,
                      uint32_t walk, bool& replayable);
    // Visits a child of this node's walk, and notes it for the next walk when that must visit it too.
    void visitChild(Node* child, Renderer* renderer, uint32_t flags, bool& replayable);
    // Notes a child this walk visited for the next walk, when it changed in this frame (perhaps after
    // it drew) or is walked every frame.
    void noteForNextWalk(Node* child, const KeptDrawing& kept);
    // A noted leaf of this node's walk whose drawing is still in place further on in the kept list:
    // when it draws now what it drew then but for where, it writes that over its old drawing
    // (drawInPlace) and the replay after it takes it up. False, with nothing drawn, otherwise.
    bool redrawInPlace(Node* child, Renderer* renderer, const KeptDrawing& kept, uint32_t flags);
    // Visits only the children noted in toVisit_ and replays the stretches of the kept list between
    // them, when this node itself and its children's order did not change since it laid them out.
    // Where the list does not stand as laid out, it walks the rest (walkChildren).
    void visitNotedChildren(Renderer* renderer, KeptDrawing& kept, uint32_t flags, uint32_t walk,
                            bool& replayable);
    // A child was stamped changed: it is visited by this node's next walk.
    void noteChangedChild(Node* child);
    // The children's order changed (or a child left): every child is looked at by the next walk.
    void forgetNotedChildren();
    void detachChild(Node* child, bool cleanup);
    void insertChild(Node* child, int z);
    // The children, each retained, for walks whose callbacks may change the hierarchy.
    std::vector<Node*> retainedChildren() const;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int localZOrder_ = 0;
    unsigned int orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Vec2 anchorPointInPoints_;
    bool ignoreAnchorPointForPosition_ = false;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool visible_ = true;

    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B realColor_;
    Color3B displayedColor_;
    bool cascadeOpacityEnabled_ = true;
    bool cascadeColorEnabled_ = true;

    mutable Mat4 transform_;
    // Recomputes transform_ from position, rotation, scale and anchor.
    void updateNodeToParentTransform() const;
    mutable bool transformDirty_ = true;
    // The rotation the sine and cosine were taken of.
    mutable float turnedBy_ = 0.0f;
    mutable float turnCos_ = 1.0f;
    mutable float turnSin_ = 0.0f;
    bool transformUpdated_ = true;
    bool contentSizeDirty_ = true;
    Mat4 modelViewTransform_;
    // The parent matrix the last visit computed modelViewTransform_ under; nullptr after anything
    // that may have made it stale without this node's knowledge.
    const Mat4* visitedUnder_ = nullptr;

    // Kept drawing: the stamp of the last change to this node or below it, and to this node itself;
    // the kept frame its drawing was last made or replayed in (by its own visit or its parent's walk;
    // a replay of an ancestor leaves it as it is), the frame of its last walk and of its last walk
    // that laid every child's drawing out anew (a walk of the noted children only leaves the others
    // in place), where its drawing stands in the list, and whether it can replay at all.
    uint32_t changedAt_ = 0;
    uint32_t ownChangedAt_ = 0;
    uint32_t keptFrame_ = 0;
    uint32_t keptWalk_ = 0;
    uint32_t keptLaid_ = 0;
    bool keptReplayable_ = false;
    // toVisit_ holds too many entries to be worth sorting, or the children moved: a full walk next.
    bool toVisitAll_ = true;
    DrawMark keptFrom_;
    DrawMark keptTo_;
    // The children the next walk must visit (in no order, some perhaps twice): those stamped since
    // this node's last walk into the kept list, and those the walk before noted.
    std::vector<Node*> toVisit_;

    bool running_ = false;
    // Last: drawing a node that moved reads the fields above, a few cache lines.
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
};

}  // namespace eng
