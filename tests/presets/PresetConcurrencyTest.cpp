/*
 * Runs three threads against one processor and its preset manager to show that preset loads, state
 * saves and restores, and audio processing can overlap. None of the loads may fail, the output
 * level must stay finite, and no thread may see an unknown preset name. The test body loads each
 * factory name in turn, the state thread round-trips the saved state, and the audio thread
 * processes random blocks while setting random parameters. Both helper threads spin on `started`
 * so all three begin together.
 */
#include "presets/PresetTestSupport.h"
#include "support/StateBlob.h"

#include <atomic>
#include <cmath>
#include <thread>

using PresetConcurrency = PresetFixture;

// The host's state thread saves and restores while the message thread loads presets by name
// and the audio thread processes blocks under automation.
TEST_F (PresetConcurrency, StateCallsPresetLoadsAndAudioRunSideBySide)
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
            restoreState (processor, saveState (processor));
            namesSeenByStateThread.add (presets.getCurrentPreset());
        }
    });

    processor.prepareToPlay (48000.0, 128);
    std::atomic<bool> finished { false };
    std::atomic<int> processedBlocks { 0 };

    std::thread audioThread ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        juce::Random random (5);

        while (! started)
            std::this_thread::yield();

        // Processing keeps going until the state thread has been joined and at least `iterations`
        // blocks have run, so every state call overlaps audio; with 300 iterations that is at
        // least 300 blocks.
        while (! finished || processedBlocks < iterations)
        {
            processor.getParameters()[random.nextInt (8)]->setValueNotifyingHost (random.nextFloat());
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
            ++processedBlocks;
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
    finished = true;
    audioThread.join();

    EXPECT_GE (processedBlocks, iterations);
    EXPECT_TRUE (std::isfinite (processor.outputLevelDb.load()));

    EXPECT_EQ (failedLoads, 0);

    // Each array is written by one thread only and read only after that thread is joined, so
    // neither needs a lock.
    namesSeenByMessageThread.addArray (namesSeenByStateThread);

    // "Default" is allowed because it is the current name until the first load finishes.
    for (const auto& name : namesSeenByMessageThread)
        EXPECT_TRUE (name == "Default" || names.contains (name)) << name;
}
