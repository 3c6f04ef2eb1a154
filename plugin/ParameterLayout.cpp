/*
 * Builds the processor's parameter layout: one choice for the reverb type and seven float
 * parameters. Every ID carries version 1, and every default comes from ParameterDefaults, the same
 * values processBlock falls back to. The IDs are the strings the editor's relays and attachments
 * and the processor look up, so renaming one here means renaming it there too.
 */
#include "plugin/ParameterDefaults.h"
#include "plugin/VellumireAudioProcessor.h"

#include <cstring>

namespace
{
// The float nearest 1.585, bits 0x3FCAE148: puts DECAY 1.469 at the middle of the knob.
float decaySkew()
{
    const juce::uint32 bits = 0x3FCAE148;
    float skew;
    // memcpy copies the bit pattern into the float instead of converting the integer's value, and
    // it avoids reading one type through a pointer to another.
    std::memcpy (&skew, &bits, sizeof skew);
    return skew;
}

std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::String& id,
                                                               const juce::String& name,
                                                               juce::NormalisableRange<float> range,
                                                               float defaultValue)
{
    // Version hint 1 for every float parameter.
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout VellumireAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // The order of these names is the stored index: Booth is 0 and Ambient is 5, matching the
    // table rows and the default of 1, which is Room.
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { "TYPE", 1 },
        "Type",
        juce::StringArray { "Booth", "Room", "Hall", "Spring", "Plate", "Ambient" },
        ParameterDefaults::type));

    // The range fields are start, end, interval and skew; a skew of 1 keeps the knob linear.
    layout.add (makeFloatParameter ("CHARACTER", "Character", { -100.0f, 100.0f, 0.1f, 1.0f }, ParameterDefaults::character));
    layout.add (makeFloatParameter ("WET", "Wet", { 0.0f, 100.0f, 0.1f, 1.0f }, ParameterDefaults::wet));
    layout.add (makeFloatParameter ("DRY", "Dry", { 0.0f, 100.0f, 0.1f, 1.0f }, ParameterDefaults::dry));
    layout.add (makeFloatParameter ("DECAY", "Decay", { 0.5f, 2.0f, 0.01f, decaySkew() }, ParameterDefaults::decay));
    layout.add (makeFloatParameter ("SIZE", "Size", { 0.0f, 100.0f, 0.1f, 1.0f }, ParameterDefaults::size));
    // processBlock passes this value to a high-pass filter, in hertz, from 20 to 400.
    layout.add (makeFloatParameter ("LPFREQ", "LP Filter Freq", { 20.0f, 400.0f, 1.0f, 1.0f }, ParameterDefaults::lowCutHz));
    // An interval of 1 over 0 to 1 leaves only the values 0 and 1, which processBlock reads as on
    // at 0.5 or more.
    layout.add (makeFloatParameter ("LPON", "LP Filter On", { 0.0f, 1.0f, 1.0f, 1.0f }, ParameterDefaults::lowCutOn));

    return layout;
}
