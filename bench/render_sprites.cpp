// N sprites from one atlas at 540 x 960, headless: the engine's batching renderer
// against two peers drawing the same scene in the same process, frame by frame in
// turn: SDL2's own 2D renderer (SDL_Renderer on its GLES 2 backend), and SFML 2.5
// into a render texture, once with one vertex array kept between frames (only the
// moving quads rewritten) and once with a draw per sprite. The last lines printed
// are the ratios of sprites per millisecond, engine over each peer, at 2 000
// sprites, every one moving or one in ten: first on the machine's GL, then (the
// program runs itself again with GALLIUM_NOOP=true) with Mesa's no-op driver.
//
// SFML opens its GL contexts through X: the program starts an Xvfb of its own for
// them (shared with the no-op run), and leaves SFML out, saying so, without one.
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/Graphics.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/AutoreleasePool.h"
#include "core/Director.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "platform/SDLGLView.h"
#include "render/GLRenderBackend.h"
#include "render/Image.h"
#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// 4 x 4 frames of 32 x 32 in the atlas: 2 000 of them cover the screen about
// four times over, a busy but plausible scene (a full-screen crowd of 64 x 64
// sprites would measure nothing but the software rasteriser's fill rate).
constexpr int kAtlas = 128;
constexpr int kCell = 32;
constexpr int kRatioSprites = 2000;

// Atlas pixels: 16 round, coloured frames with transparent corners (premultiplied).
std::vector<uint8_t> atlasPixels() {
    std::vector<uint8_t> px(static_cast<std::size_t>(kAtlas) * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y) {
        for (int x = 0; x < kAtlas; ++x) {
            const int cell = (y / kCell) * 4 + x / kCell;
            const float dx = static_cast<float>(x % kCell) - kCell / 2.0f + 0.5f;
            const float dy = static_cast<float>(y % kCell) - kCell / 2.0f + 0.5f;
            const bool inside = dx * dx + dy * dy < (kCell / 2.0f - 2) * (kCell / 2.0f - 2);
            uint8_t* p = &px[(static_cast<std::size_t>(y) * kAtlas + x) * 4];
            p[0] = inside ? static_cast<uint8_t>(60 + cell * 12) : 0;
            p[1] = inside ? static_cast<uint8_t>(200 - cell * 8) : 0;
            p[2] = inside ? static_cast<uint8_t>(120 + (cell % 4) * 30) : 0;
            p[3] = inside ? 255 : 0;
        }
    }
    return px;
}

// The moving crowd, shared by both renderers so they draw the same thing.
struct Mover {
    float x, y, vx, vy, angle, spin;
    int cell;
};

std::vector<Mover> makeMovers(int count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(0, kWidth), uy(0, kHeight), uv(-3, 3), us(-2, 2);
    std::vector<Mover> movers(static_cast<std::size_t>(count));
    for (Mover& m : movers)
        m = {ux(rng), uy(rng), uv(rng), uv(rng), 0, us(rng), static_cast<int>(rng() % 16)};
    return movers;
}

// CPU time of the calling (game) thread: what the renderer costs the game,
// apart from the rasteriser's own threads.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

