#pragma once

#include <juce_core/juce_core.h>

// JUCE's IIR designs put their poles outside the unit circle once the frequency passes half the
// sample rate, so a filter asked for more than it can have gets the highest it can safely take.
// The limit lies above 20 kHz at 44.1 kHz, so there and above it never acts.
namespace FilterFrequency
{
constexpr double highestFractionOfSampleRate = 0.49;

inline float belowNyquist (float frequencyHz, double sampleRate)
{
    return juce::jmin (frequencyHz, static_cast<float> (sampleRate * highestFractionOfSampleRate));
}
} // namespace FilterFrequency
