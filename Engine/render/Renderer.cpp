#include "render/Renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/Log.h"
#include "render/GLProgram.h"
#include "render/GLProgramState.h"
#include "render/GLSupport.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

Renderer* g_active = nullptr;

// A command never spans more vertices than 16-bit indices can address.
constexpr std::size_t kMaxBatchVertices = 65535;

// Two triangles a quad, corners in the order bottom-left, bottom-right, top-left, top-right.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
// Quads in the shared index buffer: as many as a command can hold.
constexpr std::size_t kMaxBatchQuads = kMaxBatchVertices / 4;

// The index of a command's i-th corner when it holds quads only.
uint16_t quadIndex(std::size_t i) {
    return static_cast<uint16_t>((i / 6) * 4 + kQuadIndices[i % 6]);
}

// Whether some vertex colour is not opaque white: the bytes of all colours and-ed together are all
// ones only when every colour is.
bool anyTinted(const RenderVertex* vertices, std::size_t count) {
    uint32_t all = 0xffffffffu;
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t bytes;
        std::memcpy(&bytes, &vertices[i].color, sizeof bytes);
        all &= bytes;
    }
    return all != 0xffffffffu;
}

struct Point {
    float x;
    float y;
};

// The part of a convex polygon on the inner side of one viewport edge (Sutherland-Hodgman).
// `axis` 0 clips x, 1 clips y; `keepAbove` keeps the side above `limit`.
std::size_t clipEdge(const Point* in, std::size_t count, Point* out, int axis, float limit, bool keepAbove) {
    auto inside = [&](const Point& p) {
        return keepAbove ? (axis ? p.y : p.x) >= limit : (axis ? p.y : p.x) <= limit;
    };
    std::size_t n = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Point& a = in[i];
        const Point& b = in[(i + 1) % count];
        const bool aIn = inside(a);
        if (aIn)
            out[n++] = a;
        if (aIn != inside(b)) {
            const float da = (axis ? a.y : a.x) - limit;
            const float db = (axis ? b.y : b.x) - limit;
            const float t = da / (da - db);
            out[n++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return n;
}

// Pixels of a triangle (in viewport pixels) inside a viewport of width x height.
double clippedArea(const Point triangle[3], float width, float height) {
    Point a[9];
    Point b[9];
    std::size_t n = clipEdge(triangle, 3, a, 0, 0.0f, true);
    n = clipEdge(a, n, b, 0, width, false);
    n = clipEdge(b, n, a, 1, 0.0f, true);
    n = clipEdge(a, n, b, 1, height, false);
    double twice = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = b[i];
        const Point& q = b[(i + 1) % n];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return twice < 0 ? -twice / 2 : twice / 2;
}

}  // namespace

struct Renderer::Command {
    enum class Kind { Draw, Clear, Custom };
    Kind kind = Kind::Draw;
    uint32_t texture = 0;
    GLProgramState* state = nullptr;
    BlendFunc blend;
    std::size_t vertexStart = 0;
    std::size_t vertexCount = 0;
    std::size_t indexStart = 0;
    std::size_t indexCount = 0;
    Color4F clearColor;
    std::size_t custom = 0;
    bool tinted = false;  // some vertex colour is not opaque white
    // Only quads so far: its indices are not stored, the shared quad index buffer draws it.
    bool quads = false;
    // The program state the command's first quad asked for, before nullptr became the default one,
    // and whether it had a texture: a quad asking the same joins without resolving its state.
    const GLProgramState* requested = nullptr;
    bool textured = false;
    // The texture the name belongs to, for a replay to prepare it again (its drawers hold it).
    Texture2D* source = nullptr;

    // Whether geometry joins this command as it joins `other`: the same batch, started at the same place.
    bool joinsLike(const Command& other) const {
        return kind == other.kind && texture == other.texture && state == other.state &&
               blend == other.blend && requested == other.requested && textured == other.textured &&
               vertexStart == other.vertexStart && indexStart == other.indexStart;
    }
};

// The vertices (or indices) of a command list. It only grows (lists are reused from frame to
// frame), and appending hands out room for a whole shape with one size check, where a vector checks
// its capacity for every element pushed. A kept list's elements stay in place when it is cleared:
// the next frame writes over them from the start, and may take a stretch of them up as they are.
template <typename T>
class Renderer::Array {
public:
    T* append(std::size_t count) {
        if (size_ + count > capacity_)
            grow(size_ + count);
        T* at = data_.get() + size_;
        writtenFrom_ = std::min(writtenFrom_, size_);
        size_ += count;
        writtenTo_ = std::max(writtenTo_, size_);
        return at;
    }
    void push_back(T value) { *append(1) = value; }
    // Room for `count` elements at `at`, over elements of the last frame still in place beyond size().
    T* rewrite(std::size_t at, std::size_t count) {
        writtenFrom_ = std::min(writtenFrom_, at);
        writtenTo_ = std::max(writtenTo_, at + count);
        return data_.get() + at;
    }
    // The elements of the last frame still in place: up to here.
    std::size_t keptSize() const { return std::max(size_, kept_); }
    const T* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    void clear(bool keep) {
        kept_ = keep ? size_ : 0;
        size_ = 0;
    }
    // Takes the kept elements up to `size` as written again.
    void takeUp(std::size_t size) { size_ = size; }

    // Whether more than a quarter of the elements were written since the last upload.
    bool mostlyWritten() const { return written() * 4 > size_; }

    // Puts the elements into the bound GL buffer `target`. `inPlace`: the buffer holds this array as
    // it was last uploaded, so only what was written since goes, when that is a small part.
    void upload(GLenum target, bool inPlace) {
        const std::size_t written = this->written();
        if (inPlace && size_ == uploaded_ && !mostlyWritten()) {
            if (written > 0) {
                glBufferSubData(target, static_cast<GLintptr>(writtenFrom_ * sizeof(T)),
                                static_cast<GLsizeiptr>(written * sizeof(T)), data_.get() + writtenFrom_);
            }
        } else if (size_ > 0) {
            glBufferData(target, static_cast<GLsizeiptr>(size_ * sizeof(T)), data_.get(), GL_STREAM_DRAW);
        }
        uploaded_ = size_;
        forgetWritten();
    }
    // Drawn from client memory instead of being uploaded: the buffer no longer holds the array.
    void streamed() {
        uploaded_ = SIZE_MAX;
        forgetWritten();
    }

private:
    void grow(std::size_t needed);
    std::size_t written() const { return writtenTo_ > writtenFrom_ ? writtenTo_ - writtenFrom_ : 0; }
    void forgetWritten() {
        writtenFrom_ = SIZE_MAX;
        writtenTo_ = 0;
    }

    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
    // Written since the last upload: [writtenFrom_, writtenTo_); and the size then (SIZE_MAX: the
    // buffer does not hold the array).
    std::size_t writtenFrom_ = SIZE_MAX;
    std::size_t writtenTo_ = 0;
    std::size_t uploaded_ = 0;
    std::size_t kept_ = 0;  // elements of the last frame still in place beyond size_
    std::size_t capacity_ = 0;
};

template <typename T>
void Renderer::Array<T>::grow(std::size_t needed) {
    const std::size_t capacity = std::max({needed, capacity_ * 2, std::size_t{1024}});
    auto data = std::make_unique<T[]>(capacity);
    std::copy(data_.get(), data_.get() + std::max(size_, kept_), data.get());
    data_ = std::move(data);
    capacity_ = capacity;
}

struct Renderer::CommandList {
    RenderTarget target;
    Array<RenderVertex> vertices;
    Array<uint16_t> indices;  // relative to their command's vertexStart
    std::vector<Command> commands;
    std::vector<GLProgramState*> held;  // retained until the list is drawn
    std::vector<std::function<void()>> customs;
    // The kept list only: the commands of the frame before, which drew what is still in place, and
    // the program states they hold.
    std::vector<Command> previous;
    std::vector<GLProgramState*> previousHeld;

    void releaseHeld(std::vector<GLProgramState*>& states) {
        for (GLProgramState* state : states) state->release();
        states.clear();
    }
    // Holds the state of a command added to the list.
    void hold(GLProgramState* state) {
        if (held.empty() || held.back() != state) {
            state->retain();
            held.push_back(state);
        }
    }
};

Renderer::Renderer() {
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &keptVertexBuffer_);
    glGenBuffers(1, &keptIndexBuffer_);
    // Most of what is drawn is quads: their indices are always the same and live on the GPU.
    std::vector<uint16_t> quadIndices(kMaxBatchQuads * 6);
    for (std::size_t i = 0; i < quadIndices.size(); ++i) quadIndices[i] = quadIndex(i);
    glGenBuffers(1, &quadIndexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint16_t)),
                 quadIndices.data(), GL_STATIC_DRAW);
}

