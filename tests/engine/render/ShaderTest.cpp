#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "core/Node.h"
#include "render/GLProgram.h"
#include "render/GLProgramState.h"
#include "render/GLSupport.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

using test::near;

class ShaderDraw : public test::GLTest {
protected:
    static Sprite* redSquare() {
        Sprite* s =
            Sprite::createWithTexture(Texture2D::createWithImage(test::solidImage(4, 4, 255, 0, 0, 255)));
        s->setPosition(8, 8);
        s->setScale(4);
        return s;
    }
};

TEST_F(ShaderDraw, SecondSamplerAndUniformsReachTheFragmentShader) {
    GLProgram* program =
        GLProgram::createWithFiles(test::fixture("two_samplers.vsh"), test::fixture("two_samplers.fsh"));
    ASSERT_NE(program, GLProgram::builtin(GLProgram::Builtin::Sprite));
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformTexture("u_texture1",
                             Texture2D::createWithImage(test::solidImage(4, 4, 0, 255, 0, 255)));
    state->setUniformFloat("u_blue", 0.5f);
    Sprite* sprite = redSquare();
    sprite->setGLProgramState(state);
    EXPECT_TRUE(near(test::rgbaAt(renderToImage(sprite, 16, 16), 8, 8), {255, 255, 128, 255}));
    GLProgram::purgeCache();
}

TEST_F(ShaderDraw, AFailedCompileLogsTheCompilerAndDrawsWithTheSpriteProgram) {
    test::LogCapture log;
    GLProgram* program =
        GLProgram::createWithFiles(test::fixture("two_samplers.vsh"), test::fixture("does_not_compile.fsh"));
    EXPECT_EQ(program, GLProgram::builtin(GLProgram::Builtin::Sprite));
    ASSERT_EQ(log.lines.size(), 2u);  // the compiler's message, then the fallback
    EXPECT_NE(log.lines[0].find("undeclared_value"), std::string::npos) << log.lines[0];

    Sprite* sprite = redSquare();
    sprite->setGLProgram(program);
    EXPECT_TRUE(near(test::rgbaAt(renderToImage(sprite, 16, 16), 8, 8), {255, 0, 0, 255}));
}

TEST_F(ShaderDraw, AProgramWithNothingToDrawWithDrawsNothingNotWithTheProgramBefore) {
    // Made while there was no context (as in the none backend): nothing was compiled, as after a
    // failed compile.
    detail::setGLContext(false);
    GLProgram* uncompiled = GLProgram::createWithSources("void main() {}", "void main() {}", "uncompiled");
    // The context is switched back on before any texture is made or anything is drawn.
    detail::setGLContext(true);
    ASSERT_NE(uncompiled, nullptr);
    ASSERT_EQ(uncompiled->getName(), 0u);

    Node* both = Node::create();
    both->addChild(redSquare());
    Sprite* green =
        Sprite::createWithTexture(Texture2D::createWithImage(test::solidImage(4, 4, 0, 255, 0, 255)));
    green->setPosition(8, 8);
    green->setScale(4);
    green->setGLProgramState(GLProgramState::create(uncompiled));
    // Green is added after red at the same place, so drawing it with the program left from the red
    // square would turn the pixel green.
    both->addChild(green);
    EXPECT_TRUE(near(test::rgbaAt(renderToImage(both, 16, 16), 8, 8), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace eng
