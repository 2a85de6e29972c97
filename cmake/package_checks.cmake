# The Debian package: tests/package/check_package.py has cpack make it from
# this build into a temporary folder and checks it as a package manager and a
# software centre would see it. Packages are made from optimised builds; the
# sanitizer build's program is started by the install tests already.
if(PV_TESTS AND NOT PV_SANITIZE)
  add_test(NAME package.deb COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/package/check_package.py
                                    ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(package.deb PROPERTIES TIMEOUT 300)
endif()