Renderer::~Renderer() {
    while (!active_.empty()) popTarget();
    for (CommandList* list : lists_) delete list;
    if (kept_) {
        kept_->releaseHeld(kept_->previousHeld);
        delete kept_;
    }
    if (building() == this)
        setBuilding(nullptr);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &keptVertexBuffer_);
    glDeleteBuffers(1, &keptIndexBuffer_);
    glDeleteBuffers(1, &quadIndexBuffer_);
    if (g_active == this)
        g_active = nullptr;
}

Renderer* Renderer::active() {
    return g_active;
}
void Renderer::setActive(Renderer* renderer) {
    g_active = renderer;
}

Renderer::CommandList* Renderer::current() {
    if (active_.empty()) {
        // Drawing outside a frame or a render texture's begin()/end() has nowhere to go.
        if (!warnedNoTarget_) {
            logError("Renderer: geometry added with no target (outside a frame or begin()/end()); dropped");
            warnedNoTarget_ = true;
        }
        return nullptr;
    }
    return active_.back();
}

const Mat4& Renderer::getProjection() const {
    return active_.empty() ? Mat4::IDENTITY : active_.back()->target.projection;
}

bool Renderer::canMerge(const Command& last, uint32_t texture, const GLProgramState* state,
                        const BlendFunc& blend, std::size_t vertexCount) {
    return last.kind == Command::Kind::Draw && last.texture == texture && last.state == state &&
           last.blend == blend && last.vertexCount + vertexCount <= kMaxBatchVertices;
}

