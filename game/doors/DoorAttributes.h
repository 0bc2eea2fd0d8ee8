#pragma once
#include <string>

#include "core/ClassInfo.h"

namespace shadeon::game {

// The door package's four field attributes: editor metadata in the reflection declaration, with
// no effect at run time.

// The field is hidden unless the enumeration field `source` holds `value1` or `value2` (with one
// value given, both hold it). [HideInInspector true, Inverse false]
shadeon::FieldAttribute ConditionalEnumHideAttribute(const std::string& source, int value1, int value2 = -1);
// The same condition, plus the box in which the curve is edited.
shadeon::FieldAttribute CurveAttribute(const std::string& source, int value1, float startPosX, float startPosY,
                                       float rangeX, float rangeY);
// The editor keeps the number at or above 0.
shadeon::FieldAttribute StayPositiveAttribute();
// The string is picked from the project's tags. [UseDefaultTagFieldDrawer false]
shadeon::FieldAttribute TagSelectorAttribute();

}  // namespace shadeon::game
