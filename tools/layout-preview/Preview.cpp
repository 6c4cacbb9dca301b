#include "Preview.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "core/AutoreleasePool.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/JsonParse.h"
#include "core/Node.h"
#include "platform/SDLGLView.h"
#include "render/GLRenderBackend.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "render/SpriteFrameCache.h"
#include "ui/LayoutLoader.h"
#include "ui/Widget.h"

namespace tools {

namespace fs = std::filesystem;

bool parsePreviewArgs(int argc, char** argv, PreviewOptions& o) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // True when n more words follow the flag. A flag short of its values matches no branch,
        // and since it starts with '-' it is no positional either, so parsing fails.
        auto more = [&](int n) { return i + n < argc; };
        if (a == "--layout" && more(1))
            o.layout = argv[++i];
        else if (a == "--ani" && more(1))
            o.aniId = std::atoi(argv[++i]);
        else if (a == "--armature" && more(3)) {
            o.armatureFile = argv[++i];
            o.armature = argv[++i];
            o.movement = argv[++i];
        } else if (a == "--under" && more(1))
            o.under.push_back(argv[++i]);
        else if (a == "--over" && more(1))
            o.over.push_back(argv[++i]);
        else if (a == "--frame" && more(1))
            o.frame = std::atoi(argv[++i]);
        else if (a == "--scale" && more(1))
            o.scale = static_cast<float>(std::atof(argv[++i]));
        else if (a == "--size" && more(1)) {
            if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0)
                return false;
        } else if (a == "--background" && more(1)) {
            unsigned rgb = 0;
            if (std::sscanf(argv[++i], "%6x", &rgb) != 1)
                return false;
            o.background = true;
            // Splits the hex number into channels from 0 to 1: 336699 gives 51/255, 102/255 and
            // 153/255, that is 0.2, 0.4 and 0.6.
            o.bg[0] = ((rgb >> 16) & 0xff) / 255.0f;
            o.bg[1] = ((rgb >> 8) & 0xff) / 255.0f;
            o.bg[2] = (rgb & 0xff) / 255.0f;
        } else if (a[0] != '-' && positional == 0) {
            o.resources = a;
            ++positional;
        } else if (a[0] != '-' && positional == 1) {
            o.output = a;
            ++positional;
        } else {
            return false;
        }
    }
    // Each kind of request adds 1, so --layout together with --ani makes 2 and is refused, as is
    // 0. Id 0 counts as given; a negative id does not.
    const int modes = !o.layout.empty() + (o.aniId >= 0) + !o.armature.empty();
    return positional == 2 && modes == 1;
}

namespace {

// The animation record of Config/Ani.json: file, armature and movement.
bool lookUpAnimation(const std::string& resources, int id, PreviewOptions& o, std::string& error) {
    // A file that cannot be opened leaves the text empty, which yields no array, so it ends in the
    // same error as malformed JSON.
    std::ifstream in(fs::path(resources) / "Config/Ani.json");
    std::stringstream ss;
    ss << in.rdbuf();
    rapidjson::Document doc;
    if (!eng::parseJson(ss.str(), doc).ok() || !doc.IsArray()) {
        error = "Config/Ani.json cannot be read";
        return false;
    }
    for (const auto& r : doc.GetArray()) {
        // HasMember has to come before r["ID"], because rapidjson asserts on a missing member. The
        // first record with the id wins.
        if (!r.IsObject() || !r.HasMember("ID") || !r["ID"].IsInt() || r["ID"].GetInt() != id)
            continue;
        // All three keys are checked before o is written, so an incomplete record leaves it
        // unchanged.
        for (const char* k : {"FilePath", "FileName", "AniName"})
            if (!r.HasMember(k) || !r[k].IsString()) {
                error = "animation " + std::to_string(id) + " lacks " + k;
                return false;
            }
        o.armatureFile = r["FilePath"].GetString();
        o.armature = r["FileName"].GetString();
        o.movement = r["AniName"].GetString();
        return true;
    }
    error = "animation " + std::to_string(id) + " is not in Config/Ani.json";
    return false;
}

// Every sprite sheet of the build, as the loading screen and the screens would have them.
void loadAllSheets(const std::string& resources) {
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(resources, ec)) {
        if (e.path().extension() != ".plist")
            continue;
        // Names are made relative to the resource root with forward slashes: res/UI/a.plist under
        // res becomes UI/a.plist. The prefix test below therefore skips only a top-level Particles
        // folder.
        const std::string rel = e.path().lexically_relative(resources).generic_string();
        if (rel.rfind("Particles/", 0) == 0)
            continue;
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rel);
    }
}