void Renderer::addQuad(const RenderVertex quad[4], Texture2D* texture, GLProgramState* state,
                       const BlendFunc& blend) {
    // Most quads join a batch of quads that asked for the same texture, program state and blend:
    // that case only checks the batch and copies the four corners.
    CommandList* list = top_;
    if (list && !list->commands.empty() && (!texture || texture->prepareForDrawing())) {
        Command& last = list->commands.back();
        if (last.quads && last.requested == state && last.textured == (texture != nullptr) &&
            last.texture == (texture ? texture->getName() : 0) && last.blend == blend &&
            last.vertexCount + 4 <= kMaxBatchVertices) {
            // Four plain copies: a memcpy of the whole quad compiles to a string move here, slow
            // to start for 80 bytes.
            RenderVertex* corners = list->vertices.append(4);
            corners[0] = quad[0];
            corners[1] = quad[1];
            corners[2] = quad[2];
            corners[3] = quad[3];
            last.tinted = last.tinted || anyTinted(quad, 4);
            last.vertexCount += 4;
            last.indexCount += 6;
            ++stats_.commands;
            return;
        }
    }
    addGeometry(quad, 4, kQuadIndices, 6, texture, state, blend, true);
}

bool Renderer::rewriteQuad(const DrawMark& from, const DrawMark& to, const RenderVertex quad[4],
                           Texture2D* texture, GLProgramState* state, const BlendFunc& blend) {
    // One quad that joined a batch of quads begun before it, not yet taken up in this frame.
    CommandList* list = top_;
    if (!list || list != kept_ || from.commands == 0 || to.commands != from.commands || !from.quads ||
        !to.quads || to.vertices != from.vertices + 4 || to.indices != from.indices ||
        from.vertices < list->vertices.size() || to.vertices > list->vertices.keptSize() ||
        from.commands > list->previous.size()) {
        return false;
    }
    const Command& batch = list->previous[from.commands - 1];
    const RenderVertex* old = list->vertices.data() + from.vertices;
    // The tint decides the batch's program: the replay takes up the batch's as it was.
    if (batch.kind != Command::Kind::Draw || batch.source != texture || batch.requested != state ||
        batch.textured != (texture != nullptr) || !(batch.blend == blend) ||
        anyTinted(quad, 4) != anyTinted(old, 4) || (texture && !texture->prepareForDrawing())) {
        return false;
    }
    RenderVertex* corners = list->vertices.rewrite(from.vertices, 4);
    corners[0] = quad[0];
    corners[1] = quad[1];
    corners[2] = quad[2];
    corners[3] = quad[3];
    ++stats_.commands;
    stats_.rewrittenVertices += 4;
    return true;
}

