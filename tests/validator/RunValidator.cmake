# Runs Steinberg's validator on a VST3 bundle with a fresh HOME and fails unless every test passed.
#   -DVALIDATOR=<executable> -DBUNDLE=<.vst3 folder> -DRUN_DIR=<scratch folder> [-DVALIDATOR_ARGS=<args>]
# The validator's exit code alone misses tests that fail to set up, so the log is read as well.

foreach(required VALIDATOR BUNDLE RUN_DIR)
    if(NOT ${required})
        message(FATAL_ERROR "RunValidator.cmake needs -D${required}=...")
    endif()
endforeach()

if(NOT EXISTS "${VALIDATOR}")
    message(FATAL_ERROR "No validator at ${VALIDATOR}: build the vellumire_validation target")
endif()

if(NOT IS_DIRECTORY "${BUNDLE}")
    message(FATAL_ERROR "No plug-in bundle at ${BUNDLE}: build the Vellumire_VST3 target")
endif()

# Each instance the validator creates may write under HOME: never the user's.
set(home "${RUN_DIR}/home")
file(REMOVE_RECURSE "${home}")
file(MAKE_DIRECTORY "${home}")
set(ENV{HOME} "${home}")

execute_process(
    COMMAND "${VALIDATOR}" ${VALIDATOR_ARGS} "${BUNDLE}"
    WORKING_DIRECTORY "${RUN_DIR}"
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log)

set(log_file "${RUN_DIR}/validator.log")
file(WRITE "${log_file}" "${log}")

set(problems "")

if(NOT exit_code STREQUAL "0")
    list(APPEND problems "exit code ${exit_code}")
endif()

if(log MATCHES "Result: ([0-9]+) tests passed, ([0-9]+) tests failed")
    set(passed ${CMAKE_MATCH_1})
    set(failed ${CMAKE_MATCH_2})
    if(passed EQUAL 0)
        list(APPEND problems "no test passed")
    endif()
    if(NOT failed EQUAL 0)
        list(APPEND problems "${failed} tests failed")
    endif()
else()
    list(APPEND problems "no result line")
endif()

string(REGEX MATCHALL "Failed to (setup|teardown) test!" broken "${log}")
list(LENGTH broken broken_count)
if(broken_count GREATER 0)
    list(APPEND problems "${broken_count} tests failed to set up or tear down")
endif()

if(problems)
    message("${log}")
    string(REPLACE ";" "\n  " problems "${problems}")
    message(FATAL_ERROR "Validator on ${BUNDLE}:\n  ${problems}\n(full log: ${log_file})")
endif()

message("Validator on ${BUNDLE}: ${passed} tests passed, ${failed} tests failed (log: ${log_file})")
