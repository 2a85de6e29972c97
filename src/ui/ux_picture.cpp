/*
 * Turns a screen's list of pictures into textures. Files are first decoded into images, then
 * uploaded in list order, and each texture is checked against its expected width and height. A
 * failed check stops the uploading and unloads what was filled, yet every decoded image is still
 * released.
 */
#include "ui/ux_picture.h"

#include <thread>
#include <vector>

void UX_unload_pictures(std::span<const UX_Picture> pictures) {
    for (const UX_Picture &picture : pictures) {
        if (picture.texture->id != 0) UnloadTexture(*picture.texture);
        *picture.texture = Texture2D{};
    }
}

// Two at a time where there are threads: a screen starts in the frame it is
// asked for, and its pictures are most of what it does then.
static void _UX_decode(std::span<const UX_Picture> pictures, std::span<Image> images) {
    auto decode_every_other = [&](size_t first) {
        for (size_t i = first; i < pictures.size(); i += 2)
            images[i] = LoadImage(pictures[i].path);
    };
#ifdef __EMSCRIPTEN__
    decode_every_other(0);
    decode_every_other(1);
#else
    // The helper decodes the odd indices while this thread decodes the even ones; each writes only
    // its own slots of images.
    std::thread helper([&] {
        decode_every_other(1);
        ReleaseThreadResources();
    });
    decode_every_other(0);
    helper.join();
#endif
}

bool UX_load_pictures(std::span<const UX_Picture> pictures) {
    std::vector<Image> images(pictures.size());
    _UX_decode(pictures, images);
    return UX_load_decoded_pictures(pictures, images);
}

bool UX_load_decoded_pictures(std::span<const UX_Picture> pictures, std::span<Image> images) {
    bool loaded = true;
    for (size_t i = 0; i < pictures.size(); i++) {
        const UX_Picture &picture = pictures[i];
        // After a failure no later picture is uploaded, but its image is still released below.
        if (loaded) {
            *picture.texture = i < images.size() && images[i].data != nullptr
                                   ? LoadTextureFromImage(images[i])
                                   : Texture2D{};
            loaded = picture.texture->width == picture.width &&
                     picture.texture->height == picture.height;
            if (!loaded) UX_unload_pictures(pictures.first(i + 1));
        }
        if (i < images.size()) {
            UnloadImage(images[i]);
            images[i] = Image{};
        }
    }
    return loaded;
}
