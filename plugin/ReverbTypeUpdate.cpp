/*
 * Applies one row of the reverb type table to the processor's per-type state: the LFO step, the
 * early-reflection tap delays, the diffusion delays and the type filter's coefficients.
 * Millisecond times become sample counts at the current sample rate, and each right-channel line
 * is set a little longer than its left partner. The filter coefficients are written into the
 * filter's shared state object.
 */
#include "plugin/FilterFrequency.h"
#include "plugin/ReverbTypeTable.h"
#include "plugin/VellumireAudioProcessor.h"

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr std::array<float, 4> tapBaseTimesMs { 7.0f, 11.0f, 17.0f, 23.0f };
constexpr float rightTapSpread = 1.07f;
constexpr float rightDiffusionSpread = 1.05f;
} // namespace

void VellumireAudioProcessor::updateReverbType (int typeIndex)
{
    const auto& row = reverbTypeTable[static_cast<size_t> (typeIndex)];
    const auto sr = static_cast<float> (currentSampleRate);

    // Radians per sample. At 48 kHz a 0.5 Hz rate gives 0.5 × 2π / 48000 ≈ 6.5e-5. A rate of zero
    // or below leaves the phase standing still.
    lfoPhaseIncrement = row.lfoRateHz > 0.0f ? row.lfoRateHz * twoPi / sr : 0.0f;

    for (size_t n = 0; n < tapBaseTimesMs.size(); ++n)
    {
        // At 48 kHz, a tapScale of 2 on the 23 ms tap gives 2 × 23 / 1000 × 48000 = 2208 samples.
        // The lines are sized to 9600 in the constructor.
        const float delay = row.tapScale * tapBaseTimesMs[n] / 1000.0f * sr;
        tapLinesLeft[n].setDelay (delay);
        // The right taps are 7% longer, so the reflections on the two sides do not land together.
        tapLinesRight[n].setDelay (delay * rightTapSpread);
    }

    // These times do not depend on the row, so only the sample rate changes them.
    for (size_t k = 0; k < diffusionDelaysMs.size(); ++k)
    {
        const float delay = diffusionDelaysMs[k] / 1000.0f * sr;
        diffusionLinesLeft[k].setDelay (delay);
        diffusionLinesRight[k].setDelay (delay * rightDiffusionSpread);
    }

    // Assigning plain arrays keeps the shared coefficient storage: no heap work here.
    using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;
    const float gain = juce::Decibels::decibelsToGain (row.filterGainDb);
    const float frequencyHz = FilterFrequency::belowNyquist (row.filterFreqHz, currentSampleRate);
    auto& coefficients = *typeFilter.state;

    // Kind none, and any value outside 0 to 4, leaves the coefficients already in place, either
    // from the previous type or from preparation.
    switch (static_cast<TypeFilterKind> (row.filterKind))
    {
        case TypeFilterKind::lowShelf:
            coefficients = Coefficients::makeLowShelf (currentSampleRate, frequencyHz, row.filterQ, gain);
            break;
        case TypeFilterKind::highShelf:
            coefficients = Coefficients::makeHighShelf (currentSampleRate, frequencyHz, row.filterQ, gain);
            break;
        case TypeFilterKind::peak:
            coefficients = Coefficients::makePeakFilter (currentSampleRate, frequencyHz, row.filterQ, gain);
            break;
        case TypeFilterKind::highPass:
            // A high-pass takes no gain, so filterGainDb has no effect here.
            coefficients = Coefficients::makeHighPass (currentSampleRate, frequencyHz, row.filterQ);
            break;
        case TypeFilterKind::none:
            break;
    }
}
