/*
 * Gives tests direct reads, and a few writable references, into the processor's private engine
 * state: its process spec, reverb, three filter duplicators, delay lines, LFO phase and cached
 * last values. The probe holds only a reference, so it must not outlive the processor it was built
 * on.
 */
#pragma once

#include "plugin/VellumireAudioProcessor.h"

// Read access to the engine's private state for the tests.
struct EngineProbe
{
    using DelayLine = VellumireAudioProcessor::DelayLine;
    using FilterDuplicator = VellumireAudioProcessor::FilterDuplicator;

    explicit EngineProbe (VellumireAudioProcessor& p) : processor (p) {}

    const juce::dsp::ProcessSpec& processSpec() const { return processor.processSpec; }
    juce::dsp::Reverb& reverb() { return processor.reverb; }
    FilterDuplicator& toneFilter() { return processor.toneFilter; }
    FilterDuplicator& typeFilter() { return processor.typeFilter; }
    FilterDuplicator& lowCutFilter() { return processor.lowCutFilter; }
    int toneMode() const { return processor.toneMode; }
    // left picks the left channel's line, otherwise the right one.
    DelayLine& preDelay (bool left) { return left ? processor.preDelayLeft : processor.preDelayRight; }
    // n and k go straight into the processor's arrays with no range check here.
    DelayLine& tapLine (bool left, size_t n) { return left ? processor.tapLinesLeft[n] : processor.tapLinesRight[n]; }
    DelayLine& diffusionLine (bool left, size_t k)
    {
        return left ? processor.diffusionLinesLeft[k] : processor.diffusionLinesRight[k];
    }
    // A writable reference, so a test can set the LFO phase before running a block.
    float& lfoPhase() { return processor.lfoPhase; }
    float lfoPhaseIncrement() const { return processor.lfoPhaseIncrement; }
    float lastLowCutHz() const { return processor.lastLowCutHz; }
    int lastTypeIndex() const { return processor.lastTypeIndex; }
    double currentSampleRate() const { return processor.currentSampleRate; }
    float lastCharacter() const { return processor.lastCharacter; }

private:
    VellumireAudioProcessor& processor;
};
