#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// The editor tests run from a shared library, the way the plug-in's code runs inside a host:
// JUCE's WebKitGTK helper process loads the library that holds JUCE, which an executable cannot be.
// Like every test binary, the run gets a fresh temporary HOME.
extern "C" __attribute__ ((visibility ("default"))) int vellumire_run_editor_tests (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    const auto home = juce::File::createTempFile ("vellumire-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
