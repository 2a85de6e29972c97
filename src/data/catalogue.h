// The catalogue of playable levelpacks in the data directory.
#pragma once

#include <cstdint>

struct LevelpackPreview {
    char *name;
    char *author;
    uint8_t level_count;
    char *file_name;
    uint32_t checksum;
};

// Bare names of the candidate pack files in "data/"; false when it cannot be opened.
bool U_list_levelpack_files(char ***files, int *count);
void U_list_levelpack_files_free(char ***files, int count);

// Builds the catalogue; afterwards no pack is loaded.
void LP_init_preview_list(LevelpackPreview **list, int *count);
void LP_free_preview_list(LevelpackPreview **list, int *count);
