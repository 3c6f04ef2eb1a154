#include "support/ProcessorFixture.h"

#include <algorithm>
#include <cmath>

namespace
{
// Each parameter at a random legal value, the way a host's automation may move them.
void randomiseParameters (VellumireAudioProcessor& processor, juce::Random& random)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
}

void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
}

float peakOf (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float s = buffer.getSample (ch, i);
            if (! std::isfinite (s))
                return std::numeric_limits<float>::infinity();
            peak = std::max (peak, std::abs (s));
        }
    return peak;
}

// With full-scale noise in and random settings the loudest sample seen is about +19 dBFS
// (Spring's diffuser gains up to 10.6 at low frequencies, JUCE's reverb at DECAY 2 rings
// close to its 0.98 comb feedback). A chain that runs away grows without limit and passes
// +24 dBFS within a few blocks, so that is the line.
constexpr float loudestAllowed = 16.0f;
} // namespace

TEST (EngineStress, TwoHundredInstancesComeAndGo)
{
    for (int i = 0; i < 200; ++i)
    {
        auto processor = std::make_unique<VellumireAudioProcessor>();
        processor->prepareToPlay (48000.0, 64);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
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

    for (int block = 0; block < 60 * 48000 / blockSize; ++block)
    {
        randomiseParameters (processor, random);
        fillWithNoise (buffer, random);
        runBlock (buffer);
        const float peak = peakOf (buffer);
        ASSERT_LE (peak, loudestAllowed) << "block " << block;
        loudest = std::max (loudest, peak);
    }

    std::cout << "loudest sample: " << loudest << " (" << juce::Decibels::gainToDecibels (loudest) << " dBFS)\n";
}

TEST_F (EngineStressFixture, SampleRatesAndBlockSizesChangeBetweenBlocks)
{
    const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
    const int sizes[] = { 1, 7, 64, 512, 4096 };
    juce::Random random (99);

    for (int round = 0; round < 60; ++round)
    {
        const double rate = rates[random.nextInt (4)];
        const int size = sizes[random.nextInt (5)];
        prepare (rate, size);
        randomiseParameters (processor, random);

        juce::AudioBuffer<float> buffer (2, size);
        for (int block = 0; block < 1 + 8192 / size; ++block)
        {
            fillWithNoise (buffer, random);
            runBlock (buffer);
            ASSERT_LE (peakOf (buffer), loudestAllowed) << rate << " Hz, " << size << " samples";
        }
    }
}
