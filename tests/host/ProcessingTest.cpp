#include "tests/host/HostedPluginTest.h"

#include <cmath>

namespace
{
void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int sample = 0; sample < buffer.getNumSamples(); ++sample)
            buffer.setSample (channel, sample, random.nextFloat() - 0.5f);
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int sample = 0; sample < buffer.getNumSamples(); ++sample)
            if (! std::isfinite (buffer.getSample (channel, sample)))
                return false;

    return true;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int sample = 0; sample < a.getNumSamples(); ++sample)
            largest = std::max (largest, std::abs (a.getSample (channel, sample) - b.getSample (channel, sample)));

    return largest;
}
} // namespace

// WET defaults to 25, so the reverb must show in the output from the first blocks on.
TEST_F (HostedPluginTest, ProcessedNoiseIsFiniteAndCarriesTheReverb)
{
    constexpr int numBlocks = 8;

    plugin->prepareToPlay (sampleRate, blockSize);
    ASSERT_EQ (plugin->getTotalNumInputChannels(), 2);
    ASSERT_EQ (plugin->getTotalNumOutputChannels(), 2);

    juce::Random random (0x5eed);
    juce::AudioBuffer<float> input (2, blockSize);
    juce::AudioBuffer<float> output (2, blockSize);
    juce::MidiBuffer midi;
    float largestChange = 0.0f;

    for (int block = 0; block < numBlocks; ++block)
    {
        fillWithNoise (input, random);
        output.makeCopyOf (input);
        plugin->processBlock (output, midi);

        ASSERT_TRUE (allFinite (output)) << "block " << block;
        largestChange = std::max (largestChange, largestDifference (output, input));
    }

    plugin->releaseResources();

    EXPECT_GT (largestChange, 1.0e-3f);
}
