/*
 * Checks that a ray normalises its direction, so the parameter of point() is a distance: 10 along
 * {3, 4, 0} gives {6, 8, 0}.
 */
#include "MathTestSupport.h"
#include "math/Ray.h"

namespace shadeon {
namespace {

TEST(RayTest, DirectionIsNormalisedAndPointsAlongIt) {
    const Ray r{{1, 2, 3}, {0, 0, 10}};
    EXPECT_EQ(r.direction, Vec3::forward());
    EXPECT_EQ(r.point(2.5f), Vec3(1, 2, 5.5f));
    EXPECT_EQ(Ray({0, 0, 0}, {3, 4, 0}).point(10), Vec3(6, 8, 0));
    EXPECT_EQ(Ray().direction, Vec3::forward());
}

}  // namespace
}  // namespace shadeon
