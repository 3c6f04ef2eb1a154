#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

// With full-scale noise in and random settings the loudest sample seen is about +19 dBFS
// (Spring's diffuser gains up to 10.6 at low frequencies, JUCE's reverb at DECAY 2 rings
// close to its 0.98 comb feedback). A chain that runs away grows without limit and passes
// +24 dBFS within a few blocks, so that is the line.
constexpr float loudestAllowed = 16.0f;

inline void fillWithFullScaleNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
}

// The largest magnitude in the buffer; infinity when any sample is not finite.
inline float peakOf (const juce::AudioBuffer<float>& buffer)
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
