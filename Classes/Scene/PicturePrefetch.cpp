#include "Scene/PicturePrefetch.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "anim/Armature.h"
#include "anim/Bone.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "particles/ParticleSystem.h"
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
        if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) {
            add(sprite->getTexture());
        }
        if (auto* particles = dynamic_cast<eng::ParticleSystem*>(node)) {
            add(particles->getTexture());
        }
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

    // Starts loading the pending pictures found in bands; true when some are loading.
    bool load() const {
        bool loading = false;
        for (eng::Texture2D* texture : found_) {
            if (texture->isPending()) {
                eng::TextureCache::getInstance()->loadInBands(texture);
                loading = loading || texture->isLoadingInBands();
            }
        }
        return loading;
    }
    // Every picture found, pending or not.
    const std::vector<eng::Texture2D*>& pictures() const { return found_; }

private:
    void add(eng::Sprite* sprite) {
        if (sprite != nullptr) {
            add(sprite->getTexture());
        }
    }
    void add(eng::Texture2D* texture) {
        if (texture != nullptr && seen_.insert(texture).second) {
            found_.push_back(texture);
        }
    }

    std::set<const eng::Texture2D*> seen_;
    std::vector<eng::Texture2D*> found_;
};

// Pictures held (retained) for as long as this lives.
class HeldPictures {
public:
    HeldPictures() = default;
    explicit HeldPictures(std::vector<eng::Texture2D*> pictures) : pictures_(std::move(pictures)) {
        for (eng::Texture2D* picture : pictures_) {
            picture->retain();
        }
    }
    HeldPictures(const HeldPictures&) = delete;
    HeldPictures& operator=(const HeldPictures&) = delete;
    HeldPictures& operator=(HeldPictures&& other) noexcept {
        std::swap(pictures_, other.pictures_);
        return *this;
    }
    ~HeldPictures() {
        for (eng::Texture2D* picture : pictures_) {
            picture->release();
        }
    }

    std::vector<eng::Texture2D*>::const_iterator begin() const { return pictures_.begin(); }
    std::vector<eng::Texture2D*>::const_iterator end() const { return pictures_.end(); }

private:
    std::vector<eng::Texture2D*> pictures_;
};

// A screen waiting for its pictures, which it holds.
class Wait {
public:
    Wait(eng::Node* screen, std::vector<eng::Texture2D*> pictures)
        : screen_(screen), pictures_(std::move(pictures)) {
        screen_->retain();
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    ~Wait() { screen_->release(); }

    eng::Node* screen() const { return screen_; }
    // Counts a frame; true once every picture is in, or the wait is over. Until then the pictures
    // already in count as drawn, so that the budget does not give them back while the screen is
    // not drawn yet.
    bool over() {
        for (eng::Texture2D* picture : pictures_) {
            picture->keepForThisFrame();
        }
        return ++frames_ >= MAX_WAIT_FRAMES ||
               std::none_of(pictures_.begin(), pictures_.end(),
                            [](const eng::Texture2D* picture) { return picture->isPending(); });
    }

private:
    eng::Node* screen_;
    HeldPictures pictures_;
    int frames_ = 0;
};

// Scenes held back by the director's gate, and forms hidden, until their pictures are in. These
// registries live as long as the process and are never destroyed: what they still hold at exit
// (the GL context may be gone by then) is let go by forgetAll, not by a static destructor.
std::map<const eng::Node*, std::unique_ptr<Wait>>& heldScenes() {
    static auto* held = new std::map<const eng::Node*, std::unique_ptr<Wait>>;
    return *held;
}

std::vector<std::unique_ptr<Wait>>& hiddenForms() {
    static auto* hidden = new std::vector<std::unique_ptr<Wait>>;
    return *hidden;
}

// Shows the hidden forms whose pictures are in; before each frame is drawn.
void revealLoadedForms() {
    auto& hidden = hiddenForms();
    for (auto it = hidden.begin(); it != hidden.end();) {
        if ((*it)->over()) {
            (*it)->screen()->setVisible(true);
            it = hidden.erase(it);
        } else {
            ++it;
        }
    }
}

// The pictures of each screen opened (a scene, a form or popup), held while it is open, by the
// screen's address only: a screen that went is never looked at again, only forgotten.
std::map<const eng::Node*, HeldPictures>& openScreens() {
    static auto* screens = new std::map<const eng::Node*, HeldPictures>;
    return *screens;
}

// A picture of an open screen that the budget gave back (to make room for a popup, say) comes back
// in bands as soon as there is room for it again, before the screen shows it again.
void comeBackIfItFits(eng::Texture2D* picture) {
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    if (picture->isPending() && !picture->isLoadingInBands() && cache->fitsBudget(picture)) {
        cache->loadInBands(picture);
    }
}

// Before each frame: the pictures of the screens still open are marked so, the others forgotten.
void markOpenScreens() {
    eng::Director* director = eng::Director::getInstance();
    std::set<const eng::Node*> open = {director->getRunningScene(), director->getNextScene()};
    for (const eng::Scene* scene : {director->getRunningScene(), director->getNextScene()}) {
        if (scene != nullptr) {
            open.insert(scene->getChildren().begin(), scene->getChildren().end());
        }
    }
    for (auto it = openScreens().begin(); it != openScreens().end();) {
        if (open.count(it->first) != 0) {
            for (eng::Texture2D* picture : it->second) {
                picture->markOnOpenScreen();
                comeBackIfItFits(picture);
            }
            ++it;
            continue;
        }
        it = openScreens().erase(it);
    }
}

}  // namespace

void PicturePrefetch::install() {
    static int owner = 0;
    eng::Director::getInstance()->getScheduler()->schedule(
        [](float) {
            revealLoadedForms();
            markOpenScreens();
        },
        &owner, 0.0f, false, "PicturePrefetch: before each frame");
    eng::Director::getInstance()->setNextSceneGate([](eng::Scene* scene) {
        // A scene replaced by another before it showed waits no more.
        for (auto it = heldScenes().begin(); it != heldScenes().end();) {
            it = it->first == scene ? std::next(it) : heldScenes().erase(it);
        }
        auto found = heldScenes().find(scene);
        if (found == heldScenes().end()) {
            return true;
        }
        if (!found->second->over()) {
            return false;
        }
        heldScenes().erase(found);
        return true;
    });
}

void PicturePrefetch::forScreen(eng::Node* root) {
    Collector collector;
    collector.walk(root);
    openScreens()[root] = HeldPictures(collector.pictures());
    if (!collector.load()) {
        return;
    }
    auto wait = std::make_unique<Wait>(root, collector.pictures());
    if (dynamic_cast<eng::Scene*>(root) != nullptr) {
        heldScenes()[root] = std::move(wait);
        return;
    }
    root->setVisible(false);
    hiddenForms().push_back(std::move(wait));
}

bool PicturePrefetch::stopWaiting(eng::Node* form) {
    auto& hidden = hiddenForms();
    const auto it = std::find_if(hidden.begin(), hidden.end(), [form](const std::unique_ptr<Wait>& wait) {
        return wait->screen() == form;
    });
    if (it == hidden.end()) {
        return false;
    }
    hidden.erase(it);
    return true;
}

void PicturePrefetch::forgetAll() {
    heldScenes().clear();
    hiddenForms().clear();
    openScreens().clear();
}
