/*
 * Checks the geometry and colour types with values that can be worked out by hand: rectangles, 2D
 * affine transforms, 4 x 4 matrices and colour conversions. Results that pass through rounding are
 * compared with a tolerance. The fast affine product is the exception and must equal the full one
 * exactly.
 */
#include <gtest/gtest.h>

#include "core/AffineTransform.h"
#include "core/Color.h"
#include "core/Mat4.h"
#include "core/Rect.h"

namespace eng::test {
namespace {

TEST(Math, RectQueries) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 20)));  // edges count
    EXPECT_TRUE(r.containsPoint(Vec2(40, 60)));
    EXPECT_FALSE(r.containsPoint(Vec2(40.01f, 30)));
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));  // touching corners
    EXPECT_FALSE(r.intersectsRect(Rect(41, 20, 5, 5)));
    // The ranges are x 10 to 40 and y 20 to 60, joined with x 0 to 5 and y 50 to 100. Together
    // they span 0 to 40 and 20 to 100.
    EXPECT_EQ(r.unionWithRect(Rect(0, 50, 5, 50)), Rect(0, 20, 40, 80));
    EXPECT_FLOAT_EQ(r.getMidX(), 25.0f);
    EXPECT_FLOAT_EQ(r.getMaxY(), 60.0f);
}

TEST(Math, AffineConcatAppliesThisFirst) {
    const AffineTransform scale = AffineTransform::IDENTITY.scale(2, 3);
    const AffineTransform move = AffineTransform::IDENTITY.translate(10, 0);
    // Scaling first takes (1, 1) to (2, 3) and then to (12, 3). Moving first, as below, gives (11,
    // 1) and then (22, 3).
    EXPECT_TRUE(scale.concat(move).apply(Vec2(1, 1)).equals(Vec2(12, 3)));
    EXPECT_TRUE(move.concat(scale).apply(Vec2(1, 1)).equals(Vec2(22, 3)));
    const AffineTransform turn = AffineTransform::IDENTITY.rotate(1.5707963f);  // counter-clockwise
    EXPECT_TRUE(turn.apply(Vec2(1, 0)).equals(Vec2(0, 1)));

    const AffineTransform t = scale.concat(turn).concat(move);
    EXPECT_TRUE(t.concat(t.invert()).equals(AffineTransform::IDENTITY));
    EXPECT_TRUE(Mat4(t).toAffine().equals(t));
    // The unit square becomes 2 x 3, the quarter turn puts it at x -3 to 0 and y 0 to 2, and the
    // move shifts x to 7 to 10. The result is the bounding box.
    EXPECT_TRUE(t.apply(Rect(0, 0, 1, 1)).equals(Rect(7, 0, 3, 2)));
}

TEST(Math, Mat4ProductsAndInverse) {
    const Mat4 t = Mat4::translation(5, -3) * Mat4::rotationZ(0.3f) * Mat4::scaling(2, 4);
    const Vec2 p = t.transformPoint(Vec2(1.5f, -2));
    EXPECT_TRUE(t.getInversed().transformPoint(p).equals(Vec2(1.5f, -2)));

    const Mat4 ortho = Mat4::orthographic(0, 640, 0, 960, -1024, 1024);
    EXPECT_TRUE(ortho.transformPoint(Vec2(640, 960)).equals(Vec2(1, 1)));
    EXPECT_TRUE(ortho.transformPoint(Vec2(0, 0)).equals(Vec2(-1, -1)));
    const Mat4 back = ortho * ortho.getInversed();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(back.m[i], Mat4::IDENTITY.m[i], 1e-5f) << i;
    }

    // Zero width cannot be undone. The inverse is then the identity, so callers who need to know
    // must ask isInvertible() first.
    const Mat4 flat = Mat4::scaling(0, 1);
    EXPECT_FALSE(flat.isInvertible());
    EXPECT_EQ(flat.getInversed(), Mat4::IDENTITY);
}

TEST(Math, Mat4AffineProductMatchesTheFullProduct) {
    // Any left side (projections and z terms included) times a node-style 2D transform.
    const Mat4 lefts[] = {
        Mat4::IDENTITY,
        Mat4::orthographic(0, 540, 0, 960, -1024, 1024),
        Mat4::translation(3, -7, 2) * Mat4::rotationZ(-1.1f) * Mat4::scaling(0.5f, -2, 3),
        [] {
            Mat4 m;
            // Gives 16 different values from -1.5 to 2.25, so an element that the fast product
            // skips or mixes up shows.
            for (int i = 0; i < 16; ++i) m.m[i] = 0.25f * static_cast<float>(i) - 1.5f;
            return m;
        }(),
    };
    const AffineTransform rights[] = {
        AffineTransform::IDENTITY,
        AffineTransform::IDENTITY.translate(-40, 12.5f),
        AffineTransform::IDENTITY.scale(2, -0.5f).rotate(0.7f).translate(10, 20),
        AffineTransform::IDENTITY.scale(0, 1),
    };
    for (const Mat4& left : lefts) {
        for (const AffineTransform& right : rights) {
            const Mat4 full = left * Mat4(right);
            const Mat4 fast = left.mulAffine2D(Mat4(right));
            for (int i = 0; i < 16; ++i) {
                // Compared without a tolerance: switching to the fast product must not shift a
                // result even by rounding.
                EXPECT_EQ(fast.m[i], full.m[i]) << "element " << i;
            }
        }
    }
}

TEST(Math, ColourConversionsRoundAndClamp) {
    // 0.5 * 255 = 127.5 rounds up to 128, while -1 and 2 are clamped to 0 and 255.
    EXPECT_EQ(Color4B(Color4F(1.0f, 0.5f, -1.0f, 2.0f)), Color4B(255, 128, 0, 255));
    EXPECT_EQ(Color3B(Color4F(Color3B(12, 200, 99))), Color3B(12, 200, 99));
    EXPECT_FLOAT_EQ(Color4F(Color4B(0, 0, 0, 51)).a, 0.2f);
}

}  // namespace
}  // namespace eng::test
