/*
 * Drives processBlock through the shared fixture and inspects the engine through its probe. It
 * covers the reverb settings chosen per block, which tone filter CHARACTER selects and when its
 * coefficients are recomputed, the low-cut switch and its hysteresis, the output meter, and mono,
 * four-channel, channel-less and unprepared cases. Each test starts prepared at 48 kHz with
 * 512-sample blocks; tests that need another size call prepare again, starting from reset filter
 * and delay state. Parameters are set either through setPlain or by storing straight into the raw
 * atomics, which lets values fall between interval steps.
 */
#include "support/OutputBound.h"
#include "support/ProcessorFixture.h"

#include <numeric>
#include <vector>

namespace
{
// Copies the first five raw coefficients so two filter states can be compared by value. The
// filter's coefficients must hold at least five numbers, as a second-order JUCE IIR design does.
std::array<float, 5> rawCoefficients (EngineProbe::FilterDuplicator& filter)
{
    const float* raw = filter.state->getRawCoefficients();
    return { raw[0], raw[1], raw[2], raw[3], raw[4] };
}
} // namespace

class ProcessBlock : public ProcessorFixture
{
protected:
    // Each test here runs at 48 kHz, which gainDb also assumes when it evaluates the response.
    void SetUp() override { prepare (48000.0, 512); }

    // Stores straight into the raw atomic, bypassing the parameter and its interval, so off-grid
    // values such as -49.95 or 0.49 reach the engine.
    void setRaw (const char* id, float plainValue) { processor.valueTreeState.getRawParameterValue (id)->store (plainValue); }

    double gainDb (EngineProbe::FilterDuplicator& filter, double frequencyHz)
    {
        // The -200 dB floor keeps a zero magnitude from becoming minus infinity.
        return juce::Decibels::gainToDecibels (filter.state->getMagnitudeForFrequency (frequencyHz, 48000.0), -200.0);
    }
};

TEST_F (ProcessBlock, EmptyBlockChangesNothing)
{
    juce::AudioBuffer<float> empty (2, 0);
    // An empty block returns before reading any parameter, so the type cache stays at its unset -1
    // and the meter at its initial -100 dB.
    runBlock (empty);
    EXPECT_FLOAT_EQ (processor.outputLevelDb.load(), -100.0f);
    EXPECT_EQ (probe.lastTypeIndex(), -1) << "no parameter may be read for an empty block";

    juce::AudioBuffer<float> loud (2, 32);
    loud.clear();
    loud.setSample (1, 3, 1.0f);
    // A single full-scale sample gives a peak of 1, which is 0 dB.
    runBlock (loud);
    EXPECT_NEAR (processor.outputLevelDb.load(), 0.0f, 1.0e-4f);

    // An empty block leaves the meter where the last real block put it rather than resetting it.
    runBlock (empty);
    EXPECT_NEAR (processor.outputLevelDb.load(), 0.0f, 1.0e-4f);
}

TEST_F (ProcessBlock, PerBlockReverbSettings)
{
    struct Case
    {
        int type;
        float size, decay;
        float roomSize, damping, width;
    };

    // wetLevel 1 and dryLevel 0 in every case: JUCE's reverb runs fully wet, and WET and DRY are
    // not passed to it.
    const Case cases[] = {
        { room, 50.0f, 1.0f, 0.375f, 0.5f, 1.0f },         // the defaults
        { ambient, 100.0f, 2.0f, 1.0f, 0.05f, 1.0f },      // 1.9 limited to 1
        { booth, 50.0f, 0.5f, 0.05625f, 1.0f, 0.6f },      // damping 1.7 limited to 1
        { spring, 0.0f, 1.0f, 0.175f, 0.4f, 0.7f },
    };

    for (const auto& c : cases)
    {
        setPlain ("TYPE", static_cast<float> (c.type));
        setPlain ("SIZE", c.size);
        setPlain ("DECAY", c.decay);
        // Settings are taken at block time, so a block must run before the reverb's parameters
        // show the new values.
        runSilentBlock();

        const auto parameters = probe.reverb().getParameters();
        SCOPED_TRACE ("type " + std::to_string (c.type));
        EXPECT_FLOAT_EQ (parameters.roomSize, c.roomSize);
        EXPECT_FLOAT_EQ (parameters.damping, c.damping);
        EXPECT_FLOAT_EQ (parameters.width, c.width);
        EXPECT_FLOAT_EQ (parameters.wetLevel, 1.0f);
        EXPECT_FLOAT_EQ (parameters.dryLevel, 0.0f);
        EXPECT_FLOAT_EQ (parameters.freezeMode, 0.0f);
    }
}

