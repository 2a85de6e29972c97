#include "ui/ux_picture.h"

void UX_unload_pictures(std::span<const UX_Picture> pictures) {
    for (const UX_Picture &picture : pictures) {
        if (picture.texture->id != 0) UnloadTexture(*picture.texture);
        *picture.texture = Texture2D{};
    }
}

bool UX_load_pictures(std::span<const UX_Picture> pictures) {
    for (size_t i = 0; i < pictures.size(); i++) {
        const UX_Picture &picture = pictures[i];
        *picture.texture = LoadTexture(picture.path);
        if (picture.texture->width != picture.width || picture.texture->height != picture.height) {
            UX_unload_pictures(pictures.first(i + 1));
            return false;
        }
    }
    return true;
}
