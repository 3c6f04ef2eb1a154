#pragma once

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// Runs every test with a fresh temporary HOME so no test touches the user's folders.
inline int runTestsWithTemporaryHome (int argc, char** argv)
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