TEST_F (ProcessBlock, CharacterChoosesTheToneFilter)
{
    struct Case
    {
        float character;
        int mode;
        double frequencyHz; // where the response is checked
        double gainDb;
    };

    // Mode 0 is the low-pass, 1 neutral, 2 the high shelf. The low-pass cutoff is checked at its
    // -3.01 dB point and follows 2000 + 18000 × (100 + c) / 99 Hz: c = -50 gives ≈ 11090.9 Hz. The
    // ratio reaches 1 at -1, and -0.6 still selects the low-pass. The shelf lifts 20 kHz by 3 dB
    // at 50 and 6 dB at 100, and leaves 100 Hz at 0 dB.
    const Case cases[] = {
        { -100.0f, 0, 2000.0, -3.01 },       // low-pass at 2 kHz
        { -50.0f, 0, 11090.9, -3.01 },       // divisor 99: 2000 + 18000 * 50/99
        { -1.0f, 0, 20000.0, -3.01 },        // the ratio reaches 1 at -1
        { -0.6f, 0, 20000.0, -3.01 },
        { 50.0f, 2, 20000.0, 3.0 },          // high shelf at 4 kHz
        { 100.0f, 2, 20000.0, 6.0 },
        { 100.0f, 2, 100.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("CHARACTER " + std::to_string (c.character));
        setRaw ("CHARACTER", c.character);
        runSilentBlock();
        EXPECT_EQ (probe.toneMode(), c.mode);
        EXPECT_NEAR (gainDb (probe.toneFilter(), c.frequencyHz), c.gainDb, 0.1);
        EXPECT_FLOAT_EQ (probe.lastCharacter(), c.character);
    }

    // Only values within ±0.5 select the neutral mode; the -0.6 above already gives the low-pass.
    for (float neutral : { -0.5f, 0.0f, 0.5f })
    {
        setRaw ("CHARACTER", neutral);
        runSilentBlock();
        EXPECT_EQ (probe.toneMode(), 1) << neutral;
    }
}

TEST_F (ProcessBlock, ToneCoefficientsChangeOnlyPastTheirThreshold)
{
    setRaw ("CHARACTER", -50.0f);
    runSilentBlock();
    const auto atMinus50 = rawCoefficients (probe.toneFilter());

    // A move of 0.05 stays within the 0.1 threshold. Neither the coefficients nor the stored last
    // CHARACTER change, and that stored value is what later moves are measured from.
    setRaw ("CHARACTER", -49.95f);
    runSilentBlock();
    EXPECT_EQ (rawCoefficients (probe.toneFilter()), atMinus50) << "a move of 0.1 or less keeps the coefficients";
    EXPECT_FLOAT_EQ (probe.lastCharacter(), -50.0f);

    // 0.2 away from the stored -50 passes the threshold, so the low-pass is redesigned and -49.8
    // becomes the new reference.
    setRaw ("CHARACTER", -49.8f);
    runSilentBlock();
    EXPECT_NE (rawCoefficients (probe.toneFilter()), atMinus50);
    EXPECT_FLOAT_EQ (probe.lastCharacter(), -49.8f);

    // Crossing into bright and back remakes the low-pass at once, even for a tiny move.
    setRaw ("CHARACTER", 10.0f);
    runSilentBlock();
    setRaw ("CHARACTER", -49.8f);
    runSilentBlock();
    EXPECT_EQ (probe.toneMode(), 0);
    // Back in low-pass the cutoff must be 2000 + 18000 × 50.2 / 99 ≈ 11127 Hz, showing the filter
    // was designed for -49.8 on entering the mode.
    EXPECT_NEAR (gainDb (probe.toneFilter(), 2000.0 + 18000.0 * 50.2 / 99.0), -3.01, 0.1);
}

TEST_F (ProcessBlock, LowCutFollowsItsSwitchAndHysteresis)
{
    setPlain ("LPFREQ", 120.0f);
    runSilentBlock();
    // LPFREQ was set while LPON is still at its default 0, so no low-cut filter was designed and
    // the last cutoff stays at its unset -1.
    EXPECT_FLOAT_EQ (probe.lastLowCutHz(), -1.0f) << "nothing is made while the low cut is off";

    setPlain ("LPON", 1.0f);
    runSilentBlock();
    EXPECT_FLOAT_EQ (probe.lastLowCutHz(), 120.0f);
    // The design puts the -3.01 dB point at the chosen cutoff.
    EXPECT_NEAR (gainDb (probe.lowCutFilter(), 120.0), -3.01, 0.05);

    // A raw move of 0.5 Hz is within the hysteresis; the 1 Hz move at the next step is past it.
    setRaw ("LPFREQ", 120.5f);
    runSilentBlock();
    EXPECT_FLOAT_EQ (probe.lastLowCutHz(), 120.0f) << "0.5 Hz or less keeps the coefficients";

    setRaw ("LPFREQ", 121.0f);
    runSilentBlock();
    EXPECT_FLOAT_EQ (probe.lastLowCutHz(), 121.0f);

    setPlain ("LPON", 0.0f);
    runSilentBlock();
    setPlain ("LPON", 1.0f);
    runSilentBlock();
    // After an off-and-on cycle at an unchanged frequency, the remembered cutoff is still 121 Hz.
    EXPECT_FLOAT_EQ (probe.lastLowCutHz(), 121.0f);

    // LPON reads as on only from 0.5 upward, so a raw 0.49 keeps the filter off and the move to
    // 300 Hz is ignored.
    setRaw ("LPON", 0.49f);
    setRaw ("LPFREQ", 300.0f);
    runSilentBlock();
    EXPECT_FLOAT_EQ (probe.lastLowCutHz(), 121.0f) << "below 0.5 the low cut is off";
}

TEST_F (ProcessBlock, LevelMeterReportsThePeakInDecibels)
{
    // With WET at 0 only the dry path, at its default 100%, reaches the output, so the meter reads
    // the input peak itself.
    setPlain ("WET", 0.0f);

    struct Case
    {
        float peak;
        int channel;
        float expectedDb;
    };

    // The meter takes the largest absolute sample over both channels (the other channel carries
    // half the peak) as 20·log10. So 0.5 gives -6.0206 dB and -0.25 gives -12.0412 dB, while
    // 0.00001 (exactly -100 dB) and 0 both land on the -100 dB floor.
    const Case cases[] = {
        { 1.0f, 0, 0.0f },
        { 0.5f, 1, -6.0206f },
        { -0.25f, 1, -12.0412f },
        { 0.00001f, 0, -100.0f },
        { 0.0f, 0, -100.0f },
    };

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        buffer.setSample (c.channel, 100, c.peak);
        buffer.setSample (1 - c.channel, 10, c.peak * 0.5f);
        runBlock (buffer);
        EXPECT_NEAR (processor.outputLevelDb.load(), c.expectedDb, 1.0e-3f) << "peak " << c.peak;
    }
}

