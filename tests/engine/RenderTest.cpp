#include "support/ProcessorFixture.h"

#include <cmath>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Rendered
{
    std::vector<float> left, right;
};

double energy (const std::vector<float>& signal, double fromSeconds, double toSeconds)
{
    double sum = 0.0;
    for (auto i = static_cast<size_t> (fromSeconds * sampleRate); i < static_cast<size_t> (toSeconds * sampleRate); ++i)
        sum += double (signal[i]) * signal[i];
    return sum;
}

// Amplitude of one frequency over a window that holds whole cycles of it.
double amplitudeAt (const std::vector<float>& signal, double frequencyHz, double fromSeconds, double seconds)
{
    double re = 0.0, im = 0.0;
    const auto start = static_cast<size_t> (fromSeconds * sampleRate);
    const auto count = static_cast<size_t> (seconds * sampleRate);
    for (size_t i = 0; i < count; ++i)
    {
        const double angle = 2.0 * juce::MathConstants<double>::pi * frequencyHz * double (i) / sampleRate;
        re += signal[start + i] * std::cos (angle);
        im += signal[start + i] * std::sin (angle);
    }
    return 2.0 * std::hypot (re, im) / double (count);
}

// Phase of a sinusoid of known angular step, fitted by least squares with an offset.
double fittedPhase (const std::vector<float>& signal, size_t start, size_t count, double step)
{
    double m[3][3] = {}, v[3] = {};
    for (size_t i = 0; i < count; ++i)
    {
        const double basis[3] = { 1.0, std::sin (step * double (i)), std::cos (step * double (i)) };
        for (int r = 0; r < 3; ++r)
        {
            v[r] += basis[r] * signal[start + i];
            for (int c = 0; c < 3; ++c)
                m[r][c] += basis[r] * basis[c];
        }
    }

    // Gaussian elimination; the system is small and well conditioned.
    for (int p = 0; p < 3; ++p)
        for (int r = p + 1; r < 3; ++r)
        {
            const double f = m[r][p] / m[p][p];
            for (int c = p; c < 3; ++c)
                m[r][c] -= f * m[p][c];
            v[r] -= f * v[p];
        }
    double x[3];
    for (int r = 2; r >= 0; --r)
    {
        double s = v[r];
        for (int c = r + 1; c < 3; ++c)
            s -= m[r][c] * x[c];
        x[r] = s / m[r][r];
    }
    return std::atan2 (x[2], x[1]);
}
} // namespace

class Render : public ProcessorFixture
{
protected:
    Rendered render (int type, double seconds, const std::function<float (int)>& input)
    {
        setPlain ("TYPE", static_cast<float> (type));
        setPlain ("WET", 100.0f);
        setPlain ("DRY", 0.0f);

        Rendered out;
        const int total = static_cast<int> (seconds * sampleRate);
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int start = 0; start < total; start += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, input (start + i));
            runBlock (buffer);
            out.left.insert (out.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
            out.right.insert (out.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);
        }
        return out;
    }
};

TEST_F (Render, ImpulseLeavesADecayingTailInEveryType)
{
    const char* names[] = { "Booth", "Room", "Hall", "Spring", "Plate", "Ambient" };

    for (int type = 0; type < 6; ++type)
    {
        SCOPED_TRACE (names[type]);
        prepare (sampleRate, blockSize);
        const auto out = render (type, 3.0, [] (int i) { return i == 0 ? 1.0f : 0.0f; });

        for (const auto* side : { &out.left, &out.right })
        {
            for (float s : *side)
                ASSERT_TRUE (std::isfinite (s) && std::abs (s) < 4.0f) << s;

            const double early = energy (*side, 0.0, 0.5);
            const double tail = energy (*side, 0.5, 1.0);
            const double late = energy (*side, 2.5, 3.0);
            EXPECT_GT (tail, 1.0e-6) << "the reverb must ring on past half a second";
            EXPECT_LT (late, 0.5 * tail) << "the tail must decay";
            EXPECT_GT (early, late);
        }
    }
}

TEST_F (Render, WobbleOnTheRightLeadsByHalfARadian)
{
    prepare (sampleRate, blockSize);
    probe.reverb().setEnabled (false); // JUCE's reverb sums both sides; look at what feeds it

    const auto out = render (3, 1.5, [] (int) { return 0.1f; }); // Spring: 4.5 Hz wobble
    const double step = 4.5 * 6.283185307179586 / sampleRate;
    const auto start = static_cast<size_t> (0.5 * sampleRate);
    const auto count = static_cast<size_t> (sampleRate);

    const double lead = fittedPhase (out.right, start, count, step) - fittedPhase (out.left, start, count, step);
    EXPECT_NEAR (std::remainder (lead, 2.0 * juce::MathConstants<double>::pi), 0.5, 0.01);
}