eng::Node* buildArmature(const PreviewOptions& o, std::string& error) {
    if (!eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(o.armatureFile)) {
        error = "armature file " + o.armatureFile + " cannot be registered";
        return nullptr;
    }
    eng::Armature* arm = eng::Armature::create(o.armature);
    if (!arm) {
        error = "no armature " + o.armature + " in " + o.armatureFile;
        return nullptr;
    }
    const eng::MovementData* movement = nullptr;
    for (const auto& m : arm->getArmatureData().movements)
        if (m.name == o.movement)
            movement = &m;
    if (!movement) {
        error = "armature " + o.armature + " has no movement " + o.movement;
        return nullptr;
    }
    // Straight to the movement, no blending in, then step the clock to the frame asked for.
    arm->getAnimation()->play(o.movement, 0, 0);
    // For a movement of 30 frames, -1 gives 30, 12 stays 12 and 99 is cut to 30. Frame 0 takes no
    // clock step at all, leaving only updateBones after play.
    const int frame = o.frame < 0 ? movement->frames : std::min(o.frame, movement->frames);
    for (int i = 0; i < frame; ++i) arm->update(1.0f / eng::ArmatureAnimation::FRAMES_PER_SECOND);
    arm->updateBones();
    if (o.under.empty() && o.over.empty()) {
        arm->setPosition(eng::Vec2(o.width * 0.5f, o.height * 0.5f));
        arm->setScale(o.scale);
        return arm;
    }
    // Position and scale go on the group instead of the armature, so that the pictures, left at
    // the group's origin, are centred and scaled along with it.
    eng::Node* group = eng::Node::create();
    group->setPosition(eng::Vec2(o.width * 0.5f, o.height * 0.5f));
    group->setScale(o.scale);
    group->addChild(arm, 0);
    for (const auto* list : {&o.under, &o.over}) {
        for (const std::string& name : *list) {
            eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(name);
            if (!picture) {
                error = "no sprite frame " + name;
                return nullptr;
            }
            // The armature sits at order 0, so -1 puts a picture below it and 1 above.
            group->addChild(picture, list == &o.under ? -1 : 1);
        }
    }
    return group;
}

// One offscreen view for the process, made on first use.
bool ensureView(int width, int height, std::string& error) {
    static eng::SDLGLView* view = nullptr;
    // Later calls keep the view at its first size; the picture's size comes from the render
    // texture. After a failed creation the pointer is still null, so the next call tries again.
    if (view)
        return true;
    // Must be set before the view is created, as SDL reads its drivers when it starts. The 0 keeps
    // a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    view = eng::SDLGLView::create("layout-preview",
                                  eng::Size(static_cast<float>(width), static_cast<float>(height)));
    if (!view) {
        error = "no GL context";
        return false;
    }
    // The static pointer needs its own reference, because renderPreview drains the autorelease
    // pool while the view must last for later calls.
    view->retain();
    eng::Director::getInstance()->setOpenGLView(view);
    eng::Director::getInstance()->setRenderBackend(view->getRenderBackend());
    return true;
}

}  // namespace

bool renderPreview(const PreviewOptions& options, eng::Image& out, std::string& error) {
    // A copy, since looking up an id fills in the armature fields and the caller's options are
    // const.
    PreviewOptions o = options;
    if (o.aniId >= 0 && !lookUpAnimation(o.resources, o.aniId, o, error))
        return false;
    if (!ensureView(o.width, o.height, error))
        return false;
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoot(fs::absolute(o.resources).string());
    files->setSearchPaths({"", "UI", "Ani", "Config"});
    // Needs the root set above, as it passes relative names, and must precede buildArmature, which
    // finds its pictures by frame name.
    loadAllSheets(o.resources);

    eng::Node* content = nullptr;
    if (!o.layout.empty()) {
        eng::Widget* root = eng::LayoutLoader::load(o.layout);
        if (!root) {
            error = "layout " + o.layout + " cannot be loaded";
            return false;
        }
        // A layout is only scaled, not centred; frame, under and over have no effect on it.
        root->setScale(o.scale);
        content = root;
    } else {
        content = buildArmature(o, error);
        if (!content)
            return false;
    }
    eng::RenderTexture* target = eng::RenderTexture::create(o.width, o.height);
    // Alpha 0 without a background keeps undrawn areas transparent.
    target->beginWithClear(o.bg[0], o.bg[1], o.bg[2], o.background ? 1.0f : 0.0f);
    target->render(content);
    target->end();
    // The pixels are fetched before the pool is drained, while the target is still needed.
    out = target->readback();
    eng::AutoreleasePool::current().drain();
    if (out.empty()) {
        error = "nothing could be read back";
        return false;
    }
    return true;
}

}  // namespace tools
