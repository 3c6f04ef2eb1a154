/*
 * Builds and prepares the reverb processor. The constructor caches raw parameter pointers, writes
 * the factory presets and fixes the capacity of the tap and diffusion delay lines. prepareToPlay
 * then sizes the work buffers and prepares and clears every filter, delay line and phase for the
 * host's sample rate and block size. State is saved and loaded through the preset manager as XML
 * in JUCE's binary wrapper. An incoming blob is screened by DocumentLimits before JUCE parses it.
 */
#include "plugin/VellumireAudioProcessor.h"

#include "editor/VellumireAudioProcessorEditor.h"
#include "plugin/FilterFrequency.h"
#include "presets/DocumentLimits.h"

namespace
{
// 9600 samples is 200 ms at 48 kHz.
constexpr int tapLineCapacity = 9600;
// 960 samples is 20 ms at 48 kHz.
constexpr int diffusionLineCapacity = 960;

// Whether JUCE's getXmlFromBinary may parse the blob: it reads the text that follows the magic
// number and a length field exactly as here. A blob it would not read at all is safe as it is.
bool isSafeStateBlob (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    // Blobs of 8 bytes or fewer, or ones that do not start with the magic number, are let through
    // unchecked.
    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return true;

    // The length is the second little-endian 32-bit word of the blob.
    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return true;

    // Only the bytes the blob really holds are checked. For example, a length field of 1000 on a
    // 100-byte blob checks the 92 bytes after the header.
    return DocumentLimits::isSafeXml (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, length));
}
} // namespace

VellumireAudioProcessor::VellumireAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "Parameters", createParameterLayout()),
      presetManager (valueTreeState, "Vellumire")
{
    // Each pointer is looked up by id once, so reading a value later needs no lookup.
    typeParam = valueTreeState.getRawParameterValue ("TYPE");
    characterParam = valueTreeState.getRawParameterValue ("CHARACTER");
    sizeParam = valueTreeState.getRawParameterValue ("SIZE");
    decayParam = valueTreeState.getRawParameterValue ("DECAY");
    wetParam = valueTreeState.getRawParameterValue ("WET");
    dryParam = valueTreeState.getRawParameterValue ("DRY");
    lpFreqParam = valueTreeState.getRawParameterValue ("LPFREQ");
    lpOnParam = valueTreeState.getRawParameterValue ("LPON");

    // The factory preset files are written to disk during construction, before any audio
    // preparation.
    buildFactoryPresets();

    // The capacity in samples is fixed here and is the same at every sample rate.
    for (auto* lines : { &tapLinesLeft, &tapLinesRight })
        for (auto& line : *lines)
            line.setMaximumDelayInSamples (tapLineCapacity);

    for (auto* lines : { &diffusionLinesLeft, &diffusionLinesRight })
        for (auto& line : *lines)
            line.setMaximumDelayInSamples (diffusionLineCapacity);
}

VellumireAudioProcessor::~VellumireAudioProcessor() = default;

const juce::String VellumireAudioProcessor::getName() const { return "Vellumire"; }

void VellumireAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The channel count comes from the output bus, so the work buffers and filters match the
    // outputs.
    processSpec = { sampleRate,
                    static_cast<juce::uint32> (maximumExpectedSamplesPerBlock),
                    static_cast<juce::uint32> (getTotalNumOutputChannels()) };
    currentSampleRate = sampleRate;

    // Sized here so that no block within the promised size allocates on the audio thread.
    for (auto* workBuffer : { &dryBuffer, &wetBuffer })
        workBuffer->setSize (static_cast<int> (processSpec.numChannels), juce::jmax (0, maximumExpectedSamplesPerBlock),
                             false, false, true);

    // The reverb is cleared as well as prepared, so no tail from an earlier session carries over.
    reverb.prepare (processSpec);
    reverb.reset();

    prepareFilter (toneFilter, processSpec, sampleRate);
    // The tone filter starts as the 1 kHz low-pass set by prepareFilter, with the mode set back to
    // neutral.
    toneMode = static_cast<int> (ToneMode::neutral);
    // The type filter starts with the same low-pass. A type whose kind is none keeps it.
    prepareFilter (typeFilter, processSpec, sampleRate);

    lowCutFilter.prepare (processSpec);
    lowCutFilter.reset();
    *lowCutFilter.state = juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (
        sampleRate, FilterFrequency::belowNyquist (200.0f, sampleRate));
    // The low-cut coefficients start at 200 Hz, and the cached cutoff is set back to -1.
    lastLowCutHz = -1.0f;

    for (auto* line : { &preDelayLeft, &preDelayRight })
    {
        line->prepare (processSpec);
        line->reset();
    }

    for (auto* lines : { &tapLinesLeft, &tapLinesRight })
        for (auto& line : *lines)
        {
            line.prepare (processSpec);
            line.reset();
        }

    for (auto* lines : { &diffusionLinesLeft, &diffusionLinesRight })
        for (auto& line : *lines)
        {
            line.prepare (processSpec);
            line.reset();
        }

    // Both oscillators restart from phase zero on each preparation.
    lfoPhase = 0.0f;
    amPhase = 0.0f;
    // The type index goes back to -1, which no table row has, just as after construction.
    lastTypeIndex = -1;
}

// Prepares and clears one duplicated filter, then installs a 1 kHz low-pass as its starting
// response.
void VellumireAudioProcessor::prepareFilter (FilterDuplicator& filter,
                                             const juce::dsp::ProcessSpec& spec,
                                             double sampleRate)
{
    filter.prepare (spec);
    filter.reset();
    // Copied into the shared object so every channel's filter sees the new values.
    *filter.state = juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (
        sampleRate, FilterFrequency::belowNyquist (1000.0f, sampleRate));
}

void VellumireAudioProcessor::releaseResources() {}

// A fixed ten-second tail is reported, whatever the decay setting.
double VellumireAudioProcessor::getTailLengthSeconds() const { return 10.0; }

bool VellumireAudioProcessor::acceptsMidi() const { return false; }

bool VellumireAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* VellumireAudioProcessor::createEditor()
{
    return new VellumireAudioProcessorEditor (*this);
}

bool VellumireAudioProcessor::hasEditor() const { return true; }

// Presets are kept by the preset manager, so the host sees only one program.
int VellumireAudioProcessor::getNumPrograms() { return 1; }

int VellumireAudioProcessor::getCurrentProgram() { return 0; }

void VellumireAudioProcessor::setCurrentProgram (int) {}

// Hosts see the single program as a program list, whose entries must have names.
const juce::String VellumireAudioProcessor::getProgramName (int index)
{
    return index == 0 ? "Default" : juce::String();
}

void VellumireAudioProcessor::changeProgramName (int, const juce::String&) {}

void VellumireAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // When createStateXml returns null, nothing is written and destData stays as the host passed
    // it.
    if (auto document = presetManager.createStateXml())
        copyXmlToBinary (*document, destData);
}

// A blob that does not hold an XML document changes nothing, and neither does one whose text
// JUCE's parser cannot take safely.
void VellumireAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! isSafeStateBlob (data, sizeInBytes))
        return;

    // Only a document that JUCE managed to parse reaches the preset manager.
    if (auto document = getXmlFromBinary (data, sizeInBytes))
        presetManager.restoreStateXml (*document);
}

// The host's entry point. Each call creates a new processor, and with it the factory files are
// written again.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VellumireAudioProcessor();
}
