#include "Scene/PicturePrefetch.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "anim/Armature.h"
#include "anim/Bone.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {

// A screen never waits longer than this for its pictures (two seconds): what is still pending then
// is finished by the frame that draws it.
constexpr int MAX_WAIT_FRAMES = 120;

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

    // The pending pictures found, each loading in bands (or already loading).
    std::vector<eng::Texture2D*> load() const {
        std::vector<eng::Texture2D*> loading;
        for (eng::Texture2D* texture : found_) {
            eng::TextureCache::getInstance()->loadInBands(texture);
            if (texture->isLoadingInBands()) {
                loading.push_back(texture);
            }
        }
        return loading;
    }

private:
    void add(eng::Sprite* sprite) {
        eng::Texture2D* texture = sprite != nullptr ? sprite->getTexture() : nullptr;
        if (texture != nullptr && texture->isPending() && seen_.insert(texture).second) {
            found_.push_back(texture);
        }
    }

    std::set<const eng::Texture2D*> seen_;
    std::vector<eng::Texture2D*> found_;
};

// A screen waiting for its pictures, which it holds.
class Wait {
public:
    Wait(eng::Node* screen, std::vector<eng::Texture2D*> pictures) : screen_(screen), pictures_(std::move(pictures)) {
        screen_->retain();
        for (eng::Texture2D* picture : pictures_) {
            picture->retain();
        }
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    ~Wait() {
        for (eng::Texture2D* picture : pictures_) {
            picture->release();
        }
        screen_->release();
    }

    eng::Node* screen() const { return screen_; }
    // Counts a frame; true once every picture is in, or the wait is over.
    bool over() {
        return ++frames_ >= MAX_WAIT_FRAMES ||
               std::none_of(pictures_.begin(), pictures_.end(),
                            [](const eng::Texture2D* picture) { return picture->isPending(); });
    }

private:
    eng::Node* screen_;
    std::vector<eng::Texture2D*> pictures_;
    int frames_ = 0;
};

std::map<const eng::Node*, Wait*>& heldScenes() {
    static std::map<const eng::Node*, Wait*> held;
    return held;
}

// Shows a hidden form once its pictures are in; checked before each frame is drawn.
void revealWhenLoaded(Wait* wait) {
    static int next = 0;
    const std::string key = "PicturePrefetch: reveal " + std::to_string(next++);
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    scheduler->schedule(
        [wait, key, scheduler](float) {
            if (!wait->over()) {
                return;
            }
            wait->screen()->setVisible(true);
            delete wait;
            const std::string done = key;
            scheduler->unschedule(done, &heldScenes());
        },
        &heldScenes(), 0.0f, false, key);
}

}  // namespace

void PicturePrefetch::installSceneGate() {
    eng::Director::getInstance()->setNextSceneGate([](eng::Scene* scene) {
        auto found = heldScenes().find(scene);
        if (found == heldScenes().end()) {
            return true;
        }
        if (!found->second->over()) {
            return false;
        }
        delete found->second;
        heldScenes().erase(found);
        return true;
    });
}

void PicturePrefetch::forScreen(eng::Node* root) {
    Collector collector;
    collector.walk(root);
    std::vector<eng::Texture2D*> loading = collector.load();
    if (loading.empty()) {
        return;
    }
    auto* wait = new Wait(root, std::move(loading));
    if (dynamic_cast<eng::Scene*>(root) != nullptr) {
        delete heldScenes()[root];
        heldScenes()[root] = wait;
        return;
    }
    root->setVisible(false);
    revealWhenLoaded(wait);
}
