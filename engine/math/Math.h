#pragma once
// Every math type and helper in one include.
#include "math/Color.h"
#include "math/Curve.h"
#include "math/Mat4.h"
#include "math/Quat.h"
#include "math/Ray.h"
#include "math/Rect.h"
#include "math/Scalar.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"
