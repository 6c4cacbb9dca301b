#include "particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/FileUtils.h"
#include "core/Log.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// The picture of a particle when the file names none (or names one that is missing):
// a white disc that fades out towards its rim, premultiplied.
Texture2D* createSoftDot() {
    constexpr int kSide = 32;
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Samples at pixel centres, so the columns run from -0.96875 to 0.96875 and the disc
            // is symmetric.
            const float dx = (x + 0.5f) / kSide * 2.0f - 1.0f;
            const float dy = (y + 0.5f) / kSide * 2.0f - 1.0f;
            // In the corners the distance passes 1 (about 1.37), so the clamp is what keeps them
            // fully transparent.
            const float fade = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            // A smooth step from rim to centre: fade 0.5 gives 0.25 * 2 = 0.5, stored as 128.
            const auto value = static_cast<uint8_t>(std::lround(255.0f * fade * fade * (3.0f - 2.0f * fade)));
            uint8_t* pixel = &pixels[(y * kSide + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = value;
        }
    }
    return Texture2D::createWithData(pixels.data(), PixelFormat::RGBA8888, kSide, kSide);
}

std::string folderOf(const std::string& path) {
    // The slash is kept so that a name can be appended directly: "fx/fire.cfg" gives "fx/". A path
    // without a slash gives an empty folder, which makes loadTexture skip the folder lookup.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// The explicit seed keeps this placeholder from using up a seed of the engine-wide sequence; only
// the emitter built in initWithConfig takes one.
ParticleSystem::ParticleSystem() : emitter_(EmitterConfig(), 0) {}

ParticleSystem::~ParticleSystem() {
    safeRelease(texture_);
}

ParticleSystem* ParticleSystem::create(const std::string& file) {
    auto* system = new ParticleSystem();
    if (!system->initWithFile(file)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const EmitterConfig& config,
                                                 const std::string& textureFolder) {
    auto* system = new ParticleSystem();
    if (!system->initWithConfig(config, textureFolder)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::initWithFile(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    const EmitterConfigResult result = parseEmitterConfig(files->getStringFromFile(path), file);
    if (!result.ok()) {
        logError("Particles: %s", result.message.c_str());
        return false;
    }
    // Set before initWithConfig, because loadTexture names this file in its warning.
    sourceFile_ = file;
    return initWithConfig(result.config, folderOf(path));
}

bool ParticleSystem::initWithConfig(const EmitterConfig& config, const std::string& textureFolder) {
    if (!Node::init()) {
        return false;
    }
    // This takes a fresh seed, so a setSeed made before initialisation is lost. The position type
    // and auto-remove flag are copied out below, so their setters leave the emitter's config
    // unchanged.
    emitter_ = ParticleEmitter(config);
    positionType_ = config.positionType;
    autoRemoveOnFinish_ = config.autoRemoveOnFinish;
    BlendFunc blend;
    blend.src = static_cast<BlendFactor>(config.blendSource);
    blend.dst = static_cast<BlendFactor>(config.blendDestination);
    blend_ = blend;
    // An empty name goes straight to the soft dot without a warning; a failed load ends there too,
    // so a bad picture does not fail the initialisation.
    if (config.textureFile.empty() || !loadTexture(config.textureFile, textureFolder)) {
        setTexture(nullptr);
    }
    return true;
}

bool ParticleSystem::loadTexture(const std::string& name, const std::string& folder) {
    FileUtils* files = FileUtils::getInstance();
    std::string path;
    // The emitter file's own folder wins over the general lookup, so a picture beside the file is
    // preferred to one of the same name elsewhere.
    if (!folder.empty() && !FileUtils::isAbsolutePath(name) && files->isFileExist(folder + name)) {
        path = folder + name;
    } else if (files->isFileExist(name)) {
        path = name;
    } else {
        logWarning("Particles: %s: texture \"%s\" not found; drawing soft dots",
                   sourceFile_.empty() ? "(emitter)" : sourceFile_.c_str(), name.c_str());
        return false;
    }
    // A damaged picture is reported by the cache itself.
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (texture == nullptr) {
        return false;
    }
    setTexture(texture);
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == nullptr) {
        texture = createSoftDot();
    }
    // The new texture is retained before the old one is released, so setting the texture already
    // held cannot destroy it in between.
    if (texture != nullptr) {
        texture->retain();
    }
    safeRelease(texture_);
    texture_ = texture;
}

void ParticleSystem::stopSystem() {
    emitter_.stop();
}

void ParticleSystem::resetSystem() {
    emitter_.reset();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    // Only the stepping stops here. The emitter keeps its particles and elapsed time, so entering
    // again resumes where it left off.
    unscheduleUpdate();
    Node::onExit();
}

Vec2 ParticleSystem::simulationOrigin() const {
    // For a node shifted by (10, 5) in a parent shifted by (100, 0), Free gives (110, 5), Relative
    // (10, 5) and Grouped (0, 0).
    switch (positionType_) {
        case ParticlePositionType::Free:
            return convertToWorldSpace(Vec2::ZERO);
        case ParticlePositionType::Relative:
            return getNodeToParentTransform().transformPoint(Vec2::ZERO);
        case ParticlePositionType::Grouped:
            break;
    }
    return Vec2::ZERO;
}

Mat4 ParticleSystem::simulationToNode() const {
    // The inverse of the mapping in simulationOrigin. If a Free particle was born at world (110,
    // 5) and the node has since moved to (130, 5), its anchor maps to (-20, 0), so it stays put on
    // screen.
    switch (positionType_) {
        case ParticlePositionType::Free:
            return getWorldToNodeTransform();
        case ParticlePositionType::Relative:
            return getParentToNodeTransform();
        case ParticlePositionType::Grouped:
            break;
    }
    return Mat4::IDENTITY;
}

void ParticleSystem::update(float dt) {
    // Taken afresh each step: new particles anchor where the node is now, while older ones keep
    // the anchor of their birth.
    const Vec2 origin = simulationOrigin();
    emitter_.update(dt, origin.x, origin.y);
    if (autoRemoveOnFinish_ && emitter_.isFinished() && parent_ != nullptr) {
        // The parent may hold the last reference: keep this node alive until the
        // frame ends, since we are still inside its own update.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr || texture_ == nullptr || emitter_.getParticleCount() == 0) {
        return;
    }
    // Premultiplied colours make a SRC_ALPHA source the same as ONE.
    BlendFunc blend = blend_;
    if (blend.src == BlendFactor::SRC_ALPHA) {
        blend.src = BlendFactor::ONE;
    }
    const Mat4 toNode = simulationToNode();
    const float opacity = displayedOpacity_ / 255.0f;
    const float tintR = displayedColor_.r / 255.0f;
    const float tintG = displayedColor_.g / 255.0f;
    const float tintB = displayedColor_.b / 255.0f;
    // Corners in the renderer's order; v grows downwards (rows are stored top first).
    static constexpr float kCornerX[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
    static constexpr float kCornerY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    static constexpr float kU[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr float kV[4] = {1.0f, 1.0f, 0.0f, 0.0f};

    for (const Particle& p : emitter_.getParticles()) {
        const Vec2 anchor = positionType_ == ParticlePositionType::Grouped
                                ? Vec2::ZERO
                                : toNode.transformPoint(Vec2(p.anchorX, p.anchorY));
        const float centreX = anchor.x + p.x;
        const float centreY = anchor.y + p.y;
        const float half = p.size * 0.5f;
        // Spin is clockwise, as for nodes; y points up.
        const float c = std::cos(-p.spin * kDegreesToRadians);
        const float s = std::sin(-p.spin * kDegreesToRadians);
        const float alpha = p.color.a * opacity;
        const Color4B color(toByte(p.color.r * tintR * alpha), toByte(p.color.g * tintG * alpha),
                            toByte(p.color.b * tintB * alpha), toByte(alpha));
        RenderVertex quad[4];
        for (int i = 0; i < 4; ++i) {
            const float x = kCornerX[i] * half;
            const float y = kCornerY[i] * half;
            transform.transformPoint(centreX + x * c - y * s, centreY + x * s + y * c, &quad[i].x,
                                     &quad[i].y);
            quad[i].color = color;
            quad[i].u = kU[i];
            quad[i].v = kV[i];
        }
        renderer->addQuad(quad, texture_, nullptr, blend);
    }
}

}  // namespace eng
