# The game accepts only the built-in pack it was built with: the CRC-32 of the
# committed data/levels.lvp becomes a constant in a generated header.
set(PV_LEVELS_LVP ${PROJECT_SOURCE_DIR}/data/levels.lvp)
set(PV_LEVELS_CRC_HEADER ${CMAKE_BINARY_DIR}/generated/levels_crc.h)

add_executable(pv_levels_crc ${PROJECT_SOURCE_DIR}/cmake/levels_crc_gen.cpp
                             ${PROJECT_SOURCE_DIR}/src/platform/crc.cpp)
target_include_directories(pv_levels_crc PRIVATE ${PROJECT_SOURCE_DIR}/src)

add_custom_command(
  OUTPUT ${PV_LEVELS_CRC_HEADER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND pv_levels_crc ${PV_LEVELS_LVP} ${PV_LEVELS_CRC_HEADER}
  DEPENDS pv_levels_crc ${PV_LEVELS_LVP}
  COMMENT "Sealing the built-in levelpack checksum"
  VERBATIM)
add_custom_target(pv_levels_crc_header DEPENDS ${PV_LEVELS_CRC_HEADER})
add_dependencies(pvcore pv_levels_crc_header)
target_sources(pvcore PRIVATE ${PV_LEVELS_CRC_HEADER})