// The median frame: steady under the load of other processes on the machine.
double medianMs(std::vector<double>& samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

// Every sprite moves and turns each frame (`moving` 1), or one in `moving` does and the rest stay
// where they are, as on a game screen where a few things move over a still picture.
void step(std::vector<Mover>& movers, int moving) {
    for (std::size_t i = 0; i < movers.size(); i += static_cast<std::size_t>(moving)) {
        Mover& m = movers[i];
        m.x += m.vx;
        m.y += m.vy;
        if (m.x < 0 || m.x > kWidth)
            m.vx = -m.vx;
        if (m.y < 0 || m.y > kHeight)
            m.vy = -m.vy;
        m.angle += m.spin;
    }
}

// The engine's side: a scene of one sprite per mover.
class EngineSide {
public:
    EngineSide(eng::SDLGLView* view, const std::vector<Mover>& movers) : view_(view) {
        view_->makeCurrent();
        const std::vector<uint8_t> pixels = atlasPixels();
        eng::Texture2D* atlas =
            eng::Texture2D::createWithData(pixels.data(), eng::PixelFormat::RGBA8888, kAtlas, kAtlas);
        eng::Scene* scene = eng::Scene::create();
        for (const Mover& m : movers) {
            const eng::Rect rect(static_cast<float>((m.cell % 4) * kCell),
                                 static_cast<float>((m.cell / 4) * kCell), kCell, kCell);
            eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(eng::SpriteFrame::create(atlas, rect));
            sprite->setPosition(m.x, m.y);
            sprite->setRotation(m.angle);
            scene->addChild(sprite);
            sprites_.push_back(sprite);
        }
        eng::Director* director = eng::Director::getInstance();
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
    }

    // Each side's context is made current before its frame is timed: the switch is the
    // interleaving's cost, not a renderer's.
    void activate() { view_->makeCurrent(); }

    void frame(const std::vector<Mover>& movers, int moving) {
        for (std::size_t i = 0; i < sprites_.size(); i += static_cast<std::size_t>(moving)) {
            sprites_[i]->setPosition(movers[i].x, movers[i].y);
            sprites_[i]->setRotation(movers[i].angle);
        }
        eng::Director::getInstance()->mainLoop(1.0f / 60.0f);
        glFinish();
    }

    std::size_t drawCalls() const {
        return static_cast<eng::GLRenderBackend*>(view_->getRenderBackend())->getLastFrameStats().drawCalls;
    }

private:
    eng::SDLGLView* view_;
    std::vector<eng::Sprite*> sprites_;
};

// SDL_Renderer's side: its own hidden window and context, one copy per sprite and frame.
class SdlSide {
public:
    SdlSide() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // Engine sprites sample linearly; the peer must filter the same way.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window_ = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer_)
            return;
        context_ = SDL_GL_GetCurrentContext();
        std::vector<uint8_t> pixels = atlasPixels();
        atlas_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlas, kAtlas);
        SDL_UpdateTexture(atlas_, nullptr, pixels.data(), kAtlas * 4);
        // The atlas is premultiplied, like the engine's: blend it the same way.
        SDL_SetTextureBlendMode(
            atlas_, SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                               SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                               SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
    }
    ~SdlSide() {
        if (atlas_)
            SDL_DestroyTexture(atlas_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
    }
    SdlSide(const SdlSide&) = delete;
    SdlSide& operator=(const SdlSide&) = delete;

    bool ready() const { return atlas_ != nullptr; }
    void activate() { SDL_GL_MakeCurrent(window_, context_); }

    void frame(const std::vector<Mover>& movers) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Mover& m : movers) {
            const SDL_Rect src{(m.cell % 4) * kCell, (m.cell / 4) * kCell, kCell, kCell};
            const SDL_FRect dst{m.x - kCell / 2.0f, (kHeight - m.y) - kCell / 2.0f, kCell, kCell};
            SDL_RenderCopyExF(renderer_, atlas_, &src, &dst, m.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer_);
        glFinish();  // SDL_Renderer's context is current here
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* atlas_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// SFML's side: a render texture (its own GL context, through X) drawn with the atlas two ways.
// The kept vertex array is SFML's fastest form for a crowd: its quads stay between frames and
// only the moving ones are rewritten. The sprites are SFML's plain form: one draw each. It lives on
// a thread of its own (SfmlThread), where its context stays current.
class SfmlSide {
public:
    explicit SfmlSide(const std::vector<Mover>& movers) : quads_(sf::Quads, movers.size() * 4) {
        if (!target_.create(kWidth, kHeight) || !atlas_.create(kAtlas, kAtlas))
            return;
        const std::vector<uint8_t> pixels = atlasPixels();
        atlas_.update(pixels.data());
        atlas_.setSmooth(true);
        // The atlas is premultiplied, like the engine's: blend it the same way.
        states_.texture = &atlas_;
        states_.blendMode = sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha);
        for (std::size_t i = 0; i < movers.size(); ++i) {
            writeQuad(i, movers[i]);
            sf::Sprite sprite(atlas_, cellRect(movers[i]));
            sprite.setOrigin(kCell / 2.0f, kCell / 2.0f);
            place(sprite, movers[i]);
            sprites_.push_back(sprite);
        }
        ready_ = true;
    }

    bool ready() const { return ready_; }

    void frameKept(const std::vector<Mover>& movers, int moving) {
        for (std::size_t i = 0; i < movers.size(); i += static_cast<std::size_t>(moving))
            writeQuad(i, movers[i]);
        target_.clear(sf::Color::Black);
        target_.draw(quads_, states_);
        finish();
    }

    void frameSprites(const std::vector<Mover>& movers, int moving) {
        for (std::size_t i = 0; i < movers.size(); i += static_cast<std::size_t>(moving))
            place(sprites_[i], movers[i]);
        target_.clear(sf::Color::Black);
        for (const sf::Sprite& sprite : sprites_) target_.draw(sprite, states_);
        finish();
    }

private:
    static sf::IntRect cellRect(const Mover& m) {
        return {(m.cell % 4) * kCell, (m.cell / 4) * kCell, kCell, kCell};
    }

    // SFML's y grows downwards, as SDL_Renderer's does; its rotation turns clockwise on screen.
    static void place(sf::Sprite& sprite, const Mover& m) {
        sprite.setPosition(m.x, kHeight - m.y);
        sprite.setRotation(m.angle);
    }

    void writeQuad(std::size_t i, const Mover& m) {
        sf::Transform transform;
        transform.translate(m.x, kHeight - m.y).rotate(m.angle);
        const sf::IntRect cell = cellRect(m);
        constexpr float h = kCell / 2.0f;
        const sf::Vector2f corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        const sf::Vector2f uv[4] = {{0, 0}, {kCell, 0}, {kCell, kCell}, {0, kCell}};
        for (std::size_t k = 0; k < 4; ++k) {
            sf::Vertex& v = quads_[i * 4 + k];
            v.position = transform.transformPoint(corners[k]);
            v.texCoords = sf::Vector2f(static_cast<float>(cell.left), static_cast<float>(cell.top)) + uv[k];
        }
    }

    void finish() {
        target_.display();
        glFinish();  // the render texture's context is current on this thread
    }

    sf::RenderTexture target_;
    sf::Texture atlas_;
    sf::RenderStates states_;
    sf::VertexArray quads_;
    std::vector<sf::Sprite> sprites_;
    bool ready_ = false;
};

// The thread SFML draws on. A thread has one current context across EGL and X, and SFML keeps its
// own idea of which of its contexts is current: on a thread of its own, nothing needs switching.
// Each call runs to its end before the caller goes on, so the frames still take turns.
class SfmlThread {
public:
    SfmlThread() : thread_([this] { serve(); }) {}
    ~SfmlThread() {
        run(nullptr);
        thread_.join();
    }
    SfmlThread(const SfmlThread&) = delete;
    SfmlThread& operator=(const SfmlThread&) = delete;

    // Runs `job` on the thread and waits for it; an empty job ends the thread.
    void run(std::function<void()> job) {
        std::unique_lock<std::mutex> lock(mutex_);
        job_ = std::move(job);
        pending_ = true;
        wake_.notify_all();
        wake_.wait(lock, [this] { return !pending_; });
    }

private:
    void serve() {
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return pending_; });
            const bool last = !job_;
            if (job_)
                job_();
            pending_ = false;
            wake_.notify_all();
            if (last)
                return;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> job_;
    bool pending_ = false;
    std::thread thread_;
};

