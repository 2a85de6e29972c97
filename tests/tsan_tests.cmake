# The tests that run a search on a worker thread beside the game's frame loop,
# and the start, whose pictures, fonts and sounds load on threads of their own
# while the main thread opens the window.
# With -DPV_TSAN=ON they make the one test program of the build, test_tsan,
# compiled with the game under ThreadSanitizer (scripts/test.d/25-tsan.sh).
# A test of another worker-thread search joins by adding its sources here,
# fixtures included, and any link options they need below.
set(PV_TSAN_TEST_SOURCES
    play/hint_test.cpp
    play/play_fixture.cpp
    editor_verdict/verdict_test.cpp
    solve/solve_job_test.cpp
    solve/solve_job_measure_test.cpp
    solve/solve_fixture.cpp
    app/start_test.cpp
    app/shell_fixture.cpp)

# The play fixture hears the sounds and the music through link-time wrappers.
set(PV_TSAN_LINK_OPTIONS -Wl,--wrap=_Z13audio_fx_playh -Wl,--wrap=_Z17audio_pause_musicv
                         -Wl,--wrap=_Z18audio_resume_musicv)