TEST_F (ProcessBlock, MonoBlockRunsTheLeftSideAndJucesReverbInMono)
{
    setPlain ("WET", 100.0f);
    setPlain ("DRY", 0.0f);

    // Each call prepares again with an 8192-sample block, so every response starts from cleared
    // state and fits in one block.
    const auto impulseResponse = [this] (int channels, bool reverbOn)
    {
        constexpr int length = 8192;
        prepare (48000.0, length);
        probe.reverb().setEnabled (reverbOn);
        juce::AudioBuffer<float> buffer (channels, length);
        buffer.clear();

        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, 0, 1.0f);

        runBlock (buffer);
        return std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + length);
    };

    // Without the reverb a mono block gives what the left side of a stereo block gives.
    const auto early = impulseResponse (1, false);
    // Compared sample for sample, so the mono path must give exactly the left side's output.
    EXPECT_EQ (early, impulseResponse (2, false));

    // From 4096 samples on, past the last early reflection, only JUCE's reverb can sound.
    const auto tailEnergy = [] (const std::vector<float>& response)
    { return std::inner_product (response.begin() + 4096, response.end(), response.begin() + 4096, 0.0); };

    // The sum of squares runs from sample 4096 to the end. It must be zero without the reverb and
    // above 1e-4 once the reverb is on.
    EXPECT_EQ (tailEnergy (early), 0.0);
    EXPECT_GT (tailEnergy (impulseResponse (1, true)), 1.0e-4) << "the reverb runs on a mono block";
}

