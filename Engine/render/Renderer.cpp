#include "render/Renderer.h"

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

bool anyTinted(const RenderVertex* vertices, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!(vertices[i].color == Color4B::WHITE)) return true;
    }
    return false;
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
};

struct Renderer::CommandList {
    RenderTarget target;
    std::vector<RenderVertex> vertices;
    std::vector<uint16_t> indices;  // relative to their command's vertexStart
    std::vector<Command> commands;
    std::vector<GLProgramState*> held;  // retained until the list is drawn
    std::vector<std::function<void()>> customs;
};

Renderer::Renderer() {
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
}

Renderer::~Renderer() {
    while (depth_ > 0) popTarget();
    for (CommandList* list : lists_) delete list;
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    if (g_active == this) g_active = nullptr;
}

Renderer* Renderer::active() { return g_active; }
void Renderer::setActive(Renderer* renderer) { g_active = renderer; }

Renderer::CommandList* Renderer::current() {
    if (depth_ == 0) {
        // Drawing outside a frame or a render texture's begin()/end() has nowhere to go.
        if (!warnedNoTarget_) {
            logError("Renderer: geometry added with no target (outside a frame or begin()/end()); dropped");
            warnedNoTarget_ = true;
        }
        return nullptr;
    }
    return lists_[depth_ - 1];
}

const Mat4& Renderer::getProjection() const {
    return depth_ == 0 ? Mat4::IDENTITY : lists_[depth_ - 1]->target.projection;
}

void Renderer::addQuad(const RenderVertex quad[4], Texture2D* texture, GLProgramState* state,
                       const BlendFunc& blend) {
    static const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    addTriangles(quad, 4, kQuadIndices, 6, texture, state, blend);
}

void Renderer::addTriangles(const RenderVertex* vertices, std::size_t vertexCount, const uint16_t* indices,
                            std::size_t indexCount, Texture2D* texture, GLProgramState* state,
                            const BlendFunc& blend) {
    if (vertexCount == 0 || indexCount == 0) return;
    if (texture && !texture->prepareForDrawing()) return;
    if (vertexCount > kMaxBatchVertices) {
        logError("Renderer: %zu vertices in one command is more than %zu; skipped", vertexCount,
                 kMaxBatchVertices);
        return;
    }
    if (!state) state = GLProgramState::getDefault(texture ? GLProgram::Builtin::Sprite : GLProgram::Builtin::Color);
    CommandList* target = current();
    if (!target) return;
    CommandList& list = *target;
    const uint32_t textureName = texture ? texture->getName() : 0;
    ++stats_.commands;

    Command* last = list.commands.empty() ? nullptr : &list.commands.back();
    const bool merge = last && last->kind == Command::Kind::Draw && last->texture == textureName &&
                       last->state == state && last->blend == blend &&
                       last->vertexCount + vertexCount <= kMaxBatchVertices;
    if (!merge) {
        Command command;
        command.texture = textureName;
        command.state = state;
        command.blend = blend;
        command.vertexStart = list.vertices.size();
        command.indexStart = list.indices.size();
        list.commands.push_back(command);
        last = &list.commands.back();
        if (list.held.empty() || list.held.back() != state) {
            state->retain();
            list.held.push_back(state);
        }
    }
    const auto base = static_cast<uint16_t>(last->vertexCount);
    list.vertices.insert(list.vertices.end(), vertices, vertices + vertexCount);
    const std::size_t firstIndex = list.indices.size();
    list.indices.resize(firstIndex + indexCount);
    uint16_t* out = list.indices.data() + firstIndex;
    for (std::size_t i = 0; i < indexCount; ++i) {
        out[i] = static_cast<uint16_t>(base + indices[i]);
    }
    if (!last->tinted) last->tinted = anyTinted(vertices, vertexCount);
    last->vertexCount += vertexCount;
    last->indexCount += indexCount;
}

void Renderer::addClear(const Color4F& color) {
    Command command;
    command.kind = Command::Kind::Clear;
    command.clearColor = color;
    if (CommandList* list = current()) list->commands.push_back(command);
}

void Renderer::addCustom(std::function<void()> callback) {
    CommandList* list = current();
    if (!list) return;
    Command command;
    command.kind = Command::Kind::Custom;
    command.custom = list->customs.size();
    list->customs.push_back(std::move(callback));
    list->commands.push_back(command);
}

void Renderer::pushTarget(const RenderTarget& target) {
    if (depth_ == lists_.size()) lists_.push_back(new CommandList());
    lists_[depth_]->target = target;
    ++depth_;
}

void Renderer::popTarget() {
    if (depth_ == 0) {
        logError("Renderer: popTarget() without a pushed target");
        return;
    }
    CommandList& list = *lists_[depth_ - 1];
    {
        detail::DriverAllocationScope driverCaches;
        flush(list);
    }
    --depth_;
    list.vertices.clear();
    list.indices.clear();
    list.commands.clear();
    list.customs.clear();
    for (GLProgramState* state : list.held) state->release();
    list.held.clear();
}

void Renderer::flush(CommandList& list) {
    const RenderTarget& t = list.target;
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(t.viewportX, t.viewportY, t.viewportWidth, t.viewportHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    if (list.commands.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(RenderVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint16_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);

    // A plain-sprite batch with nothing tinted is drawn without the vertex colour: texture x 1 is the
    // texture, and a software rasteriser saves the colour's setup and interpolation for every
    // vertex, triangle and pixel.
    const GLProgramState* sprite = GLProgramState::getDefault(GLProgram::Builtin::Sprite);
    const GLProgramState* applied = nullptr;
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
                glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
                applied = nullptr;
                continue;
            case Command::Kind::Draw:
                break;
        }
        const GLProgramState* state = c.state;
        if (state == sprite && !c.tinted) state = GLProgramState::getDefault(GLProgram::Builtin::Texture);
        if (state != applied) {
            state->apply(t.projection);
            applied = state;
        }
        detail::bindTexture(0, c.texture);
        detail::setBlend(static_cast<GLenum>(c.blend.src), static_cast<GLenum>(c.blend.dst));
        const auto* base = reinterpret_cast<const char*>(c.vertexStart * sizeof(RenderVertex));
        constexpr GLsizei stride = sizeof(RenderVertex);
        glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(RenderVertex, x));
        glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              base + offsetof(RenderVertex, color));
        glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              base + offsetof(RenderVertex, u));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(c.indexStart * sizeof(uint16_t)));
        ++stats_.drawCalls;
        stats_.vertices += c.vertexCount;
    }
}

}  // namespace eng
