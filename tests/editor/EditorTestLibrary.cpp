#include "support/RunTests.h"

// The editor tests run from a shared library, the way the plug-in's code runs inside a host:
// JUCE's WebKitGTK helper process loads the library that holds JUCE, which an executable cannot be.
extern "C" __attribute__ ((visibility ("default"))) int vellumire_run_editor_tests (int argc, char** argv)
{
    return runTestsWithTemporaryHome (argc, argv);
}