void Renderer::addTriangles(const RenderVertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                            std::size_t indexCount, Texture2D* texture, GLProgramState* state,
                            const BlendFunc& blend) {
    addGeometry(vertices, vertexCount, indices, indexCount, texture, state, blend, false);
}

void Renderer::addGeometry(const RenderVertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                           std::size_t indexCount, Texture2D* texture, GLProgramState* state,
                           const BlendFunc& blend, bool quad) {
    if (vertexCount == 0 || indexCount == 0)
        return;
    if (texture && !texture->prepareForDrawing())
        return;
    if (vertexCount > kMaxBatchVertices) {
        logError("Renderer: %zu vertices in one command is more than %zu; skipped", vertexCount,
                 kMaxBatchVertices);
        return;
    }
    const GLProgramState* requested = state;
    if (!state)
        state = GLProgramState::getDefault(texture ? GLProgram::Builtin::Sprite : GLProgram::Builtin::Color);
    CommandList* target = current();
    if (!target)
        return;
    CommandList& list = *target;
    const uint32_t textureName = texture ? texture->getName() : 0;
    ++stats_.commands;

    Command* last = list.commands.empty() ? nullptr : &list.commands.back();
    const bool merge = last && canMerge(*last, textureName, state, blend, vertexCount);
    if (!merge) {
        Command command;
        command.texture = textureName;
        command.state = state;
        command.blend = blend;
        command.vertexStart = list.vertices.size();
        command.indexStart = list.indices.size();
        command.quads = quad;
        command.requested = requested;
        command.textured = texture != nullptr;
        command.source = texture;
        list.commands.push_back(command);
        last = &list.commands.back();
        list.hold(state);
    } else if (last->quads && !quad) {
        // Other triangles join a batch of quads: from now on its indices are stored. It is the last
        // command, so they start where its first index would have been.
        for (std::size_t i = 0; i < last->indexCount; ++i) list.indices.push_back(quadIndex(i));
        last->quads = false;
    }
    const auto base = static_cast<uint16_t>(last->vertexCount);
    std::copy(vertices, vertices + vertexCount, list.vertices.append(vertexCount));
    if (!last->quads) {
        for (std::size_t i = 0; i < indexCount; ++i) {
            list.indices.push_back(static_cast<uint16_t>(base + indices[i]));
        }
    }
    if (!last->tinted)
        last->tinted = anyTinted(vertices, vertexCount);
    last->vertexCount += vertexCount;
    last->indexCount += indexCount;
}

void Renderer::addClear(const Color4F& color) {
    Command command;
    command.kind = Command::Kind::Clear;
    command.clearColor = color;
    if (CommandList* list = current())
        list->commands.push_back(command);
}

void Renderer::addCustom(std::function<void()> callback) {
    CommandList* list = current();
    if (!list)
        return;
    Command command;
    command.kind = Command::Kind::Custom;
    command.custom = list->customs.size();
    list->customs.push_back(std::move(callback));
    list->commands.push_back(command);
}

void Renderer::pushTarget(const RenderTarget& target, bool keep) {
    CommandList* list = nullptr;
    if (keep && std::find(active_.begin(), active_.end(), kept_) == active_.end()) {
        if (!kept_)
            kept_ = new CommandList();
        list = kept_;
        beginKeptFrame();
    } else {
        const std::size_t depth = active_.size();
        if (depth == lists_.size())
            lists_.push_back(new CommandList());
        list = lists_[depth];
    }
    list->target = target;
    active_.push_back(list);
    updateBuilding();
}

void Renderer::popTarget() {
    if (active_.empty()) {
        logError("Renderer: popTarget() without a pushed target");
        return;
    }
    CommandList& list = *active_.back();
    {
        detail::DriverAllocationScope driverCaches;
        flush(list);
    }
    active_.pop_back();
    const bool keep = &list == kept_;
    list.vertices.clear(keep);
    list.indices.clear(keep);
    list.customs.clear();
    if (keep) {
        // What was drawn stays for the next frame, with the commands that drew it.
        list.previous.swap(list.commands);
        list.releaseHeld(list.previousHeld);
        list.previousHeld.swap(list.held);
    } else {
        list.releaseHeld(list.held);
    }
    list.commands.clear();
    updateBuilding();
}

