/*
 * Keeps the table that maps layer numbers to names, starting from built-in names that setName and
 * loadFile can replace.
 */
#include "core/Layers.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/Utf8.h"

namespace shadeon {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int Layers::layerOf(std::string_view name) const {
    // Unnamed layers, such as 3 at the start, hold empty names, so an empty query would otherwise
    // match one.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

// Duplicates are accepted; layerOf then finds the lowest number.
bool Layers::setName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    names_[layer] = std::move(name);
    return true;
}

void Layers::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open file");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {  // bad syntax, or a number too large for a double
        // The parser's message can quote raw bytes of the file, so invalid UTF-8 is escaped.
        throw std::runtime_error(path + ": " + escapeInvalidUtf8(e.what()));
    }
    if (!doc.is_array() || doc.size() > kCount)
        throw std::runtime_error(path + ": expected an array of at most 32 layer names");
    // A shorter array replaces only the first names: three entries set layers 0 to 2.
    for (std::size_t i = 0; i < doc.size(); ++i) {
        if (!doc[i].is_string())
            throw std::runtime_error(path + ": [" + std::to_string(i) + "]: expected a string");
        names_[i] = doc[i].get<std::string>();
    }
}

}  // namespace shadeon
