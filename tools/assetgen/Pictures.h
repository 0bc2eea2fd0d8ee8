#pragma once
#include <string>
#include <vector>

#include "Image.h"

namespace assetgen {

// The UI's pictures: control parts, splash art and the story's paper pictures.
struct PictureRecipe {
    std::string name;
    std::string description;
    Image (*make)();
};

const std::vector<PictureRecipe>& pictureRecipes();

}  // namespace assetgen
