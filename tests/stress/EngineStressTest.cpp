/*
 * Stress tests for the processor: many short-lived instances, a minute of random automation on
 * full-scale noise, and random sample rate and block size changes between blocks. Each block's
 * peak, which peakOf reports as infinity for any non-finite sample, must stay at or below
 * loudestAllowed. Fixed random seeds make every run repeat the same parameter and noise sequence.
 */
#include "support/OutputBound.h"
#include "support/ProcessorFixture.h"

#include <algorithm>
#include <cmath>

namespace
{
// Each parameter at a random legal value, the way a host's automation may move them.
void randomiseParameters (VellumireAudioProcessor& processor, juce::Random& random)
{
    // nextFloat lies in [0, 1), the normalised range, so each value is legal whatever the
    // parameter's plain range.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
}
} // namespace

TEST (EngineStress, TwoHundredInstancesComeAndGo)
{
    for (int i = 0; i < 200; ++i)
    {
        // Each instance is destroyed at the end of its iteration, so construction and teardown
        // both run 200 times.
        auto processor = std::make_unique<VellumireAudioProcessor>();
        processor->prepareToPlay (48000.0, 64);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        // One silent block must leave the output meter at -100 dB.
        ASSERT_FLOAT_EQ (processor->outputLevelDb.load(), -100.0f) << "instance " << i;
    }
}

using EngineStressFixture = ProcessorFixture;

TEST_F (EngineStressFixture, SixtySecondsOfRandomAutomationStayFiniteAndBounded)
{
    constexpr int blockSize = 256;
    prepare (48000.0, blockSize);
    juce::Random random (2024);
    juce::AudioBuffer<float> buffer (2, blockSize);
    float loudest = 0.0f;

    // 60 * 48000 / 256 = 11250 blocks, one minute of audio at 48 kHz.
    for (int block = 0; block < 60 * 48000 / blockSize; ++block)
    {
        randomiseParameters (processor, random);
        fillWithFullScaleNoise (buffer, random);
        runBlock (buffer);
        const float peak = peakOf (buffer);
        // ASSERT stops at the first block over the bound, so its index is the one reported.
        ASSERT_LE (peak, loudestAllowed) << "block " << block;
        loudest = std::max (loudest, peak);
    }

    std::cout << "loudest sample: " << loudest << " (" << juce::Decibels::gainToDecibels (loudest) << " dBFS)\n";
}

TEST_F (EngineStressFixture, SampleRatesAndBlockSizesChangeBetweenBlocks)
{
    const double rates[] = { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };
    const int sizes[] = { 1, 7, 64, 512, 4096 };
    juce::Random random (99);

    for (int round = 0; round < 120; ++round)
    {
        const double rate = rates[random.nextInt (static_cast<int> (std::size (rates)))];
        const int size = sizes[random.nextInt (static_cast<int> (std::size (sizes)))];
        // The same processor is prepared again each round, with settings randomised afterwards.
        prepare (rate, size);
        randomiseParameters (processor, random);

        juce::AudioBuffer<float> buffer (2, size);
        // About 8192 samples per round whatever the size: 1 + 8192 / 7 = 1171 blocks of 7, or 3
        // blocks of 4096.
        for (int block = 0; block < 1 + 8192 / size; ++block)
        {
            fillWithFullScaleNoise (buffer, random);
            runBlock (buffer);
            ASSERT_LE (peakOf (buffer), loudestAllowed) << rate << " Hz, " << size << " samples";
        }
    }
}