void Renderer::updateBuilding() {
    top_ = active_.empty() ? nullptr : active_.back();
    if (top_ && top_ == kept_) {
        setBuilding(this);
    } else if (building() == this) {
        setBuilding(nullptr);
    }
}

DrawMark Renderer::mark() const {
    // Asked while the kept list is being built only: it is the one on top.
    const CommandList& list = *kept_;
    DrawMark mark;
    mark.commands = static_cast<uint32_t>(list.commands.size());
    mark.vertices = static_cast<uint32_t>(list.vertices.size());
    mark.indices = static_cast<uint32_t>(list.indices.size());
    if (!list.commands.empty()) {
        mark.quads = list.commands.back().quads;
        mark.tinted = list.commands.back().tinted;
    }
    return mark;
}

bool Renderer::replay(const DrawMark& from, const DrawMark& to) {
    CommandList& list = *kept_;
    if (list.commands.size() != from.commands || list.vertices.size() != from.vertices ||
        list.indices.size() != from.indices || to.commands > list.previous.size()) {
        return false;
    }
    if (from.commands > 0) {
        const Command& last = list.commands.back();
        if (!last.joinsLike(list.previous[from.commands - 1]) || last.quads != from.quads ||
            last.tinted != from.tinted) {
            return false;
        }
    }
    // The batches the stretch began: their textures are drawn again (which notes the frame, and
    // brings back one whose storage was released).
    for (std::size_t i = from.commands; i < to.commands; ++i) {
        const Command& command = list.previous[i];
        if (command.kind != Command::Kind::Draw || (command.source && !command.source->prepareForDrawing())) {
            return false;
        }
    }
    if (from.commands > 0 && to.commands > from.commands) {
        // The batch it joined ended inside the stretch: as it was at the end of the previous frame.
        Command& joined = list.commands.back();
        const Command& then = list.previous[from.commands - 1];
        joined.vertexCount = then.vertexCount;
        joined.indexCount = then.indexCount;
        joined.quads = then.quads;
        joined.tinted = then.tinted;
    }
    for (std::size_t i = from.commands; i < to.commands; ++i) {
        list.commands.push_back(list.previous[i]);
        Command& command = list.commands.back();
        if (command.source)
            command.texture = command.source->getName();
        list.hold(command.state);
    }
    if (to.commands > 0) {
        // The batch open at the stretch's end: as far as the stretch filled it.
        Command& open = list.commands.back();
        open.vertexCount = to.vertices - open.vertexStart;
        open.quads = to.quads;
        open.tinted = to.tinted;
        open.indexCount = open.quads ? open.vertexCount / 4 * 6 : to.indices - open.indexStart;
    }
    stats_.replayedVertices += to.vertices - from.vertices;
    list.vertices.takeUp(to.vertices);
    list.indices.takeUp(to.indices);
    return true;
}

// WebGL draws from buffers only: a vertex attribute pointing into client memory is an error there.
#ifdef __EMSCRIPTEN__
constexpr bool kClientVertexArrays = false;
#else
constexpr bool kClientVertexArrays = true;
#endif