// SFML is measured only with an X server of the bench's own (see main).
bool g_sfml = false;

struct Timed {
    std::vector<double> wall;
    std::vector<double> cpu;
};

template <typename Frame>
void timeFrame(Timed& into, Frame&& frame) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    frame();
    into.wall.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    into.cpu.push_back(threadCpuMs() - cpuStart);
}

// The ratios printed at the end, sprites per ms of the engine over a peer's, at 2 000 sprites:
// [peer][0] every sprite moving, [peer][1] one in ten.
enum Peer { kSdlRenderer, kSfmlKept, kSfmlSprites, kPeers };
double g_ratios[kPeers][2] = {};

eng::SDLGLView* g_view = nullptr;

// The renderers draw the same crowd, one frame each in turn, so that a neighbour's load falls on
// all alike. Arguments: sprites, and one in how many moves each frame.
void BM_SpritesEngineVsPeers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int moving = static_cast<int>(state.range(1));
    std::vector<Mover> movers = makeMovers(count);
    SdlSide sdl;
    if (!sdl.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::unique_ptr<SfmlThread> sfmlThread;
    std::unique_ptr<SfmlSide> sfml;
    if (g_sfml) {
        sfmlThread = std::make_unique<SfmlThread>();
        sfmlThread->run([&] { sfml = std::make_unique<SfmlSide>(movers); });
        if (!sfml->ready()) {
            sfmlThread->run([&] { sfml.reset(); });
            state.SkipWithError("SFML's render texture could not be made");
            return;
        }
    }
    EngineSide engine(g_view, movers);
    Timed times[1 + kPeers];
    for (auto _ : state) {
        step(movers, moving);
        engine.activate();
        timeFrame(times[0], [&] { engine.frame(movers, moving); });
        sdl.activate();
        timeFrame(times[1 + kSdlRenderer], [&] { sdl.frame(movers); });
        if (sfml) {
            // Timed on SFML's thread, so its clocks count that thread's time.
            sfmlThread->run([&] {
                timeFrame(times[1 + kSfmlKept], [&] { sfml->frameKept(movers, moving); });
                timeFrame(times[1 + kSfmlSprites], [&] { sfml->frameSprites(movers, moving); });
            });
        }
    }
    if (sfml)
        sfmlThread->run([&] { sfml.reset(); });
    const double engineMs = medianMs(times[0].wall);
    state.counters["engine_frame_ms"] = engineMs;
    state.counters["engine_cpu_ms"] = medianMs(times[0].cpu);
    state.counters["engine_ns_per_sprite"] = engineMs * 1.0e6 / count;
    state.counters["draw_calls"] = static_cast<double>(engine.drawCalls());
    const char* names[kPeers] = {"sdl", "sfml_kept", "sfml_sprites"};
    for (int peer = 0; peer < kPeers; ++peer) {
        Timed& theirs = times[1 + peer];
        if (theirs.wall.empty())
            continue;
        const double peerMs = medianMs(theirs.wall);
        state.counters[std::string(names[peer]) + "_frame_ms"] = peerMs;
        state.counters[std::string(names[peer]) + "_cpu_ms"] = medianMs(theirs.cpu);
        state.counters[std::string("ratio_") + names[peer]] = peerMs / engineMs;
        // The one-moving case stays in its counters: the mostly still line is one in ten.
        if (count == kRatioSprites && (moving == 1 || moving == 10))
            g_ratios[peer][moving == 1 ? 0 : 1] = peerMs / engineMs;
    }
}