// Neutral leaves the tone filter unused, holding what it last had; a mode must start it clear.
TEST_F (ProcessBlock, EnteringAToneModeStartsFromAClearFilter)
{
    // With the reverb disabled and the mix fully wet, output comes only from the pre-delay, taps
    // and tone filter.
    probe.reverb().setEnabled (false);
    setPlain ("WET", 100.0f);
    setPlain ("DRY", 0.0f);
    setPlain ("CHARACTER", -60.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::Random random (3);

    // 2048 samples of noise pass the pre-delay and leave the low-pass holding non-zero state.
    for (int block = 0; block < 4; ++block) // longer than the 720-sample pre-delay
    {
        fillWithFullScaleNoise (buffer, random);
        runBlock (buffer);
    }

    setPlain ("CHARACTER", 0.0f);
    // 4096 silent samples under neutral flush the delays, while the unused tone filter keeps its
    // old state.
    for (int block = 0; block < 8; ++block)
        runSilentBlock (2, 512); // the pre-delay and the taps run empty

    setPlain ("CHARACTER", 60.0f);
    buffer.clear();
    runBlock (buffer);
    // A silent block in high-shelf mode must come out exactly zero; any left-over low-pass state
    // would ring into it.
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
}

// A new preparation must bring the tone filter where a fresh instance has it, also when
// CHARACTER stayed where it was.
TEST_F (ProcessBlock, ToneFilterAfterAnotherPrepareIsThatOfAFreshInstance)
{
    // Prepares the given processor at another rate and disables its reverb through a probe made
    // for it. It then records the left output of an impulse over four blocks.
    const auto impulseResponseAfterPrepare = [] (VellumireAudioProcessor& target)
    {
        target.prepareToPlay (44100.0, 512);
        EngineProbe (target).reverb().setEnabled (false);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer noMidi;
        std::vector<float> response;

        for (int block = 0; block < 4; ++block)
        {
            buffer.clear();
            buffer.setSample (0, 0, block == 0 ? 1.0f : 0.0f);
            buffer.setSample (1, 0, block == 0 ? 1.0f : 0.0f);
            target.processBlock (buffer, noMidi);
            response.insert (response.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
        }

        return response;
    };

    for (float character : { -60.0f, 60.0f })
    {
        SCOPED_TRACE ("CHARACTER " + std::to_string (character));
        setPlain ("CHARACTER", character);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::Random random (5);
        fillWithFullScaleNoise (buffer, random);
        // Noise through the fixture's processor leaves its tone filter with state and a cached
        // CHARACTER, which a fresh instance lacks.
        runBlock (buffer);

        VellumireAudioProcessor fresh;
        auto* freshCharacter = fresh.valueTreeState.getParameter ("CHARACTER");
        // The fresh instance gets the same CHARACTER through the normalised interface, so the two
        // differ only in history.
        freshCharacter->setValueNotifyingHost (freshCharacter->convertTo0to1 (character));

        // Exact equality requires the new preparation to reset the tone filter and design it
        // again, even though CHARACTER did not move.
        EXPECT_EQ (impulseResponseAfterPrepare (processor), impulseResponseAfterPrepare (fresh));
    }
}

TEST_F (ProcessBlock, ChannelsBeyondStereoCarryTheDryOnly)
{
    const auto quad = juce::AudioChannelSet::discreteChannels (4);
    ASSERT_TRUE (processor.setBusesLayout ({ { quad }, { quad } }));
    // The layout change must come before prepare, which sizes the engine from it.
    prepare (48000.0, 2048);
    setPlain ("WET", 100.0f);
    setPlain ("DRY", 50.0f);

    juce::AudioBuffer<float> buffer (4, 2048);
    buffer.clear();
    for (int ch = 0; ch < 4; ++ch)
        buffer.setSample (ch, 0, 1.0f);
    buffer.setSample (3, 7, -0.75f);
    runBlock (buffer);

    // Room: no type filter and JUCE's reverb skips a four-channel block, so the wet
    // signal is the impulse after the 15 ms pre-delay, plus the early reflections.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 0), 0.5f);
    // Sample 0 carries only DRY at 50%, which is 0.5. The wet impulse arrives after the 15 ms
    // pre-delay, 0.015 × 48000 = 720 samples, and the first reflection 336 samples later at 0.7 ×
    // 0.4 = 0.28.
    EXPECT_FLOAT_EQ (buffer.getSample (0, 720), 1.0f);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 720 + 336), 0.4f * 0.7f);
    EXPECT_FLOAT_EQ (buffer.getSample (1, 720), 1.0f);

    // Channels 2 and 3 carry only the dry half: the -0.75 at sample 7 comes out as -0.375, and
    // everything else from sample 1 on is zero. Sample 0, the dry impulse, is skipped.
    for (int ch = 2; ch < 4; ++ch)
        for (int i = 1; i < buffer.getNumSamples(); ++i)
            ASSERT_FLOAT_EQ (buffer.getSample (ch, i), i == 7 && ch == 3 ? -0.375f : 0.0f) << ch << ":" << i;
}

TEST_F (ProcessBlock, UnpreparedOrChannelLessBuffersAreSafe)
{
    juce::AudioBuffer<float> noChannels (0, 64);
    // A buffer with no channels is accepted and leaves the meter at its initial -100 dB.
    runBlock (noChannels);
    EXPECT_FLOAT_EQ (processor.outputLevelDb.load(), -100.0f);

    juce::AudioBuffer<float> wide (3, 64);
    wide.clear();
    wide.setSample (2, 5, 0.3f);
    // The engine was prepared for two channels, and the third channel comes back exactly as it
    // went in.
    runBlock (wide);
    EXPECT_FLOAT_EQ (wide.getSample (2, 5), 0.3f) << "a channel that was not prepared stays as it came";

    VellumireAudioProcessor unprepared;
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    // A processor that was never prepared must still accept a block, with the meter staying at
    // -100 dB.
    unprepared.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (unprepared.outputLevelDb.load(), -100.0f);
}
