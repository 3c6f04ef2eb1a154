#include "support/OutputBound.h"
#include "support/ProcessorFixture.h"

#include <vector>

namespace
{
const char* const typeNames[] = { "Booth", "Room", "Hall", "Spring", "Plate", "Ambient" };

// CHARACTER values for every tone mode, with the dark ones whose cut-off lands at and just past
// half the sample rate where that lies inside the dark range.
std::vector<float> characterValues (double sampleRate)
{
    std::vector<float> values { -100.0f, -40.0f, -10.0f, -1.0f, 0.0f, 0.6f, 100.0f };
    const double nyquistCharacter = (sampleRate / 2.0 - 2000.0) / 18000.0 * 99.0 - 100.0;

    if (nyquistCharacter < -1.0)
        for (double offset : { 0.0, 0.5 })
            values.push_back (static_cast<float> (nyquistCharacter + offset));

    return values;
}

// Low cut off, then on at either end of its range.
const std::pair<float, float> lowCutSettings[] = { { 0.0f, 200.0f }, { 1.0f, 20.0f }, { 1.0f, 400.0f } };
} // namespace

class SampleRateStability : public ProcessorFixture
{
protected:
    // The loudest sample of half a second of full-scale noise through the current settings.
    float loudestOverHalfASecond (double sampleRate)
    {
        constexpr int blockSize = 512;
        prepare (sampleRate, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::Random random (7);
        float loudest = 0.0f;

        for (int done = 0; done < static_cast<int> (sampleRate / 2.0); done += blockSize)
        {
            fillWithFullScaleNoise (buffer, random);
            runBlock (buffer);
            loudest = std::max (loudest, peakOf (buffer));
        }

        return loudest;
    }
};

TEST_F (SampleRateStability, EveryTypeToneAndLowCutStaysFiniteAndBoundedFrom8kHzTo384kHz)
{
    float loudest = 0.0f;

    for (double sampleRate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 384000.0 })
        for (int type = booth; type <= ambient; ++type)
            for (float character : characterValues (sampleRate))
                for (const auto& [lowCutOn, lowCutHz] : lowCutSettings)
                {
                    setPlain ("TYPE", static_cast<float> (type));
                    setPlain ("CHARACTER", character);
                    setPlain ("LPON", lowCutOn);
                    setPlain ("LPFREQ", lowCutHz);
                    setPlain ("WET", 100.0f);

                    const float peak = loudestOverHalfASecond (sampleRate);
                    EXPECT_LE (peak, loudestAllowed) << sampleRate << " Hz, " << typeNames[type] << ", CHARACTER "
                                                     << character << ", low cut " << lowCutOn << " at " << lowCutHz;
                    loudest = std::max (loudest, peak);
                }

    std::cout << "loudest sample: " << loudest << " (" << juce::Decibels::gainToDecibels (loudest) << " dBFS)\n";
}

// The limit must leave every rate from 44.1 kHz up alone: each filter at the highest frequency
// it can ask for still gets JUCE's own coefficients for that frequency.
TEST_F (SampleRateStability, FiltersAtTheirHighestFrequenciesAreUnlimitedFrom44kHzUp)
{
    using Coefficients = juce::dsp::IIR::ArrayCoefficients<float>;
    const auto expectCoefficients = [] (EngineProbe::FilterDuplicator& filter, const std::array<float, 6>& made)
    {
        const juce::dsp::IIR::Coefficients<float> expected (made);

        for (int i = 0; i < 5; ++i)
            EXPECT_EQ (filter.state->getRawCoefficients()[i], expected.getRawCoefficients()[i]) << "coefficient " << i;
    };

    for (double sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (std::to_string (sampleRate) + " Hz");
        prepare (sampleRate);
        setPlain ("TYPE", static_cast<float> (plate));
        setPlain ("CHARACTER", -1.0f); // a cut-off of 20 kHz
        setPlain ("LPON", 1.0f);
        setPlain ("LPFREQ", 400.0f);
        runSilentBlock();

        expectCoefficients (probe.typeFilter(), Coefficients::makeHighShelf (sampleRate, 5000.0f, 0.707f,
                                                                             juce::Decibels::decibelsToGain (3.0f)));
        expectCoefficients (probe.toneFilter(), Coefficients::makeLowPass (sampleRate, 20000.0f));
        expectCoefficients (probe.lowCutFilter(), Coefficients::makeHighPass (sampleRate, 400.0f));

        setPlain ("CHARACTER", 100.0f);
        runSilentBlock();
        expectCoefficients (probe.toneFilter(), Coefficients::makeHighShelf (sampleRate, 4000.0f, 0.707f,
                                                                             juce::Decibels::decibelsToGain (6.0f)));
    }
}