BENCHMARK(BM_SpritesEngineVsPeers)
    ->ArgNames({"sprites", "one_in_moves"})
    ->Args({500, 1})
    ->Args({kRatioSprites, 1})
    ->Args({kRatioSprites, 10})
    ->Args({kRatioSprites, 2000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

bool noopGpu() {
    const char* noop = std::getenv("GALLIUM_NOOP");
    return noop && std::strcmp(noop, "true") == 0;
}

void printRatio(const char* name, double ratio) {
    if (ratio > 0) {
        std::printf("%s: %.2f\n", name, ratio);
    } else {
        std::printf("%s: n/a (the %d-sprite run was filtered out or failed)\n", name, kRatioSprites);
    }
}

// The X server SFML's contexts are opened through: an Xvfb of this program's own, started here
// and named in `kDisplayVariable` for the no-op run, which uses the same one. Its pid, or 0 when
// there is none to stop (inherited, or none started).
constexpr const char* kDisplayVariable = "BENCH_RENDER_SPRITES_DISPLAY";
pid_t g_xServer = 0;

// Whether an X server answers on display `number`: through the abstract socket, which X clients try
// first and which other users of the machine share even when their /tmp (and its lock files) is not
// this one.
bool displayTaken(int number) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    std::memcpy(address.sun_path + 1, path.data(), path.size());  // sun_path[0] stays 0: abstract
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    const bool taken = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(fd);
    return taken;
}

bool startXServer() {
    if (const char* inherited = std::getenv(kDisplayVariable)) {
        setenv("DISPLAY", inherited, 1);
        return true;
    }
    int number = 100 + static_cast<int>(getpid() % 400);  // away from where others start looking
    while (displayTaken(number)) ++number;
    const std::string display = ":" + std::to_string(number);
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // it goes with the bench, however that ends
        if (FILE* quiet = std::fopen("/dev/null", "w"))
            dup2(fileno(quiet), STDERR_FILENO);
        const std::string fd = std::to_string(pipeFds[1]);
        // -noreset: the server would otherwise restart (refusing connections meanwhile) each time its
        // last client leaves, as between the two runs.
        execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return false;
    }
    // Xvfb writes the display number once it accepts connections; nothing when it fails.
    std::string written;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') written += c;
    close(pipeFds[0]);
    if (written.empty()) {
        waitpid(pid, nullptr, 0);
        return false;
    }
    g_xServer = pid;
    setenv("DISPLAY", display.c_str(), 1);
    setenv(kDisplayVariable, display.c_str(), 1);
    return true;
}

