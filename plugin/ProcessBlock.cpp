/*
 * Processes one block of reverb. It reads every parameter, putting the default in place of a
 * non-finite value, and picks a row of the type table. For each sample it sends the input through
 * pre-delay, early-reflection taps, optional diffusion, LFO wobble and amplitude shimmer into
 * wetBuffer. Then JUCE's reverb, the type filter, the tone filter and the low cut run over that
 * wet signal, and each channel is mixed with a saved copy of the dry input. Delay lines, phases,
 * filters and the last-used values persist across blocks in the processor, so each block continues
 * where the previous one stopped.
 */
#include "plugin/FilterFrequency.h"
#include "plugin/ParameterDefaults.h"
#include "plugin/ReverbTypeTable.h"
#include "plugin/VellumireAudioProcessor.h"

#include <cmath>

namespace
{
// The float nearest two pi.
constexpr float twoPi = 6.2831855f;
constexpr float wobbleDepth = 0.03f;
// The right channel's wobble runs half a radian ahead of the left.
constexpr float wobbleRightLead = 0.5f;
constexpr float shimmerDepth = 0.08f;
// This gain is exactly -100 dB, the level reported for silence.
constexpr float silenceThreshold = 0.00001f;

float advancePhase (float phase, float increment)
{
    phase += increment;
    // One subtraction keeps the phase in [0, 2π) as long as the increment is below 2π, so sin
    // never gets a large argument.
    if (phase >= twoPi)
        phase -= twoPi;
    return phase;
}

// JUCE clamps a host's normalised values into range but passes NaN through to the raw value.
float finiteOr (float value, float fallback)
{
    return std::isfinite (value) ? value : fallback;
}

int clampedTypeIndex (float typeValue)
{
    // The cast truncates toward zero, so 2.7 gives 2 and -0.5 gives 0; jlimit then keeps 9 at 5
    // and -3 at 0.
    return juce::jlimit (0, numReverbTypes - 1, static_cast<int> (typeValue));
}

ToneMode toneModeFor (float character)
{
    // Only character within ±0.5 of zero, on the -100 to 100 range, leaves the tone filter off.
    if (character < -0.5f)
        return ToneMode::dark;
    if (character > 0.5f)
        return ToneMode::bright;
    return ToneMode::neutral;
}
} // namespace

void VellumireAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    if (n == 0)
        return;

    // Outputs with no matching input are silenced; with one input and two outputs, channel 1 is
    // cleared.
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        if (ch < buffer.getNumChannels())
            buffer.clear (ch, 0, n);

    // Channels beyond those prepared (more inputs than outputs) are left as they are.
    const int c = juce::jmin (buffer.getNumChannels(), static_cast<int> (processSpec.numChannels));
    // Returning here leaves outputLevelDb at its previous value.
    if (c == 0)
        return;

    const float typeValue = finiteOr (typeParam->load(), ParameterDefaults::type);
    const float character = finiteOr (characterParam->load(), ParameterDefaults::character);
    const float size = finiteOr (sizeParam->load(), ParameterDefaults::size);
    const float decay = finiteOr (decayParam->load(), ParameterDefaults::decay);
    const float wet = finiteOr (wetParam->load(), ParameterDefaults::wet);
    const float dry = finiteOr (dryParam->load(), ParameterDefaults::dry);
    const float lowCutHz = finiteOr (lpFreqParam->load(), ParameterDefaults::lowCutHz);
    const bool lowCutOn = finiteOr (lpOnParam->load(), ParameterDefaults::lowCutOn) >= 0.5f;

    const int typeIndex = clampedTypeIndex (typeValue);
    const auto& row = reverbTypeTable[static_cast<size_t> (typeIndex)];

    // Only a change of type calls updateReverbType; every other parameter applies anew each block.
    if (typeIndex != lastTypeIndex)
    {
        updateReverbType (typeIndex);
        lastTypeIndex = typeIndex;
    }

    // Size 50, a scale of 0.5 and decay 1 give (0.5 × 0.5 + 0.5) × 0.5 × 1 = 0.375; size 100, a
    // scale of 0.85 and decay 2 give 1.7, which is clamped to 1.
    const float roomSize = juce::jlimit (0.0f, 1.0f, ((size / 100.0f) * 0.5f + 0.5f) * row.roomScale * decay);
    // Longer decay lowers damping: 0.5 / 2 = 0.25, while 0.5 / 0.5 = 1 sits at the limit.
    const float damping = juce::jlimit (0.0f, 1.0f, row.damping / decay);
    const float wetGain = wet / 100.0f;
    const float dryGain = dry / 100.0f;

    // The buffer is reallocated only when a block needs more space than it already has; the copy
    // below fills it, so its old contents are not kept.
    dryBuffer.setSize (c, n, false, false, true);
    for (int ch = 0; ch < c; ++ch)
        dryBuffer.copyFrom (ch, 0, buffer, ch, 0, n);

    const float* left = buffer.getReadPointer (0);
    // A mono input feeds the same channel to both pre-delay lines.
    const float* right = buffer.getReadPointer (c >= 2 ? 1 : 0);

    const float sr = static_cast<float> (currentSampleRate);
    // Milliseconds become samples: 15 ms at 48 kHz is 720 samples.
    const float preDelay = row.preDelayMs / 1000.0f * sr;
    preDelayLeft.setDelay (preDelay);
    preDelayRight.setDelay (preDelay);

    wetBuffer.setSize (c, n, false, false, true);
    // Channels above the first two are never written by the loop, so clearing leaves them silent.
    wetBuffer.clear();

    float* wetLeft = wetBuffer.getWritePointer (0);
    float* wetRight = c >= 2 ? wetBuffer.getWritePointer (1) : nullptr;
    const float amPhaseIncrement = twoPi * amFrequencyHz / sr;

    for (int i = 0; i < n; ++i)
    {
        // Each sample is pushed before it is popped, so the pop returns the sample from the set
        // delay earlier.
        preDelayLeft.pushSample (0, left[i]);
        preDelayRight.pushSample (0, right[i]);
        const float delayedLeft = preDelayLeft.popSample (0);
        const float delayedRight = preDelayRight.popSample (0);

        float sumLeft = 0.0f;
        float sumRight = 0.0f;
        // Both banks and tapGains are indexed by the left bank's size, so each must be at least
        // that long.
        for (size_t t = 0; t < tapLinesLeft.size(); ++t)
        {
            tapLinesLeft[t].pushSample (0, delayedLeft);
            tapLinesRight[t].pushSample (0, delayedRight);
            sumLeft += tapGains[t] * tapLinesLeft[t].popSample (0);
            sumRight += tapGains[t] * tapLinesRight[t].popSample (0);
        }

        // The direct pre-delayed signal is kept and the taps are added at the row's early level.
        float l = delayedLeft + sumLeft * row.earlyLevel;
        float r = delayedRight + sumRight * row.earlyLevel;

        if (row.diffusion)
        {
            l = processDiffusion (l, true);
            r = processDiffusion (r, false);
        }

        // The LFO phase advances only while the type uses it and is kept between blocks.
        if (row.lfoRateHz > 0.0f)
        {
            lfoPhase = advancePhase (lfoPhase, lfoPhaseIncrement);
            // The gain swings between 0.97 and 1.03.
            l = l * (1.0f + wobbleDepth * std::sin (lfoPhase));
            r = r * (1.0f + wobbleDepth * std::sin (lfoPhase + wobbleRightLead));
        }

        if (row.shimmerAm)
        {
            amPhase = advancePhase (amPhase, amPhaseIncrement);
            const float s = std::sin (amPhase);
            // That is l × (1 + 0.08 sin), a gain swing of ±8%.
            l = l + s * l * shimmerDepth;
            r = r + s * r * shimmerDepth;
        }

        wetLeft[i] = l;
        if (wetRight != nullptr)
            wetRight[i] = r;
    }

    juce::dsp::Reverb::Parameters reverbParameters;
    reverbParameters.roomSize = roomSize;
    reverbParameters.damping = damping;
    // The reverb returns only its wet signal; the wet and dry balance is set later by wetGain and
    // dryGain.
    reverbParameters.wetLevel = 1.0f;
    reverbParameters.dryLevel = 0.0f;
    reverbParameters.width = row.width;
    reverbParameters.freezeMode = 0.0f;
    reverb.setParameters (reverbParameters);

    juce::dsp::AudioBlock<float> wetBlock (wetBuffer);
    juce::dsp::ProcessContextReplacing<float> wetContext (wetBlock);

    // JUCE's reverb handles mono and stereo only; wider blocks pass through it unchanged.
    if (c <= 2)
        reverb.process (wetContext);

    // filterKind is stored as an int and compared as the enum.
    if (static_cast<TypeFilterKind> (row.filterKind) != TypeFilterKind::none)
        typeFilter.process (wetContext);

    // Called every block, even when neutral, so that a change of mode is noticed and the filter
    // reset.
    updateToneFilter (character);
    if (toneMode != static_cast<int> (ToneMode::neutral))
        toneFilter.process (wetContext);

    if (lowCutOn)
    {
        // Coefficients are updated only while the low cut is on; lastLowCutHz keeps its value
        // through off periods.
        updateLowCutFilter (lowCutHz);
        lowCutFilter.process (wetContext);
    }

    float peak = 0.0f;
    for (int ch = 0; ch < c; ++ch)
    {
        float* out = buffer.getWritePointer (ch);
        // Output is dry × dryGain + wet × wetGain; the defaults of 100 and 25 give gains of 1.0
        // and 0.25.
        juce::FloatVectorOperations::copyWithMultiply (out, dryBuffer.getReadPointer (ch), dryGain, n);
        juce::FloatVectorOperations::addWithMultiply (out, wetBuffer.getReadPointer (ch), wetGain, n);
        // The peak covers only the first c channels.
        peak = juce::jmax (peak, buffer.getMagnitude (ch, 0, n));
    }

    const float levelDb = peak > silenceThreshold ? juce::Decibels::gainToDecibels (peak) : -100.0f;
    outputLevelDb.store (levelDb, std::memory_order_relaxed);
}

