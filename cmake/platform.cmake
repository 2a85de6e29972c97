# The layer decodes streamed MP3 music itself with libmpg123 (a dependency of
# libsdl2-mixer-dev, so always present where SDL_mixer's headers are).
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
target_link_libraries(rlsdl PUBLIC PkgConfig::MPG123 pthread)
