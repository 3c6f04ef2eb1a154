/*
 * Checks what selecting a reverb type does to the engine once a block has run: the tap delays on
 * each side, the diffusion delays, the wobble LFO's phase increment and the type filter's
 * response. Each test calls configure, which sets TYPE, prepares at a given sample rate and runs
 * one silent block, and then reads the results through the fixture's probe. The expected delays
 * are milliseconds times the sample rate. For example, at Room and 48 kHz the left taps of 336 to
 * 1104 samples are 7, 11, 17 and 23 ms.
 */
#include "support/ProcessorFixture.h"

class ReverbTypeUpdate : public ProcessorFixture
{
protected:
    // TYPE is set before prepare, and a new type shows up in the probe only after a block has been
    // processed, so the tests rely on the silent block to apply it.
    void configure (int type, double sampleRate)
    {
        setPlain ("TYPE", static_cast<float> (type));
        prepare (sampleRate, 64);
        runSilentBlock();
    }

    void expectTaps (bool left, std::array<float, 4> expected)
    {
        for (size_t n = 0; n < 4; ++n)
            EXPECT_FLOAT_EQ (probe.tapLine (left, n).getDelay(), expected[n]) << (left ? "left " : "right ") << n;
    }

    // The -200 dB floor turns a zero gain into a finite number instead of minus infinity.
    double typeFilterGainDb (double frequencyHz)
    {
        const auto gain = probe.typeFilter().state->getMagnitudeForFrequency (frequencyHz, probe.currentSampleRate());
        return juce::Decibels::gainToDecibels (gain, -200.0);
    }
};

TEST_F (ReverbTypeUpdate, RoomAt48kTunesTapsAndDiffuser)
{
    configure (room, 48000.0);

    EXPECT_EQ (probe.lastTypeIndex(), room);
    expectTaps (true, { 336.0f, 528.0f, 816.0f, 1104.0f });
    // Each right tap is the left one times 1.07, for example 336 × 1.07 = 359.52.
    expectTaps (false, { 359.52f, 564.96f, 873.12f, 1181.28f });

    // These are 1.5, 2.3 and 3.7 ms at 48 kHz, and the right side is 1.05 times longer: 72 × 1.05
    // = 75.6.
    const float diffusionLeft[] = { 72.0f, 110.4f, 177.6f };
    const float diffusionRight[] = { 75.6f, 115.92f, 186.48f };
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_FLOAT_EQ (probe.diffusionLine (true, k).getDelay(), diffusionLeft[k]) << k;
        EXPECT_FLOAT_EQ (probe.diffusionLine (false, k).getDelay(), diffusionRight[k]) << k;
    }
}

TEST_F (ReverbTypeUpdate, FractionalTapsAndCapacityLimits)
{
    // Booth scales the tap times by 0.3, which gives fractional delays: 0.3 × 7 ms × 44100 = 92.61
    // samples.
    configure (booth, 44100.0);
    expectTaps (true, { 92.61f, 145.53f, 224.91f, 304.29f });

    configure (ambient, 192000.0);
    // Ambient makes the taps 2.5 times longer. 2.5 × 23 ms at 192 kHz would be 11040 samples, so
    // the expected 9600 means the longest tap on both sides is held at that limit.
    EXPECT_FLOAT_EQ (probe.tapLine (true, 3).getDelay(), 9600.0f);
    EXPECT_FLOAT_EQ (probe.tapLine (false, 3).getDelay(), 9600.0f);
    EXPECT_FLOAT_EQ (probe.tapLine (true, 0).getDelay(), 2.5f * 7.0f / 1000.0f * 192000.0f);
}

TEST_F (ReverbTypeUpdate, WobbleIncrementFollowsTheType)
{
    // Radians per sample at 48 kHz: the rate in Hz times 2 pi over the sample rate, worked out by hand.
    const struct
    {
        int type;
        double increment;
    } cases[] = {
        { booth, 0.0 },
        { room, 0.0 },
        { hall, 1.963495e-5 },
        { spring, 5.890486e-4 },
        { plate, 0.0 },
        { ambient, 5.235988e-5 },
    };

    for (const auto& c : cases)
    {
        configure (c.type, 48000.0);
        // Hall's 1.963495e-5 is 0.15 Hz × 2π / 48000. The zero cases get a tolerance of zero, so
        // they must match exactly.
        EXPECT_NEAR (probe.lfoPhaseIncrement(), c.increment, c.increment * 1.0e-6) << "type " << c.type;
    }
}

TEST_F (ReverbTypeUpdate, PhaseHoldsWhileTheWobbleIsOffAndResumes)
{
    configure (hall, 48000.0);
    const float phaseAfterHall = probe.lfoPhase();
    // A positive phase after one Hall block shows that the LFO advanced, which the later checks
    // need in order to tell holding apart from resetting.
    EXPECT_GT (phaseAfterHall, 0.0f);

    setPlain ("TYPE", room);
    runSilentBlock();
    EXPECT_FLOAT_EQ (probe.lfoPhaseIncrement(), 0.0f);
    // Room's zero increment leaves the phase exactly where Hall left it rather than resetting it.
    EXPECT_FLOAT_EQ (probe.lfoPhase(), phaseAfterHall);

    setPlain ("TYPE", hall);
    runSilentBlock (2, 10);
    // Back on Hall, the phase continues from the held value and moves on by ten increments over
    // the blocks just run.
    EXPECT_NEAR (probe.lfoPhase(), phaseAfterHall + 10 * probe.lfoPhaseIncrement(), 1.0e-6f);
}

TEST_F (ReverbTypeUpdate, NewSampleRateRetunesWithTheSameType)
{
    configure (room, 48000.0);
    prepare (96000.0, 64);
    // Preparing forgets the applied type, so the next block retunes even though TYPE is unchanged.
    EXPECT_EQ (probe.lastTypeIndex(), -1);
    runSilentBlock();
    // Doubling the rate doubles the sample counts: 7 ms × 96000 = 672.
    expectTaps (true, { 672.0f, 1056.0f, 1632.0f, 2208.0f });
}

TEST_F (ReverbTypeUpdate, TypeFilterResponseMatchesTheTable)
{
    struct Case
    {
        int type;
        double frequencyHz;
        double gainDb;
    };

    const Case cases[] = {
        { booth, 150.0, -3.01 },     // second-order high-pass corner
        { booth, 15.0, -40.0 },      // a decade below: 40 dB down
        { hall, 20000.0, -2.0 },     // high shelf
        { hall, 50.0, 0.0 },
        { spring, 800.0, 4.0 },      // peak
        { spring, 50.0, 0.0 },
        { plate, 20000.0, 3.0 },
        { ambient, 20000.0, -3.0 },
        { room, 1000.0, -3.01 },     // untouched: still the 1000 Hz low-pass of the preparation
    };

    for (const auto& c : cases)
    {
        configure (c.type, 48000.0);
        // Each case is configured from scratch, and each reading must lie within 0.25 dB of the
        // table.
        EXPECT_NEAR (typeFilterGainDb (c.frequencyHz), c.gainDb, 0.25) << "type " << c.type << " at " << c.frequencyHz;
    }
}
