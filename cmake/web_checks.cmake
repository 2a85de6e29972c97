# The web test's own parts (tests/web/): the desktop tool and the browser
# driver read frame scripts alike, and the shot comparison tells a renderer's
# rounding from a wrong frame. The browser itself runs in scripts/test.d/.
if(PV_TESTS)
  add_test(NAME web.script COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/web/script_test.py
                                   $<TARGET_FILE:plumvault-frames>)
  add_test(NAME web.compare COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/web/compare_test.py)
endif()