void Renderer::flush(CommandList& list) {
    const RenderTarget& t = list.target;
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(t.viewportX, t.viewportY, t.viewportWidth, t.viewportHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    if (list.commands.empty())
        return;

    // The kept list has buffers of its own, which keep what it drew from one frame to the next. When
    // most of its vertices were written again they all go to the GPU, and when it holds quads only
    // they are drawn from the list itself: the driver streams them as it streams any client array,
    // where remaking the kept buffer's storage for them would cost its allocation and the release of
    // the one before. The buffer takes them again in the next frame that rewrites little. (With
    // client vertices the driver reads a draw's indices to find the vertices it uses: the quads'
    // shared indices never change, other triangles' are uploaded each frame and would be read back.)
    const bool kept = &list == kept_;
    const bool streamed =
        kClientVertexArrays && kept && list.vertices.mostlyWritten() && list.indices.empty();
    const uint32_t vertexBuffer = streamed ? 0 : kept ? keptVertexBuffer_ : vertexBuffer_;
    const uint32_t indexBuffer = kept ? keptIndexBuffer_ : indexBuffer_;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    if (streamed) {
        list.vertices.streamed();
    } else {
        list.vertices.upload(GL_ARRAY_BUFFER, kept);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    list.indices.upload(GL_ELEMENT_ARRAY_BUFFER, kept);
    uint32_t boundIndices = indexBuffer;
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);

    // A plain-sprite batch with nothing tinted is drawn without the vertex colour: texture x 1 is the
    // texture, and a software rasteriser saves the colour's setup and interpolation for every
    // vertex, triangle and pixel.
    const GLProgramState* sprite = GLProgramState::getDefault(GLProgram::Builtin::Sprite);
    const GLProgramState* applied = nullptr;
    bool appliedDraws = false;
    for (const Command& c : list.commands) {
        switch (c.kind) {
            case Command::Kind::Clear:
                glClearColor(c.clearColor.r, c.clearColor.g, c.clearColor.b, c.clearColor.a);
                glClear(GL_COLOR_BUFFER_BIT);
                continue;
            case Command::Kind::Custom:
                list.customs[c.custom]();
                detail::resetStateCache();
                glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
                glViewport(t.viewportX, t.viewportY, t.viewportWidth, t.viewportHeight);
                glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
                boundIndices = indexBuffer;
                applied = nullptr;
                continue;
            case Command::Kind::Draw:
                break;
        }
        const GLProgramState* state = c.state;
        if (state == sprite && !c.tinted)
            state = GLProgramState::getDefault(GLProgram::Builtin::Texture);
        if (state != applied) {
            appliedDraws = state->apply(t.projection);
            applied = state;
        }
        // A program that did not compile draws nothing, rather than with the program before it.
        if (!appliedDraws)
            continue;
        detail::bindTexture(0, c.texture);
        detail::setBlend(static_cast<GLenum>(c.blend.src), static_cast<GLenum>(c.blend.dst));
        const auto* base = streamed ? reinterpret_cast<const char*>(list.vertices.data() + c.vertexStart)
                                    : reinterpret_cast<const char*>(c.vertexStart * sizeof(RenderVertex));
        constexpr GLsizei stride = sizeof(RenderVertex);
        glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(RenderVertex, x));
        glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              base + offsetof(RenderVertex, color));
        glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(RenderVertex, u));
        const uint32_t indices = c.quads ? quadIndexBuffer_ : indexBuffer;
        if (indices != boundIndices) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
            boundIndices = indices;
        }
        const std::size_t firstIndex = c.quads ? 0 : c.indexStart;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(firstIndex * sizeof(uint16_t)));
        ++stats_.drawCalls;
        stats_.vertices += c.vertexCount;
        if (countPixels_)
            countPixels(list, c);
    }
}

void Renderer::countPixels(const CommandList& list, const Command& command) {
    const RenderTarget& t = list.target;
    const float width = static_cast<float>(t.viewportWidth);
    const float height = static_cast<float>(t.viewportHeight);
    const float* m = t.projection.m;
    double pixels = 0;
    for (std::size_t i = 0; i + 2 < command.indexCount; i += 3) {
        Point triangle[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t corner = i + k;
            const uint16_t index =
                command.quads ? quadIndex(corner) : list.indices[command.indexStart + corner];
            const RenderVertex& v = list.vertices[command.vertexStart + index];
            // World units through the projection to normalised coordinates, then to viewport pixels.
            const float nx = m[0] * v.x + m[4] * v.y + m[12];
            const float ny = m[1] * v.x + m[5] * v.y + m[13];
            triangle[k] = {(nx + 1.0f) * 0.5f * width, (ny + 1.0f) * 0.5f * height};
        }
        pixels += clippedArea(triangle, width, height);
    }
    if (t.framebuffer != 0) {
        stats_.offscreenPixels += pixels;
    } else if (command.blend == BlendFunc::DISABLE) {
        stats_.screenPixelsOpaque += pixels;
    } else {
        stats_.screenPixelsBlended += pixels;
    }
}

}  // namespace eng
