// Prints the cost of processBlock per stereo frame for each reverb type, beside
// bare juce::dsp::Reverb on the same input, at 48 kHz in 512-sample blocks.
#include "plugin/VellumireAudioProcessor.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPerRun = 2000; // about 21 s of audio
constexpr int runs = 5;

juce::AudioBuffer<float> makeNoise()
{
    juce::AudioBuffer<float> noise (2, blockSize * 64);
    juce::Random random (42);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
    return noise;
}

// Best of several runs, in nanoseconds per stereo frame.
template <typename ProcessOneBlock>
double nanosecondsPerFrame (const juce::AudioBuffer<float>& noise, ProcessOneBlock&& process)
{
    juce::AudioBuffer<float> block (2, blockSize);
    const int noiseBlocks = noise.getNumSamples() / blockSize;
    double best = 1.0e30;

    for (int run = 0; run < runs; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < blocksPerRun; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, noise, ch, (b % noiseBlocks) * blockSize, blockSize);
            process (block);
        }
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min (best, elapsed.count() / (double (blocksPerRun) * blockSize));
    }
    return best;
}

double bareReverbCost (const juce::AudioBuffer<float>& noise)
{
    juce::dsp::Reverb reverb;
    reverb.prepare ({ sampleRate, blockSize, 2 });
    return nanosecondsPerFrame (noise, [&] (juce::AudioBuffer<float>& block) {
        juce::dsp::AudioBlock<float> audio (block);
        reverb.process (juce::dsp::ProcessContextReplacing<float> (audio));
    });
}

double processorCost (const juce::AudioBuffer<float>& noise, int type)
{
    VellumireAudioProcessor processor;
    auto* typeParameter = processor.valueTreeState.getParameter ("TYPE");
    typeParameter->setValueNotifyingHost (typeParameter->convertTo0to1 (float (type)));
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    return nanosecondsPerFrame (noise, [&] (juce::AudioBuffer<float>& block) { processor.processBlock (block, midi); });
}
} // namespace

int main()
{
    // Each processor writes its factory presets under HOME: keep them out of the user's folders.
    const auto home = juce::File::createTempFile ("vellumire-benchmark-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    const auto noise = makeNoise();
    const double bare = bareReverbCost (noise);
    std::printf ("processBlock cost at 48 kHz, 512-sample blocks, best of %d runs of %d blocks\n", runs, blocksPerRun);
    std::printf ("%-22s %10.1f ns/frame\n", "juce::dsp::Reverb", bare);

    const char* names[] = { "Booth", "Room", "Hall", "Spring", "Plate", "Ambient" };
    for (int type = 0; type < 6; ++type)
    {
        const double cost = processorCost (noise, type);
        std::printf ("%-22s %10.1f ns/frame  %5.2fx\n", names[type], cost, cost / bare);
    }

    home.deleteRecursively();
    return 0;
}
