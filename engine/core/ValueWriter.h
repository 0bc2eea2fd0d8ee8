#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace shadeon {

// Where a field's codec writes a value, in the shapes scene data uses: plain values, lists and
// records (name, value pairs). Tools turn it into text (the trace runner's probes write JSON).
// A value is written as exactly one call, or one begin / end pair with the items in between.
class ValueWriter {
public:
    virtual ~ValueWriter() = default;
    virtual void null() = 0;
    virtual void boolean(bool v) = 0;
    virtual void integer(int64_t v) = 0;
    // Infinite and not-a-number values are the writer's to render.
    virtual void number(double v) = 0;
    virtual void string(std::string_view v) = 0;
    virtual void beginList() = 0;
    virtual void endList() = 0;
    // Inside a record every value follows the key() that names it.
    virtual void beginRecord() = 0;
    virtual void key(std::string_view name) = 0;
    virtual void endRecord() = 0;

    // A value of a type that has no data shape of its own (a mesh): its type's name in angle
    // brackets.
    void opaque(std::string_view typeName) { string("<" + std::string(typeName) + ">"); }
};

}  // namespace shadeon
