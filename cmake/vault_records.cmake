# The vault record of every built-in level, generated from the level texts the
# pack is built from (their `optimal:` lines) into a header of the game.
file(GLOB PV_LEVEL_TEXTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/levels/*.txt)
# pack.txt names the pack and orders its levels; it is no level.
list(FILTER PV_LEVEL_TEXTS EXCLUDE REGEX "/pack\\.txt$")
set(PV_VAULT_RECORDS_HEADER ${CMAKE_BINARY_DIR}/generated/vault_records_table.h)

add_executable(pv_vault_records ${PROJECT_SOURCE_DIR}/cmake/vault_records_gen.cpp
                                ${PROJECT_SOURCE_DIR}/src/data/level_text.cpp
                                ${PROJECT_SOURCE_DIR}/src/data/level.cpp
                                ${PROJECT_SOURCE_DIR}/src/platform/crc.cpp)
target_include_directories(pv_vault_records PRIVATE ${PROJECT_SOURCE_DIR}/src
                                                    ${PROJECT_SOURCE_DIR}/src/raylib)

add_custom_command(
  OUTPUT ${PV_VAULT_RECORDS_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND pv_vault_records ${PV_VAULT_RECORDS_HEADER} ${PV_LEVEL_TEXTS}
  DEPENDS pv_vault_records ${PV_LEVEL_TEXTS}
  COMMENT "Writing the vault records of the built-in levels"
  VERBATIM)
add_custom_target(pv_vault_records_header DEPENDS ${PV_VAULT_RECORDS_HEADER})
add_dependencies(pvcore pv_vault_records_header)
target_sources(pvcore PRIVATE ${PV_VAULT_RECORDS_HEADER})
