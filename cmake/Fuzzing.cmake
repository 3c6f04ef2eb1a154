# VELLUMIRE_FUZZ builds the libFuzzer targets of tests/fuzz, in a build folder of their own:
# everything, JUCE included, carries the fuzzer's coverage counters and ASan/UBSan, so the
# fuzzer sees inside JUCE's parsers too.
option(VELLUMIRE_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(VELLUMIRE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VELLUMIRE_FUZZ needs clang and its libFuzzer, not ${CMAKE_CXX_COMPILER_ID}")
    endif()

    if(VELLUMIRE_SANITIZE)
        message(FATAL_ERROR "VELLUMIRE_FUZZ brings its own sanitizers: leave VELLUMIRE_SANITIZE empty")
    endif()

    # UBSan stays recoverable so that tests/fuzz/ubsan.supp can pass over reports inside JUCE;
    # every other report still stops the run (halt_on_error in run-fuzzer.sh).
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()
