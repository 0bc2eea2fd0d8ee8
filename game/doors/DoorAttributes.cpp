/*
 * Builds the editor metadata of door fields as lists of name and text pairs; the two conditional
 * attributes share addCondition, so both write the same condition keys.
 */
#include "doors/DoorAttributes.h"

#include <sstream>

namespace shadeon::game {

namespace {
// A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
std::string number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

void addCondition(shadeon::FieldAttribute& a, const std::string& source, int value1, int value2) {
    a.values.emplace_back("ConditionalSourceField", source);
    a.values.emplace_back("EnumValue1", std::to_string(value1));
    // A negative value2 means that none was given, so value1 is written twice: 3 and -1 become "3"
    // and "3". A negative enumeration value therefore can't serve as the second one.
    a.values.emplace_back("EnumValue2", std::to_string(value2 < 0 ? value1 : value2));
    a.values.emplace_back("HideInInspector", "true");
    a.values.emplace_back("Inverse", "false");
}
}  // namespace

shadeon::FieldAttribute ConditionalEnumHideAttribute(const std::string& source, int value1, int value2) {
    shadeon::FieldAttribute a{"ConditionalEnumHide", {}};
    addCondition(a, source, value1, value2);
    return a;
}

shadeon::FieldAttribute CurveAttribute(const std::string& source, int value1, float startPosX, float startPosY,
                                       float rangeX, float rangeY) {
    shadeon::FieldAttribute a{"Curve", {}};
    // Passing -1 limits the curve to a single enumeration value.
    addCondition(a, source, value1, -1);
    a.values.emplace_back("StartPosX", number(startPosX));
    a.values.emplace_back("StartPosY", number(startPosY));
    a.values.emplace_back("RangeX", number(rangeX));
    a.values.emplace_back("RangeY", number(rangeY));
    return a;
}

shadeon::FieldAttribute StayPositiveAttribute() { return {"StayPositive", {}}; }

shadeon::FieldAttribute TagSelectorAttribute() { return {"TagSelector", {{"UseDefaultTagFieldDrawer", "false"}}}; }

}  // namespace shadeon::game
