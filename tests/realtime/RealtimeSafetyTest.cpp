/*
 * Checks that the processor's audio callback neither allocates, locks a mutex nor logs, with a
 * RealtimeScope around each processBlock call while parameters change between blocks. A first test
 * proves the counters notice each kind of event, a fixture helper sums counts over many blocks,
 * and three tests drive steady, type-and-filter and freshly prepared workloads. A last test checks
 * that IIR coefficients built as plain arrays equal those JUCE builds on the heap, value for
 * value.
 */
#include "AllocationCounter.h"
#include "support/ProcessorFixture.h"

namespace
{
constexpr int blockSize = 256;

// nextFloat lies in [0, 1), so samples are uniform in [-0.5, 0.5), half of full scale.
void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
}
} // namespace

// The counters must see what they claim to count, or the checks below prove nothing.
TEST (RealtimeCounter, SeesAllocationsLocksAndLogLines)
{
    RealtimeScope scope;
    auto* block = std::malloc (64);
    std::free (block);
    std::vector<int> vector (100);
    juce::CriticalSection section;
    {
        const juce::ScopedLock lock (section);
    }
    juce::Logger::writeToLog ("counted");

    const auto counts = scope.counts();
    // At least two, from the malloc and the vector's operator new; other code on this thread may
    // add more, so this is only a lower bound.
    EXPECT_GE (counts.allocations, 2u);
    // The test relies on the ScopedLock reaching the pthread_mutex_lock hook.
    EXPECT_GE (counts.locks, 1u);
    // Exactly one, because the counting logger receives just the single writeToLog line.
    EXPECT_EQ (counts.logLines, 1u);
}

class RealtimeSafety : public ProcessorFixture
{
protected:
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::Random random { 1234 };

    void SetUp() override { prepare (48000.0, blockSize); }

    // Sums the counts over the given number of blocks (50 by default), calling changeParameters
    // with the block index before each one.
    RealtimeCounts countsOfBlocks (const std::function<void (int)>& changeParameters, int blocks = 50)
    {
        RealtimeCounts total;
        for (int b = 0; b < blocks; ++b)
        {
            changeParameters (b); // host automation arrives outside the block
            fillWithNoise (buffer, random);
            // The scope starts after the parameter changes and the noise fill, so only
            // processBlock's own work is counted.
            RealtimeScope scope;
            runBlock (buffer);
            const auto counts = scope.counts();
            total.allocations += counts.allocations;
            total.locks += counts.locks;
            total.logLines += counts.logLines;
        }
        return total;
    }
};

TEST_F (RealtimeSafety, SteadyBlocksNeitherAllocateNorLockNorLog)
{
    const auto counts = countsOfBlocks ([this] (int b) {
        // Over 50 blocks b runs 0 to 49, so WET climbs 0 to 49 while DRY falls 100 to 51; SIZE
        // steps by 7 modulo 100, e.g. b = 20 gives 40; DECAY cycles 0.5 to 1.9.
        setPlain ("WET", float (b % 100));
        setPlain ("DRY", float (100 - b % 100));
        setPlain ("SIZE", float (b * 7 % 100));
        setPlain ("DECAY", 0.5f + float (b % 15) * 0.1f);
        setPlain ("CHARACTER", -60.0f + float (b % 10) * 0.05f); // inside the threshold
    });
    EXPECT_EQ (counts.allocations, 0u);
    EXPECT_EQ (counts.locks, 0u);
    EXPECT_EQ (counts.logLines, 0u);
}

TEST_F (RealtimeSafety, TypeToneAndLowCutChangesStayOffTheHeap)
{
    const auto counts = countsOfBlocks ([this] (int b) {
        // TYPE walks all six choices; CHARACTER rotates -80, 0 and 75 - b (73 at b = 2, 28 at b =
        // 47); the low-pass toggles each block and LPFREQ jumps, e.g. b = 11 gives 20 + 407 % 380
        // = 47 Hz.
        setPlain ("TYPE", float (b % 6));
        setPlain ("CHARACTER", b % 3 == 0 ? -80.0f : (b % 3 == 1 ? 0.0f : 75.0f - float (b)));
        setPlain ("LPON", float (b % 2));
        setPlain ("LPFREQ", 20.0f + float (b * 37 % 380));
    });
    EXPECT_EQ (counts.allocations, 0u);
    EXPECT_EQ (counts.locks, 0u);
    EXPECT_EQ (counts.logLines, 0u);
}

