#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/ClassBuilder.h"

namespace shadeon {

// Component classes by their data name, for the scene loader. Registration is class-wide and
// happens once at start-up (each module lists its classes in one function).
class ClassRegistry {
public:
    static ClassRegistry& global();

    void add(const ClassInfo& info);
    template <class T>
    void add() {
        add(classInfoOf<T>());
    }
    const ClassInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    // Looked up by string_view without making a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, const ClassInfo*, NameHash, std::equal_to<>> byName_;
};

template <class T>
void registerClass() {
    ClassRegistry::global().add<T>();
}

}  // namespace shadeon
