# The version is the one in project(): the about page shows it from this
# generated header and the launcher, manual page and package take it too.
configure_file(${PROJECT_SOURCE_DIR}/cmake/pv_version.h.in ${CMAKE_BINARY_DIR}/generated/pv_version.h
               @ONLY)
