// Tool metadata on fields: kept in the reflection declaration for editors, invisible to loading
// and copying.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Behaviour.h"
#include "core/ClassRegistry.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace shadeon::test {
namespace {

// A nested record whose `angle` carries an attribute naming its sibling `kind`. `kind` itself has
// none, which shows that the attribute goes to the field declared just before it.
struct Hinge {
    float angle = 0;
    int kind = 0;
    static void describe(RecordBuilder<Hinge>& r) {
        r.field("kind", &Hinge::kind);
        r.field("angle", &Hinge::angle).attribute({"ConditionalEnumHide", {{"ConditionalSourceField", "kind"}}});
    }
};

class Gate : public Behaviour {
public:
    float speed = 1;
    Hinge hinge;
    static void describe(ClassBuilder<Gate>& c) {
        c.name("AttributeGate").base<Behaviour>();
        // Both attributes belong to `speed` and keep this order; `hinge`, declared afterwards,
        // gets neither.
        c.field("speed", &Gate::speed).attribute({"StayPositive", {}}).attribute({"Range", {{"min", "0"}, {"max", "5"}}});
        c.field("hinge", &Gate::hinge);
    }
};

// Calls attribute() with no field declared before it. The mistake surfaces when the class
// description is built, so merely asking for the class info throws.
class NoField : public Behaviour {
public:
    static void describe(ClassBuilder<NoField>& c) { c.name("AttributeNoField").attribute({"StayPositive", {}}); }
};

TEST(FieldAttributeTest, AttributesAttachToTheFieldDeclaredLastInOrder) {
    const ClassInfo& cls = classInfoOf<Gate>();
    const FieldInfo* speed = cls.findField("speed");
    ASSERT_NE(speed, nullptr);
    // The size is asserted, not just expected, because the next line indexes into the list.
    ASSERT_EQ(speed->attributes.size(), 2u);
    EXPECT_EQ(speed->attributes[0].kind, "StayPositive");
    const FieldAttribute* range = cls.findAttribute("speed", "Range");
    ASSERT_NE(range, nullptr);
    ASSERT_NE(range->find("max"), nullptr);
    EXPECT_EQ(*range->find("max"), "5");
    // A missing argument gives null, and so does an attribute looked up on a field without it or
    // on an unknown field name; none of these is an error.
    EXPECT_EQ(range->find("step"), nullptr);
    EXPECT_EQ(cls.findAttribute("hinge", "StayPositive"), nullptr);
    EXPECT_EQ(cls.findAttribute("nothing", "StayPositive"), nullptr);

    const FieldInfo* angle = recordFieldsOf<Hinge>().find("angle");
    ASSERT_NE(angle, nullptr);
    ASSERT_EQ(angle->attributes.size(), 1u);
    EXPECT_EQ(*angle->attributes[0].find("ConditionalSourceField"), "kind");
    EXPECT_TRUE(recordFieldsOf<Hinge>().find("kind")->attributes.empty());
}

TEST(FieldAttributeTest, AnAttributeBeforeAnyFieldIsADeclarationError) {
    EXPECT_THROW(classInfoOf<NoField>(), std::logic_error);
}

TEST(FieldAttributeTest, LoadingAndCopyingIgnoreAttributes) {
    // The scene text below refers to the class by its declared name, "AttributeGate", so it has to
    // be registered before the scene is loaded.
    registerClass<Gate>();
    World world;
    world.scenes().activateText(R"({"objects": [{"name": "G", "components": [
        {"type": "AttributeGate", "fields": {"speed": -2, "hinge": {"kind": 1, "angle": 30}}}]}]})");
    world.step(0);
    Gate* g = world.findComponent<Gate>();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->speed, -2);  // metadata keeps nothing positive at run time
    EXPECT_FLOAT_EQ(g->hinge.angle, 30);
    // The copy is expected to carry over the out-of-range -2 and the nested record's angle, just
    // as loading did.
    Gate* copy = world.instantiate(g->object()).getComponent<Gate>();
    EXPECT_FLOAT_EQ(copy->speed, -2);
    EXPECT_FLOAT_EQ(copy->hinge.angle, 30);
}

}  // namespace
}  // namespace shadeon::test