// The host promises the largest block in prepareToPlay; the blocks that follow, the first one
// included, must find everything sized.
TEST_F (RealtimeSafety, FirstBlocksAfterAPrepareNeitherAllocateNorLockNorLog)
{
    // Each pair is a sample rate and the largest block promised to prepare.
    const std::pair<double, int> preparations[] = { { 44100.0, blockSize }, { 96000.0, 4 * blockSize }, { 8000.0, 4096 } };

    for (const auto& [sampleRate, largestBlock] : preparations)
    {
        SCOPED_TRACE (std::to_string (sampleRate) + " Hz, blocks up to " + std::to_string (largestBlock));
        prepare (sampleRate, largestBlock);
        setPlain ("TYPE", float (spring));
        setPlain ("CHARACTER", -30.0f);
        setPlain ("LPON", 1.0f);

        // Full size, one sample and a third, e.g. 4096 / 3 = 1365; each buffer is built before the
        // scope so its own allocation is not counted.
        for (int samples : { largestBlock, 1, largestBlock / 3 })
        {
            juce::AudioBuffer<float> block (2, samples);
            fillWithNoise (block, random);
            RealtimeScope scope;
            runBlock (block);
            const auto counts = scope.counts();
            EXPECT_EQ (counts.allocations, 0u) << samples << " samples";
            EXPECT_EQ (counts.locks, 0u);
            EXPECT_EQ (counts.logLines, 0u);
        }
    }
}

// Coefficients are assigned from plain arrays instead of JUCE's heap-made objects; the
// values, and therefore the output, must be bit for bit the same.
TEST (CoefficientsOffTheHeap, EqualJucesHeapMadeCoefficients)
{
    using Heap = juce::dsp::IIR::Coefficients<float>;
    using Array = juce::dsp::IIR::ArrayCoefficients<float>;

    for (double sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        // Four rates times seven filter shapes gives 28 comparisons, each JUCE factory paired with
        // its array twin on the same arguments.
        const std::pair<Heap::Ptr, std::array<float, 6>> cases[] = {
            { Heap::makeLowPass (sampleRate, 1000.0f), Array::makeLowPass (sampleRate, 1000.0f) },
            { Heap::makeLowPass (sampleRate, 11090.9f), Array::makeLowPass (sampleRate, 11090.9f) },
            { Heap::makeHighPass (sampleRate, 37.0f), Array::makeHighPass (sampleRate, 37.0f) },
            { Heap::makeHighPass (sampleRate, 150.0f, 0.707f), Array::makeHighPass (sampleRate, 150.0f, 0.707f) },
            { Heap::makeHighShelf (sampleRate, 4000.0f, 0.707f, 1.41f), Array::makeHighShelf (sampleRate, 4000.0f, 0.707f, 1.41f) },
            { Heap::makeLowShelf (sampleRate, 300.0f, 0.5f, 0.7f), Array::makeLowShelf (sampleRate, 300.0f, 0.5f, 0.7f) },
            { Heap::makePeakFilter (sampleRate, 800.0f, 2.5f, 1.58f), Array::makePeakFilter (sampleRate, 800.0f, 2.5f, 1.58f) },
        };

        for (const auto& [heapMade, array] : cases)
        {
            Heap shared;
            // The array is assigned into a default-built Coefficients, and that result must match
            // the heap-made object.
            shared = array;
            // ASSERT ends the test on a size mismatch rather than letting the loop index past the
            // shorter list.
            ASSERT_EQ (shared.coefficients.size(), heapMade->coefficients.size());
            for (int i = 0; i < shared.coefficients.size(); ++i)
                EXPECT_EQ (shared.coefficients[i], heapMade->coefficients[i]) << sampleRate << " Hz, index " << i;
        }
    }
}