void VellumireAudioProcessor::updateToneFilter (float character)
{
    const auto mode = toneModeFor (character);

    if (static_cast<int> (mode) != toneMode)
    {
        toneFilter.reset();
        toneMode = static_cast<int> (mode);
        // Setting lastCharacter 1 below character makes the check below see a difference of 1,
        // above 0.1, so coefficients are made for the new mode.
        lastCharacter = character - 1.0f;
    }

    // Changes of 0.1 or less keep the current coefficients.
    if (mode == ToneMode::neutral || std::abs (character - lastCharacter) <= 0.1f)
        return;

    using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;

    if (mode == ToneMode::dark)
    {
        // At -100, x is 0 and the cutoff 2000 Hz; at -50.5 it is 11000 Hz; at -1, x is 1 and the
        // cutoff 20000 Hz.
        const float x = juce::jlimit (0.0f, 1.0f, (character + 100.0f) / 99.0f);
        const float cutoffHz = juce::jlimit (2000.0f, 20000.0f, 2000.0f + 18000.0f * x);
        *toneFilter.state = Coefficients::makeLowPass (currentSampleRate,
                                                       FilterFrequency::belowNyquist (cutoffHz, currentSampleRate));
    }
    else
    {
        // Character 50 gives a 3 dB shelf and 100 gives 6 dB.
        const float gainDb = 6.0f * juce::jlimit (0.0f, 1.0f, character / 100.0f);
        const float shelfHz = FilterFrequency::belowNyquist (4000.0f, currentSampleRate);
        *toneFilter.state = Coefficients::makeHighShelf (currentSampleRate, shelfHz, 0.707f,
                                                         juce::Decibels::decibelsToGain (gainDb));
    }

    lastCharacter = character;
}

void VellumireAudioProcessor::updateLowCutFilter (float lowCutHz)
{
    // Changes of 0.5 Hz or less keep the current coefficients.
    if (std::abs (lowCutHz - lastLowCutHz) <= 0.5f)
        return;

    *lowCutFilter.state = juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (
        currentSampleRate, FilterFrequency::belowNyquist (lowCutHz, currentSampleRate));
    lastLowCutHz = lowCutHz;
}

float VellumireAudioProcessor::processDiffusion (float sample, bool leftSide)
{
    // Each side has its own bank, so the two channels never share delay state.
    auto& bank = leftSide ? diffusionLinesLeft : diffusionLinesRight;
    const float g = diffusionGain;

    for (auto& stage : bank)
    {
        // The line is read before the new value is written; each stage feeds its delayed output
        // back at gain g, and the stages run in series.
        const float delayed = stage.popSample (0);
        stage.pushSample (0, sample + g * delayed);
        sample = g * (sample - g * delayed) + delayed;
    }

    return sample;
}
