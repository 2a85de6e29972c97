// The one way a screen loads its pictures: each is tested for its exact size
// right after loading, and a refused set leaves nothing loaded behind it.
#pragma once

#include <span>

#include "raylib.h"

// A picture of a screen: the texture it fills, its file and the size it must have.
struct UX_Picture {
    Texture2D *texture;
    const char *path;
    int width;
    int height;
};

// Loads the pictures in order (decoding them two at a time). At the first one
// that is missing or of another size, every picture of the list loaded so far
// (that one included) is unloaded and the answer is false.
bool UX_load_pictures(std::span<const UX_Picture> pictures);
// The same for pictures already decoded (images[i] holds pictures[i]'s file,
// or nothing if it did not decode); every image is released either way.
bool UX_load_decoded_pictures(std::span<const UX_Picture> pictures, std::span<Image> images);
// Unloads every picture of the list and zeroes its texture.
void UX_unload_pictures(std::span<const UX_Picture> pictures);
