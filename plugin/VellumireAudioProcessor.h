/*
 * Declares the reverb processor. Its public parts are the parameter tree, the preset manager and
 * an atomic output level. Its private DSP parts are pre-delay lines, four early-reflection taps
 * per side, three diffusion lines per side, JUCE's reverb and three IIR filters. Each filter is a
 * ProcessorDuplicator, so one shared coefficient object drives every channel. Parameter values are
 * read through raw atomic pointers cached in the constructor. Members are built in declaration
 * order.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

#include "plugin/ToneMode.h"
#include "presets/PresetManager.h"

class VellumireAudioProcessor : public juce::AudioProcessor
{
public:
    VellumireAudioProcessor();
    ~VellumireAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Declared before presetManager, whose constructor is handed this tree. Moving it below would
    // pass a reference to a tree not yet built.
    juce::AudioProcessorValueTreeState valueTreeState;
    PresetManager presetManager;
    // Atomic so that separate threads can write and read it. It starts at -100 dB.
    std::atomic<float> outputLevelDb { -100.0f };

private:
    using DelayLine = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear>;
    using FilterDuplicator = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>,
                                                            juce::dsp::IIR::Coefficients<float>>;

    void prepareFilter (FilterDuplicator& filter, const juce::dsp::ProcessSpec& spec, double sampleRate);
    void updateReverbType (int typeIndex);
    float processDiffusion (float sample, bool leftSide);
    void buildFactoryPresets();

    void updateToneFilter (float character);
    void updateLowCutFilter (float lowCutHz);

    juce::dsp::ProcessSpec processSpec {};
    juce::dsp::Reverb reverb;
    FilterDuplicator toneFilter;
    // Holds a ToneMode as an int and is set back to neutral in prepareToPlay.
    int toneMode = static_cast<int> (ToneMode::neutral);
    // 19200 samples, which is 400 ms at 48 kHz.
    DelayLine preDelayLeft { 19200 };
    DelayLine preDelayRight { 19200 };
    std::array<DelayLine, 4> tapLinesLeft;
    std::array<DelayLine, 4> tapLinesRight;
    // Gains for the taps, in the same order as the 7, 11, 17 and 23 ms base times in
    // updateReverbType, so they fall as the delay grows.
    std::array<float, 4> tapGains { 0.7f, 0.5f, 0.35f, 0.25f };
    std::array<DelayLine, 3> diffusionLinesLeft;
    std::array<DelayLine, 3> diffusionLinesRight;
    // Milliseconds, turned into samples in updateReverbType. At 48 kHz, 3.7 ms is about 178
    // samples, or about 186 on the right, well inside the 960-sample capacity.
    std::array<float, 3> diffusionDelaysMs { 1.5f, 2.3f, 3.7f };
    float diffusionGain = 0.6f;
    float lfoPhase = 0.0f;
    float lfoPhaseIncrement = 0.0f;
    FilterDuplicator typeFilter;
    FilterDuplicator lowCutFilter;
    // Set to -1 at construction and again in prepareToPlay.
    float lastLowCutHz = -1.0f;
    float amPhase = 0.0f;
    float amFrequencyHz = 1500.0f;
    juce::AudioBuffer<float> dryBuffer;
    juce::AudioBuffer<float> wetBuffer;
    std::atomic<float>* typeParam = nullptr;
    std::atomic<float>* characterParam = nullptr;
    std::atomic<float>* sizeParam = nullptr;
    std::atomic<float>* decayParam = nullptr;
    std::atomic<float>* wetParam = nullptr;
    std::atomic<float>* dryParam = nullptr;
    std::atomic<float>* lpFreqParam = nullptr;
    std::atomic<float>* lpOnParam = nullptr;
    // -1 matches no row of the type table. prepareToPlay sets it back to this value.
    int lastTypeIndex = -1;
    // Stays at 44100 until the host calls prepareToPlay.
    double currentSampleRate = 44100.0;
    float lastCharacter = 0.0f;

    // Lets the tests look at the engine's internal state.
    friend struct EngineProbe;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellumireAudioProcessor)
};
