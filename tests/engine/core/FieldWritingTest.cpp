// Field values written back in the shapes scene data reads them, through a field's type-erased
// codec as tools use it, and looking inside records and lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "core/SceneObject.h"

namespace shadeon::test {
namespace {

enum class Mood { Calm, Panic };

}  // namespace
}  // namespace shadeon::test

// The namespaces are closed around this line so that the macro stands at global scope and takes
// the enum's qualified name. The strings are the names that scene data uses for the values.
SHADEON_ENUM(shadeon::test::Mood, "Calm", "Panic");

namespace shadeon::test {
namespace {

// Writes a compact text close to JSON, numbers to six places.
class TextWriter final : public ValueWriter {
public:
    std::string text;
    void null() override { item("null"); }
    void boolean(bool v) override { item(v ? "true" : "false"); }
    void integer(int64_t v) override { item(std::to_string(v)); }
    void number(double v) override {
        // Six decimals are printed and the trailing zeros stripped. The decimal point stops the
        // stripping, so 90.000000 becomes "90." and then "90", never "9".
        if (std::fabs(v) < 1e-5) v = 0;  // a turn read back may carry -0.0000001
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        item(s);
    }
    void string(std::string_view v) override { item("\"" + std::string(v) + "\""); }
    void beginList() override { open("["); }
    void endList() override { close("]"); }
    void beginRecord() override { open("{"); }
    // The key writes the separating comma itself and sets `keyed_`, so the value that follows does
    // not add another one after the colon.
    void key(std::string_view name) override {
        comma();
        text += std::string(name) + ":";
        keyed_ = true;
    }
    void endRecord() override { close("}"); }

private:
    void comma() {
        if (!first_) text += ",";
        first_ = false;
    }
    void item(const std::string& s) {
        if (!keyed_) comma();
        keyed_ = false;
        text += s;
    }
    // The bracket counts as an item of the enclosing list or record, so it gets its comma before
    // `first_` is reset for the contents.
    void open(const char* bracket) {
        item(bracket);
        first_ = true;
    }
    // Whatever encloses this bracket now holds at least one item. Setting `first_` to false, even
    // after an empty list, lets a single flag serve all nesting depths without a stack.
    void close(const char* bracket) {
        text += bracket;
        first_ = false;
    }
    bool first_ = true, keyed_ = false;
};

struct Inner {
    int count = 2;
    Vec2 size{1, 0.5f};
    static void describe(RecordBuilder<Inner>& r) { r.field("count", &Inner::count).field("size", &Inner::size); }
};

// One field for each shape a codec can write. The defaults are the values that the expected texts
// below spell out, so changing one means changing its text too.
struct Sample {
    Quat turn = Quat::euler(0, 90, 0);
    Rect area{1, 2, 3, 4};
    Color tint{1, 0.5f, 0, 1};
    std::vector<bool> flags{true, false};
    Ref<SceneObject> nothing;
    Mood mood = Mood::Panic;
    Inner inner;
    std::vector<Inner> inners{Inner{}, Inner{7, {0, 0}}};
    Curve steps;
    static void describe(RecordBuilder<Sample>& r) {
        r.field("turn", &Sample::turn).field("area", &Sample::area).field("tint", &Sample::tint);
        r.field("flags", &Sample::flags).field("nothing", &Sample::nothing).field("mood", &Sample::mood);
        r.field("inner", &Sample::inner).field("inners", &Sample::inners).field("steps", &Sample::steps);
    }
};

// The pointer is untyped, so `value` must point to an object of the very type the codec was made
// for.
std::string written(const FieldCodec& codec, const void* value) {
    TextWriter w;
    codec.write(value, w);
    return w.text;
}

TEST(FieldWritingTest, EachTypeInTheShapeDataReadsItIn) {
    Sample s;
    // JSON has no infinity, so the last number of the first key is expected as the quoted string
    // "inf". The wrap mode before the curve is left at its default, written as "clamp".
    s.steps.keys = {{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 2, 0, 0}};
    s.steps.postWrap = CurveWrap::Loop;
    const FieldList& fields = recordFieldsOf<Sample>();
    struct Case {
        const char* field;
        const char* text;
    } cases[] = {
        {"turn", "[0,90,0]"},  // Euler angles
        {"area", "[1,2,3,4]"},
        {"tint", "[1,0.5,0,1]"},
        {"flags", "[true,false]"},
        {"nothing", "null"},
        {"mood", "\"Panic\""},
        {"inner", "{count:2,size:[1,0.5]}"},
        {"inners", "[{count:2,size:[1,0.5]},{count:7,size:[0,0]}]"},
        {"steps", "{keys:[[0,1,0,\"inf\"],[1,2,0,0]],pre:\"clamp\",post:\"loop\"}"},
    };
    for (const Case& c : cases) {
        const FieldInfo* f = fields.find(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(written(*f->codec, f->address(&s)), c.text) << c.field;
    }
    TextWriter whole;
    codecOf<Sample>().write(&s, whole);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(whole.text.rfind("{turn:[0,90,0],area:", 0), 0u) << whole.text;  // fields in declaration order
}

TEST(FieldWritingTest, RecordsAndListsCanBeLookedInto) {
    Sample s;
    const FieldCodec& inners = *recordFieldsOf<Sample>().find("inners")->codec;
    ASSERT_NE(inners.itemCodec(), nullptr);
    ASSERT_EQ(inners.itemCount(&s.inners), 2u);
    const void* second = inners.item(&s.inners, 1);
    const FieldList* innerFields = inners.itemCodec()->recordFields();
    ASSERT_NE(innerFields, nullptr);
    const FieldInfo* count = innerFields->find("count");
    // address() takes a non-const pointer while item() returns a const one. The cast is only for
    // reading, and `s` itself is not const.
    EXPECT_EQ(written(*count->codec, count->address(const_cast<void*>(second))), "7");

    // A list of bools has no addressable items; plain values have neither fields nor items.
    const FieldCodec& flags = *recordFieldsOf<Sample>().find("flags")->codec;
    // std::vector<bool> packs its elements into bits, so there is no element address to hand out.
    EXPECT_EQ(flags.itemCodec(), nullptr);
    EXPECT_EQ(codecOf<float>().recordFields(), nullptr);
    EXPECT_EQ(codecOf<float>().itemCodec(), nullptr);
}

}  // namespace
}  // namespace shadeon::test