void stopXServer() {
    if (g_xServer == 0)
        return;
    kill(g_xServer, SIGTERM);
    waitpid(g_xServer, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    g_sfml = startXServer();
    if (!g_sfml)
        std::printf("SFML peer skipped: no Xvfb could be started for its GL contexts\n");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::setLogLevel(eng::LogLevel::Warning);
    g_view = eng::SDLGLView::create("render_sprites", eng::Size(kWidth, kHeight));
    if (!g_view)
        return 1;
    g_view->retain();
    eng::Director* director = eng::Director::getInstance();
    director->setOpenGLView(g_view);
    director->setRenderBackend(g_view->getRenderBackend());
    static_cast<eng::GLRenderBackend*>(g_view->getRenderBackend())->setClearColor(eng::Color4F(0, 0, 0, 1));

    const std::vector<std::string> args(argv + 1, argv + argc);  // before the library takes its flags out
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    eng::Director::reset();
    eng::AutoreleasePool::current().drain();
    eng::safeRelease(g_view);
    // With Mesa's no-op driver the draws are discarded, as a fast GPU would hide them: what is
    // left is each renderer's own work on the game thread.
    const bool noop = noopGpu();
    const char* suffix = noop ? "_noop_gpu" : "";
    const char* peers[kPeers] = {"sdl_renderer", "sfml_kept_vertexarray", "sfml_sprites"};
    for (int peer = 0; peer < (g_sfml ? kPeers : 1); ++peer) {
        const std::string name = std::string("sprites_per_ms_ratio_vs_") + peers[peer];
        printRatio((name + suffix).c_str(), g_ratios[peer][0]);
        printRatio((name + "_mostly_still" + suffix).c_str(), g_ratios[peer][1]);
    }
    std::fflush(stdout);
    int status = 0;
    if (!noop) {
        // The same run once more on the no-op driver, which must be chosen before GL is loaded.
        std::string command =
            "GALLIUM_NOOP=true '" + std::filesystem::read_symlink("/proc/self/exe").string() + "'";
        for (const std::string& arg : args) command += " '" + arg + "'";
        status = std::system(command.c_str()) == 0 ? 0 : 1;
    }
    stopXServer();
    return status;
}
