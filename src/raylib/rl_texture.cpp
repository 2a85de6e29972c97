// Images in memory (always 8-bit RGBA), and textures made of them by the
// backend.
#include "rl_internal.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

Image LoadImage(const char *fileName) {
    Image image = {};
    int size = 0;
    unsigned char *bytes = LoadFileData(fileName, &size);
    if (bytes == nullptr) return image;
    int w = 0, h = 0, channels = 0;
    stbi_uc *pixels = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
    UnloadFileData(bytes);
    if (pixels == nullptr) return image;
    // Hand out malloc'd memory of our own so UnloadImage is one free().
    size_t n = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    image.data = std::malloc(n);
    if (image.data == nullptr) {
        stbi_image_free(pixels);
        return image;
    }
    std::memcpy(image.data, pixels, n);
    stbi_image_free(pixels);
    image.width = w;
    image.height = h;
    image.mipmaps = 1;
    image.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    return image;
}

Image GenImageColor(int width, int height, Color color) {
    Image image = {};
    if (width <= 0 || height <= 0) return image;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    Color *pixels = static_cast<Color *>(std::malloc(count * sizeof(Color)));
    if (pixels == nullptr) return image;
    for (size_t i = 0; i < count; i++)
        pixels[i] = color;
    image.data = pixels;
    image.width = width;
    image.height = height;
    image.mipmaps = 1;
    image.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    return image;
}

void ImageDrawPixel(Image *dst, int posX, int posY, Color color) {
    if (dst == nullptr || dst->data == nullptr || posX < 0 || posY < 0 || posX >= dst->width ||
        posY >= dst->height) {
        return;
    }
    static_cast<Color *>(dst->data)[static_cast<size_t>(posY) * dst->width + posX] = color;
}

static void _rl_png_sink(void *context, void *data, int size) {
    auto *out = static_cast<std::vector<unsigned char> *>(context);
    auto *bytes = static_cast<unsigned char *>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Encoded in memory, then saved atomically like every other file.
bool ExportImage(Image image, const char *fileName) {
    if (image.data == nullptr || image.width <= 0 || image.height <= 0) return false;
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(_rl_png_sink, &png, image.width, image.height, 4, image.data,
                                image.width * 4)) {
        return false;
    }
    return SaveFileData(fileName, png.data(), static_cast<int>(png.size()));
}

void UnloadImage(Image image) { std::free(image.data); }

Texture2D LoadTexture(const char *fileName) {
    Image image = LoadImage(fileName);
    Texture2D texture = LoadTextureFromImage(image);
    UnloadImage(image);
    return texture;
}

Texture2D LoadTextureFromImage(Image image) {
    Texture2D texture = {};
    if (!rl_gfx_ready() || image.data == nullptr || image.width <= 0 || image.height <= 0 ||
        image.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) {
        return texture;
    }
    texture.id = rl_gfx_texture_create(image);
    if (texture.id == 0) return texture;
    texture.width = image.width;
    texture.height = image.height;
    texture.mipmaps = 1;
    texture.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    return texture;
}

void UnloadTexture(Texture2D texture) { rl_gfx_texture_destroy(texture.id); }

bool IsTextureValid(Texture2D texture) {
    return rl_gfx_texture_exists(texture.id) && texture.width > 0 && texture.height > 0;
}
