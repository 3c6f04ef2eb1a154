/*
 * Checks what the processor reports to a host: name, tail, MIDI flags, editor, bus names and
 * layouts, build-time identity macros, and one fixed program. It also checks the engine's state,
 * read through the probe, before and after preparation. prepareToPlay resets the per-block caches
 * to their unset values and takes the spec's channel count from the output bus. Delay-line
 * capacities stay fixed in samples across sample rates, and releaseResources leaves prepared state
 * in place.
 */
#include "support/ProcessorFixture.h"

using ProcessorIdentity = ProcessorFixture;

TEST_F (ProcessorIdentity, AnswersTheHostAsAStereoReverbEffect)
{
    EXPECT_EQ (processor.getName(), "Vellumire");
    // Hosts read the tail length to know how long output continues after input stops.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 10.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}

TEST_F (ProcessorIdentity, BuildSettingsCarryThePluginIdentity)
{
    // The identity comes from the build's JucePlugin_ macros. Strings are compared with STREQ, and
    // the four-character codes are compared as integers.
    EXPECT_STREQ (JucePlugin_Name, "Vellumire");
    EXPECT_STREQ (JucePlugin_Manufacturer, "Brindell Audio");
    EXPECT_STREQ (JucePlugin_VersionString, "1.5.5");
    EXPECT_EQ (JucePlugin_ManufacturerCode, 0x42724175); // 'BrAu'
    EXPECT_EQ (JucePlugin_PluginCode, 0x4272566d);       // 'BrVm'
    EXPECT_STREQ (JucePlugin_Vst3Category, "Fx");
    EXPECT_EQ (JucePlugin_IsSynth, 0);
    EXPECT_EQ (JucePlugin_WantsMidiInput, 0);
    EXPECT_EQ (JucePlugin_ProducesMidiOutput, 0);
    EXPECT_EQ (JucePlugin_IsMidiEffect, 0);
    EXPECT_EQ (JUCE_VST3_CAN_REPLACE_VST2, 0);
}

TEST_F (ProcessorIdentity, OffersOneNamedProgramThatCannotChange)
{
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // Out-of-range program indices, above or below, give an empty name rather than failing.
    EXPECT_EQ (processor.getProgramName (1), "");
    EXPECT_EQ (processor.getProgramName (-1), "");

    processor.setCurrentProgram (0);
    // Selecting the only program and renaming it are accepted but change nothing.
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST_F (ProcessorIdentity, StartsUnpreparedWithItsInitialValues)
{
    EXPECT_FLOAT_EQ (processor.outputLevelDb.load(), -100.0f);
    // Before any preparation the rate reads 44100, and the caches hold their unset values: -1 for
    // the type index and low-cut cutoff, tone mode 1 and CHARACTER 0.
    EXPECT_DOUBLE_EQ (probe.currentSampleRate(), 44100.0);
    EXPECT_EQ (probe.lastTypeIndex(), -1);
    EXPECT_EQ (probe.toneMode(), 1);
    EXPECT_FLOAT_EQ (probe.lastLowCutHz(), -1.0f);
    EXPECT_FLOAT_EQ (probe.lastCharacter(), 0.0f);

    // Capacities in samples are set at construction on both sides: one pre-delay, four tap lines
    // and three diffusion lines each.
    EXPECT_EQ (probe.preDelay (true).getMaximumDelayInSamples(), 19200);
    EXPECT_EQ (probe.preDelay (false).getMaximumDelayInSamples(), 19200);
    for (bool left : { true, false })
    {
        for (size_t n = 0; n < 4; ++n)
            EXPECT_EQ (probe.tapLine (left, n).getMaximumDelayInSamples(), 9600);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ (probe.diffusionLine (left, k).getMaximumDelayInSamples(), 960);
    }
}

TEST_F (ProcessorIdentity, PreparationSizesForTheOutputsAndKeepsCapacities)
{
    prepare (48000.0, 256);
    runSilentBlock();

    // The second preparation, at 96 kHz, must clear the caches the first block filled while
    // capacities stay as constructed.
    prepare (96000.0, 256);
    const auto& spec = probe.processSpec();
    EXPECT_DOUBLE_EQ (spec.sampleRate, 96000.0);
    EXPECT_EQ (spec.maximumBlockSize, 256u);
    EXPECT_EQ (spec.numChannels, 2u);
    EXPECT_DOUBLE_EQ (probe.currentSampleRate(), 96000.0);
    EXPECT_EQ (probe.lastTypeIndex(), -1) << "a new preparation must force the type update";
    EXPECT_EQ (probe.toneMode(), 1);
    EXPECT_FLOAT_EQ (probe.lastLowCutHz(), -1.0f);
    EXPECT_EQ (probe.preDelay (true).getMaximumDelayInSamples(), 19200);
    EXPECT_EQ (probe.tapLine (false, 3).getMaximumDelayInSamples(), 9600);
    EXPECT_EQ (probe.diffusionLine (false, 2).getMaximumDelayInSamples(), 960);
}

TEST_F (ProcessorIdentity, MonoOutputPreparesOneChannel)
{
    ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
    prepare (48000.0, 128);
    // A mono output bus gives a one-channel spec, and a one-channel block then passes signal to
    // the meter.
    EXPECT_EQ (probe.processSpec().numChannels, 1u);

    juce::AudioBuffer<float> buffer (1, 128);
    buffer.clear();
    buffer.setSample (0, 0, 1.0f);
    runBlock (buffer);
    EXPECT_GT (processor.outputLevelDb.load(), -100.0f);
}

TEST_F (ProcessorIdentity, ReleaseKeepsThePreparedState)
{
    prepare();
    runSilentBlock();
    // releaseResources keeps the cached type and prepared spec, so blocks can run afterwards
    // without a new prepare.
    processor.releaseResources();

    EXPECT_EQ (probe.lastTypeIndex(), 1);
    EXPECT_EQ (probe.processSpec().numChannels, 2u);

    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    buffer.setSample (0, 0, 0.5f);
    runBlock (buffer);
    // The meter reads the dry 0.5 as 20·log10(0.5) ≈ -6.02 dB.
    EXPECT_NEAR (processor.outputLevelDb.load(), -6.02f, 0.01f);
}

TEST_F (ProcessorIdentity, CreationHookMakesAProcessor)
{
    // The creation hook hands over a new processor, owned here by the unique_ptr, which must be
    // the concrete type.
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    ASSERT_NE (dynamic_cast<VellumireAudioProcessor*> (created.get()), nullptr);
}