TEST_F (Render, PlateModulatesAt1500Hz)
{
    const auto sine = [] (int i) { return 0.25f * std::sin (2.0f * juce::MathConstants<float>::pi * 300.0f * float (i) / 48000.0f); };

    prepare (sampleRate, blockSize);
    const auto plate = render (4, 2.0, sine);
    prepare (sampleRate, blockSize);
    const auto room = render (1, 2.0, sine);

    for (double sideband : { 1200.0, 1800.0 })
    {
        const double plateRatio = amplitudeAt (plate.left, sideband, 1.0, 1.0) / amplitudeAt (plate.left, 300.0, 1.0, 1.0);
        const double roomRatio = amplitudeAt (room.left, sideband, 1.0, 1.0) / amplitudeAt (room.left, 300.0, 1.0, 1.0);
        EXPECT_GT (plateRatio, 0.01) << sideband << " Hz: the 0.08-deep modulation makes sidebands";
        EXPECT_LT (roomRatio, 1.0e-4) << sideband << " Hz: the other types are linear";
    }
}

// With JUCE's reverb out of the way the first samples of an impulse response follow from the
// table and the chain's formulas alone.
TEST_F (Render, ImpulseResponsesBeginAsTheFormulasGive)
{
    const auto impulse = [] (int i) { return i == 0 ? 1.0f : 0.0f; };

    // Room: no type filter; a pre-delay of 720 samples, then the four taps, at whole samples but
    // for the rounding of their single-precision delays.
    prepare (sampleRate, blockSize);
    probe.reverb().setEnabled (false);
    const auto roomOut = render (room, 0.05, impulse);
    const std::map<size_t, float> roomExpected {
        { 720, 1.0f },           { 720 + 336, 0.7f * 0.4f }, { 720 + 528, 0.5f * 0.4f },
        { 720 + 816, 0.35f * 0.4f }, { 720 + 1104, 0.25f * 0.4f },
    };

    for (size_t i = 0; i < 2048; ++i)
    {
        const auto expected = roomExpected.count (i) != 0 ? roomExpected.at (i) : 0.0f;
        ASSERT_NEAR (roomOut.left[i], expected, 1.0e-4f) << "Room, sample " << i;
    }

    // Spring: the three diffuser stages pass g x each at once, so 0.6 cubed leaves the pre-delay
    // of 960 samples, moved by the wobble and then scaled by the peak filter's first coefficient.
    prepare (sampleRate, blockSize);
    probe.reverb().setEnabled (false);
    const auto springOut = render (spring, 0.05, impulse);
    const juce::dsp::IIR::Coefficients<float> peak (juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (
        sampleRate, 800.0f, 2.5f, juce::Decibels::decibelsToGain (4.0f)));
    const double wobblePhase = 961.0 * 4.5 * 6.2831855 / sampleRate; // advanced before use
    const double diffused = 0.6 * 0.6 * 0.6 * peak.getRawCoefficients()[0];

    for (size_t i = 0; i < 960; ++i)
        ASSERT_EQ (springOut.left[i], 0.0f) << "Spring, sample " << i;

    EXPECT_NEAR (springOut.left[960], diffused * (1.0 + 0.03 * std::sin (wobblePhase)), 1.0e-6);
    EXPECT_NEAR (springOut.right[960], diffused * (1.0 + 0.03 * std::sin (wobblePhase + 0.5)), 1.0e-6);
}

TEST_F (Render, WobbleMovesTheLevelByThreePercent)
{
    prepare (sampleRate, blockSize);
    probe.reverb().setEnabled (false);
    const auto out = render (ambient, 3.0, [] (int) { return 0.1f; }); // 0.4 Hz: one cycle in 2.5 s

    // Direct sound plus the four taps at the early level 0.3; the high shelf passes the slow wobble.
    const double steady = 0.1 * (1.0 + 0.3 * (0.7 + 0.5 + 0.35 + 0.25));
    const auto cycle = out.left.begin() + static_cast<long> (0.25 * sampleRate);
    const auto [lowest, highest] = std::minmax_element (cycle, cycle + static_cast<long> (2.5 * sampleRate));

    EXPECT_NEAR (*highest, steady * 1.03, 1.0e-4);
    EXPECT_NEAR (*lowest, steady * 0.97, 1.0e-4);
}
