// layout-preview: draws a layout, or an armature movement at a given frame, headless into a PNG,
// so that authors can look at what they made.
//
//   layout-preview RESOURCES OUT.png --layout UI_Home.json
//   layout-preview RESOURCES OUT.png --ani 300 [--frame N]
//   layout-preview RESOURCES OUT.png --armature Ani/GameAnimation.json GameAnimation Ani_load [--frame N]
//   options: --size WxH (default 640x960), --background RRGGBB (default: transparent), --scale S
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "core/AutoreleasePool.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/Node.h"
#include "platform/SDLGLView.h"
#include "render/GLRenderBackend.h"
#include "render/Image.h"
#include "render/RenderTexture.h"
#include "render/SpriteFrameCache.h"
#include "ui/LayoutLoader.h"
#include "ui/Widget.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string resources, output, layout, armatureFile, armature, movement;
    int aniId = -1;
    int frame = -1;  // -1: the movement's last frame
    int width = 640, height = 960;
    float scale = 1.0f;
    bool background = false;
    float bg[3] = {0, 0, 0};
};

int usage() {
    std::cerr << "usage: layout-preview RESOURCES OUT.png (--layout FILE | --ani ID | --armature FILE NAME "
                 "MOVEMENT)\n"
                 "                      [--frame N] [--size WxH] [--scale S] [--background RRGGBB]\n";
    return 2;
}

bool parseArgs(int argc, char** argv, Options& o) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto more = [&](int n) { return i + n < argc; };
        if (a == "--layout" && more(1))
            o.layout = argv[++i];
        else if (a == "--ani" && more(1))
            o.aniId = std::atoi(argv[++i]);
        else if (a == "--armature" && more(3)) {
            o.armatureFile = argv[++i];
            o.armature = argv[++i];
            o.movement = argv[++i];
        } else if (a == "--frame" && more(1))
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
    const int modes = !o.layout.empty() + (o.aniId >= 0) + !o.armature.empty();
    return positional == 2 && modes == 1;
}

// The animation record of Config/Ani.json: file, armature and movement.
bool lookUpAnimation(const std::string& resources, int id, Options& o) {
    std::ifstream in(fs::path(resources) / "Config/Ani.json");
    std::stringstream ss;
    ss << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(ss.str().c_str());
    if (doc.HasParseError() || !doc.IsArray()) {
        std::cerr << "layout-preview: Config/Ani.json cannot be read\n";
        return false;
    }
    for (const auto& r : doc.GetArray()) {
        if (!r.IsObject() || !r.HasMember("ID") || !r["ID"].IsInt() || r["ID"].GetInt() != id)
            continue;
        for (const char* k : {"FilePath", "FileName", "AniName"})
            if (!r.HasMember(k) || !r[k].IsString()) {
                std::cerr << "layout-preview: animation " << id << " lacks " << k << "\n";
                return false;
            }
        o.armatureFile = r["FilePath"].GetString();
        o.armature = r["FileName"].GetString();
        o.movement = r["AniName"].GetString();
        return true;
    }
    std::cerr << "layout-preview: animation " << id << " is not in Config/Ani.json\n";
    return false;
}

// Every sprite sheet of the build, as the loading screen and the screens would have them.
void loadAllSheets(const std::string& resources) {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(resources, ec)) {
        if (e.path().extension() != ".plist")
            continue;
        const std::string rel = e.path().lexically_relative(resources).generic_string();
        if (rel.rfind("Particles/", 0) == 0)
            continue;
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(rel);
    }
}

eng::Node* buildArmature(const Options& o) {
    if (!eng::ArmatureDataManager::getInstance()->addArmatureFileInfo(o.armatureFile)) {
        std::cerr << "layout-preview: armature file " << o.armatureFile << " cannot be registered\n";
        return nullptr;
    }
    eng::Armature* arm = eng::Armature::create(o.armature);
    if (!arm) {
        std::cerr << "layout-preview: no armature " << o.armature << " in " << o.armatureFile << "\n";
        return nullptr;
    }
    const eng::MovementData* movement = nullptr;
    for (const auto& m : arm->getArmatureData().movements)
        if (m.name == o.movement)
            movement = &m;
    if (!movement) {
        std::cerr << "layout-preview: armature " << o.armature << " has no movement " << o.movement << "\n";
        return nullptr;
    }
    // Straight to the movement, no blending in, then step the clock to the frame asked for.
    arm->getAnimation()->play(o.movement, 0, 0);
    const int frame = o.frame < 0 ? movement->frames : std::min(o.frame, movement->frames);
    for (int i = 0; i < frame; ++i) arm->update(1.0f / eng::ArmatureAnimation::FRAMES_PER_SECOND);
    arm->updateBones();
    arm->setPosition(eng::Vec2(o.width * 0.5f, o.height * 0.5f));
    arm->setScale(o.scale);
    return arm;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o))
        return usage();
    if (o.aniId >= 0 && !lookUpAnimation(o.resources, o.aniId, o))
        return 1;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoot(fs::absolute(o.resources).string());
    for (const char* p : {"UI", "Ani", "Config"}) files->addSearchPath(p);

    eng::SDLGLView* view = eng::SDLGLView::create(
        "layout-preview", eng::Size(static_cast<float>(o.width), static_cast<float>(o.height)));
    if (!view) {
        std::cerr << "layout-preview: no GL context\n";
        return 1;
    }
    view->retain();
    auto* director = eng::Director::getInstance();
    director->setOpenGLView(view);
    director->setRenderBackend(view->getRenderBackend());

    loadAllSheets(o.resources);
    eng::Node* content = nullptr;
    if (!o.layout.empty()) {
        eng::Widget* root = eng::LayoutLoader::load(o.layout);
        if (!root) {
            std::cerr << "layout-preview: layout " << o.layout << " cannot be loaded\n";
            return 1;
        }
        root->setScale(o.scale);
        content = root;
    } else {
        content = buildArmature(o);
        if (!content)
            return 1;
    }

    int rc = 0;
    eng::RenderTexture* target = eng::RenderTexture::create(o.width, o.height);
    target->beginWithClear(o.bg[0], o.bg[1], o.bg[2], o.background ? 1.0f : 0.0f);
    target->render(content);
    target->end();
    const eng::Image picture = target->readback();
    if (picture.empty() || !picture.saveToPng(o.output, true)) {
        std::cerr << "layout-preview: cannot write " << o.output << "\n";
        rc = 1;
    } else {
        std::cout << "layout-preview: " << o.output << " (" << o.width << "x" << o.height << ")\n";
    }
    eng::AutoreleasePool::current().drain();
    eng::Director::reset();
    view->release();
    return rc;
}
