#include "Scene/PicturePrefetch.h"

#include <cstddef>
#include <set>

#include "anim/Armature.h"
#include "anim/Bone.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "render/ImagePrefetch.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {

// A prefetched page is held whole until its frame uploads it (a decode on the main thread streams
// it in bands instead): the cap, the largest page, keeps a screen change from raising the peak by
// more than that.
constexpr std::size_t PREFETCH_BYTES = 16u * 1024u * 1024u;

class Collector {
public:
    void walk(eng::Node* node) {
        if (node == nullptr) {
            return;
        }
        add(dynamic_cast<eng::Sprite*>(node));
        if (auto* image = dynamic_cast<eng::ImageView*>(node)) {
            add(image->getPictureSprite());
        }
        if (auto* button = dynamic_cast<eng::Button*>(node)) {
            add(button->getShownSprite());
        }
        if (auto* armature = dynamic_cast<eng::Armature*>(node)) {
            for (eng::Bone* bone : armature->getBones()) {
                add(bone->getDisplaySprite());
            }
        }
        for (eng::Node* child : node->getChildren()) {
            walk(child);
        }
    }

    bool started() const { return held_ > 0; }

private:
    void add(eng::Sprite* sprite) {
        eng::Texture2D* texture = sprite != nullptr ? sprite->getTexture() : nullptr;
        if (texture == nullptr || !texture->isPending() || !seen_.insert(texture).second) {
            return;
        }
        const std::size_t bytes = static_cast<std::size_t>(texture->getPixelsWide()) *
                                  static_cast<std::size_t>(texture->getPixelsHigh()) * 4u;
        if (held_ + bytes <= PREFETCH_BYTES && texture->prefetch()) {
            held_ += bytes;
        }
    }

    std::set<const eng::Texture2D*> seen_;
    std::size_t held_ = 0;
};

// A decode nobody took by the time the new scene has drawn its first frame (a picture it hides, say)
// is dropped then, so that its pixels are not held until some later screen shows it.
void dropUntakenAfterTheFirstFrame() {
    static const char* const KEY = "PicturePrefetch: drop untaken";
    static int owner = 0;
    static int updates = 0;
    updates = 0;
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    // The new scene's first frame runs its update before it draws; by the third update it has
    // drawn, whether this frame's update was still to come or not.
    scheduler->schedule(
        [scheduler](float) {
            if (++updates < 3) {
                return;
            }
            if (!eng::ImagePrefetch::dropAll().empty()) {
                eng::TextureCache::returnFreedPages();
            }
            scheduler->unschedule(KEY, &owner);
        },
        &owner, 0.0f, false, KEY);
}

}  // namespace

void PicturePrefetch::forScreen(eng::Node* root) {
    Collector collector;
    collector.walk(root);
    if (collector.started()) {
        dropUntakenAfterTheFirstFrame();
    }
}
