# The game for the browser, built with emscripten (scripts/web.sh): the layer's
# shared folder with its web backend, the game's modules, and a site folder of
# the page, the script, the WebAssembly and the packed assets.
#
# The two generated headers of the game come from a desktop build's tools
# (they run on the build machine): PV_GENERATED_DIR names that build's
# generated/ folder.
set(PV_GENERATED_DIR "" CACHE PATH "generated/ of a desktop build of the same sources")
if(NOT EXISTS "${PV_GENERATED_DIR}/levels_crc.h" OR
   NOT EXISTS "${PV_GENERATED_DIR}/vault_records_table.h")
  message(FATAL_ERROR "PV_GENERATED_DIR must hold levels_crc.h and vault_records_table.h")
endif()
include(${PROJECT_SOURCE_DIR}/cmake/version.cmake)

set(PV_WEB_SITE ${CMAKE_BINARY_DIR}/site)

# The layer: what every backend shares (src/raylib/) and the browser backend.
file(GLOB RLWEB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/raylib/*.cpp
     ${PROJECT_SOURCE_DIR}/src/raylib_web/*.cpp)
add_library(rlweb STATIC ${RLWEB_SOURCES})
target_include_directories(rlweb PUBLIC ${PROJECT_SOURCE_DIR}/src/raylib
                           PRIVATE ${PROJECT_SOURCE_DIR}/src/raylib_web)
target_include_directories(rlweb SYSTEM PRIVATE /usr/include/stb)

set(PV_MODULES app platform data play solve level_view ui menu editor game_over)
set(PV_CORE_SOURCES)
foreach(module IN LISTS PV_MODULES)
  file(GLOB module_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${module}/*.cpp)
  list(APPEND PV_CORE_SOURCES ${module_sources})
endforeach()
list(REMOVE_ITEM PV_CORE_SOURCES ${PROJECT_SOURCE_DIR}/src/app/main.cpp
     ${PROJECT_SOURCE_DIR}/src/app/main_web.cpp ${PROJECT_SOURCE_DIR}/src/app/solve_worker_main_web.cpp)
# Searches beside the frame loop run in a Web Worker here, not on threads.
list(FILTER PV_CORE_SOURCES EXCLUDE REGEX "_thread\\.cpp$")
add_library(pvcore STATIC ${PV_CORE_SOURCES})
target_include_directories(pvcore PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated
                                         ${PV_GENERATED_DIR})
target_link_libraries(pvcore PUBLIC rlweb)
# Compiled in batches of files: a release build made from scratch each time.
set_target_properties(rlweb pvcore PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)

add_executable(plumvault ${PROJECT_SOURCE_DIR}/src/app/main_web.cpp)
target_link_libraries(plumvault PRIVATE pvcore)
set_target_properties(plumvault PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PV_WEB_SITE})
set(PV_WEB_LIBRARY ${PROJECT_SOURCE_DIR}/src/raylib_web/rl_web_library.js)
set_property(TARGET plumvault APPEND PROPERTY LINK_DEPENDS ${PV_WEB_LIBRARY})
# The built-in pack is packed beside the store, which holds the player's files
# (data/ is the store): the page puts the shipped pack into it at every start.
target_link_options(plumvault PRIVATE
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=[FS] -lidbfs.js
  "SHELL:--js-library ${PV_WEB_LIBRARY}"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data/levels.lvp@/pack/levels.lvp")


# The searches' Web Worker: the solver and the rules, with memory of its own.
add_executable(plumvault_solver ${PROJECT_SOURCE_DIR}/src/app/solve_worker_main_web.cpp)
target_link_libraries(plumvault_solver PRIVATE pvcore)
set_target_properties(plumvault_solver PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PV_WEB_SITE})
set_property(TARGET plumvault_solver APPEND PROPERTY LINK_DEPENDS ${PV_WEB_LIBRARY})
target_link_options(plumvault_solver PRIVATE
  -sBUILD_AS_WORKER=1 -sALLOW_MEMORY_GROWTH=1 "SHELL:--js-library ${PV_WEB_LIBRARY}"
  -sEXPORTED_FUNCTIONS=[_solve_worker_serve])
add_dependencies(plumvault plumvault_solver)

# The page, its manifest and icons, and the service worker that keeps the
# site for visits with no network. Run at every build (it takes no time): a
# changed page or asset, which need not relink the game, must still make a
# new version.
set(PV_WEB_PAGE_FILES ${PROJECT_SOURCE_DIR}/dist/web/index.html
    ${PROJECT_SOURCE_DIR}/dist/web/manifest.webmanifest ${PROJECT_SOURCE_DIR}/dist/plumvault_64.png
    ${PROJECT_SOURCE_DIR}/dist/web/plumvault_192.png ${PROJECT_SOURCE_DIR}/dist/web/plumvault_512.png)
set(PV_WEB_CACHED index.html manifest.webmanifest plumvault_64.png plumvault_192.png
    plumvault_512.png plumvault.js plumvault.wasm plumvault.data plumvault_solver.js
    plumvault_solver.wasm)
list(JOIN PV_WEB_CACHED "|" PV_WEB_CACHED)
add_custom_target(plumvault_site ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PV_WEB_PAGE_FILES} ${PV_WEB_SITE}/
  COMMAND ${CMAKE_COMMAND} -DSITE=${PV_WEB_SITE} -DTEMPLATE=${PROJECT_SOURCE_DIR}/dist/web/sw.js
          -DFILES=${PV_WEB_CACHED} -P ${PROJECT_SOURCE_DIR}/cmake/web/site_version.cmake
  VERBATIM)
add_dependencies(plumvault_site plumvault)
