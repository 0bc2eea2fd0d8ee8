#pragma once
#include <string>
#include <vector>

#include "Image.h"

namespace assetgen {

// The surface textures (tileable) and the touch-button textures that materials name.
struct TextureRecipe {
    std::string name;         // material mainTexture name
    std::string description;  // how it is made, for ORIGINS.md
    Image (*make)();
};

const std::vector<TextureRecipe>& textureRecipes();

}  // namespace assetgen
