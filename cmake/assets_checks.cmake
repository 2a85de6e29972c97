# The asset tables: every tests/assets/check_*.py runs as one test, reading
# the committed assets/ of the source tree (read-only).
if(PV_TESTS)
  file(GLOB PV_ASSET_CHECKS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/assets/check_*.py)
  foreach(check IN LISTS PV_ASSET_CHECKS)
    get_filename_component(name ${check} NAME_WE)
    add_test(NAME assets.${name} COMMAND /usr/bin/python3 ${check} ${PROJECT_SOURCE_DIR}/assets)
  endforeach()
endif()
