#pragma once
#include <string>
#include <vector>

namespace assetgen {

// An animation clip file (assets/anim/NAME.json): keyed local transform curves written out as the
// game's clip data.
struct ClipRecipe {
    std::string name;
    std::string description;
    std::string text;  // the file's content
};

const std::vector<ClipRecipe>& clipRecipes();

}  // namespace assetgen
