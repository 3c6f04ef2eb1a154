#include "presets/PresetTestSupport.h"

#include <atomic>
#include <thread>

using PresetConcurrency = PresetFixture;

// The host's state thread saves and restores while the message thread loads presets by name.
TEST_F (PresetConcurrency, StateCallsAndPresetLoadsRunSideBySide)
{
    constexpr int iterations = 300;
    const auto names = presets.getPresetList();
    ASSERT_EQ (names.size(), 24);

    std::atomic<bool> started { false };
    std::atomic<int> failedLoads { 0 };
    juce::StringArray namesSeenByStateThread, namesSeenByMessageThread;

    std::thread stateThread ([&]
    {
        while (! started)
            std::this_thread::yield();

        for (int i = 0; i < iterations; ++i)
        {
            juce::MemoryBlock blob;
            processor.getStateInformation (blob);
            processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
            namesSeenByStateThread.add (presets.getCurrentPreset());
        }
    });

    started = true;

    for (int i = 0; i < iterations; ++i)
    {
        if (! presets.loadPreset (names[i % names.size()]))
            ++failedLoads;

        namesSeenByMessageThread.add (presets.getCurrentPreset());
    }

    stateThread.join();

    EXPECT_EQ (failedLoads, 0);

    namesSeenByMessageThread.addArray (namesSeenByStateThread);

    for (const auto& name : namesSeenByMessageThread)
        EXPECT_TRUE (name == "Default" || names.contains (name)) << name;
}
