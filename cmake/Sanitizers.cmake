# VELLUMIRE_SANITIZE=address builds everything, JUCE included, with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer; =thread with ThreadSanitizer.
set(VELLUMIRE_SANITIZE "" CACHE STRING "Sanitizers to build with: address, thread or empty")

if(VELLUMIRE_SANITIZE STREQUAL "address")
    set(vellumire_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined)
elseif(VELLUMIRE_SANITIZE STREQUAL "thread")
    set(vellumire_sanitizer_flags -fsanitize=thread)
elseif(NOT VELLUMIRE_SANITIZE STREQUAL "")
    message(FATAL_ERROR "VELLUMIRE_SANITIZE must be address, thread or empty, not '${VELLUMIRE_SANITIZE}'")
endif()

if(vellumire_sanitizer_flags)
    add_compile_options(${vellumire_sanitizer_flags} -fno-omit-frame-pointer -g)
    add_link_options(${vellumire_sanitizer_flags})
endif()

# Called once JUCE's WebKit host process target exists.
function(vellumire_sanitize_webkit_host)
    if(VELLUMIRE_SANITIZE STREQUAL "address" AND TARGET juce_linux_subprocess_helper)
        target_sources(juce_linux_subprocess_helper PRIVATE
            "${PROJECT_SOURCE_DIR}/tests/sanitizers/NoLeakCheckInWebKitHost.cpp")
    endif()
endfunction()
