/*
 * Runs the hosted plug-in on seeded noise and checks that its output stays finite. One test uses
 * default parameters and also checks that the reverb changes the signal. The other pushes every
 * non-bypass parameter to NaN, infinite and out-of-range normalised values in turn. The helpers
 * walk every channel and sample, and largestDifference reads b with a's channel and sample counts.
 */
#include "tests/host/HostedPluginTest.h"

#include <cmath>
#include <limits>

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

    // A fixed seed gives the same noise on every run, so a failing block can be reproduced.
    juce::Random random (0x5eed);
    juce::AudioBuffer<float> input (2, blockSize);
    juce::AudioBuffer<float> output (2, blockSize);
    juce::MidiBuffer midi;
    float largestChange = 0.0f;

    for (int block = 0; block < numBlocks; ++block)
    {
        fillWithNoise (input, random);
        // processBlock works in place, so the untouched input stays behind as the reference for
        // the difference below.
        output.makeCopyOf (input);
        plugin->processBlock (output, midi);

        ASSERT_TRUE (allFinite (output)) << "block " << block;
        // The maximum is kept over all blocks, so one block with audible reverb is enough; output
        // that equals the input gives 0 and fails the 1e-3 threshold.
        largestChange = std::max (largestChange, largestDifference (output, input));
    }

    plugin->releaseResources();

    EXPECT_GT (largestChange, 1.0e-3f);
}

// A host may send any normalised value; JUCE clamps those outside 0..1 but passes NaN on.
TEST_F (HostedPluginTest, ParameterValuesOutsideTheRangeKeepTheAudioFinite)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const float hostValues[] { nan, infinity, -infinity, -0.5f, 1.5f };

    plugin->prepareToPlay (sampleRate, blockSize);

    juce::Random random (0x5eed);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (const auto value : hostValues)
    {
        // Bypass is skipped so that the audio still goes through the plug-in's processing while
        // these values are set.
        for (auto* parameter : plugin->getParameters())
            if (parameter != plugin->getBypassParameter())
                parameter->setValue (value);

        // Several blocks per value, with fresh noise each time, so a value that only goes wrong
        // after state builds up across blocks still fails.
        for (int block = 0; block < 4; ++block)
        {
            fillWithNoise (buffer, random);
            plugin->processBlock (buffer, midi);
            ASSERT_TRUE (allFinite (buffer)) << "every parameter set to " << value << ", block " << block;
            // The noise peaks at 0.5, so a bound of 16 allows a large gain but catches runaway
            // output; only channel 0 is measured.
            EXPECT_LT (buffer.getMagnitude (0, blockSize), 16.0f) << "every parameter set to " << value;
        }
    }

    plugin->releaseResources();
}
