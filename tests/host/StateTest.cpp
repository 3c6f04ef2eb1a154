/*
 * Checks through the VST3 host path that a saved state carries values and preset name into another
 * instance, that bad blobs change nothing, and that a NaN parameter reopens at its default. The
 * helpers unwrap and rewrap the JUCE host's state. getStateInformation yields binary XML whose
 * IComponent child holds the plug-in's own binary XML as base64. componentStateOf pulls those
 * bytes out, and hostStateWith wraps new bytes the same way for setStateInformation.
 */
#include "tests/host/HostedPluginTest.h"

#include <cmath>
#include <limits>

namespace
{
// JUCE's host keeps the component's own state, base64 encoded, in its "IComponent" element.
juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    // An unparsable blob or a missing child gives an empty block rather than an error, so callers
    // see the failure only as an empty result.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());
    return component;
}

juce::MemoryBlock hostStateWith (const juce::MemoryBlock& componentState)
{
    // The wrapper holds only the root and its IComponent child, and the restores below show that
    // this is enough for them to take effect.
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    return hostState;
}

std::unique_ptr<juce::XmlElement> documentOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto component = componentStateOf (hostState);
    // Gives null when the component bytes are not binary XML, which the tests assert against.
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}

juce::String textOf (juce::AudioPluginInstance& plugin, int index)
{
    // Reads the text the parameter shows, so the checks compare plain values such as 60.0 and not
    // normalised ones.
    return plugin.getParameters()[index]->getCurrentValueAsText();
}
} // namespace

TEST_F (HostedPluginTest, SavedStateCarriesParametersAndPresetNameIntoAnotherInstance)
{
    plugin->getParameters()[0]->setValueNotifyingHost (0.4f); // Type: Hall
    plugin->getParameters()[2]->setValueNotifyingHost (0.6f); // Wet: 60

    auto document = documentOf (*plugin);
    ASSERT_NE (document, nullptr) << "the component state must be our XML blob";
    EXPECT_EQ (document->getTagName(), "Parameters");
    EXPECT_EQ (document->getStringAttribute ("currentPreset"), "Default");

    // A host cannot load a preset by name; the document stands for one saved after such a load.
    document->setAttribute ("currentPreset", "Hall - Cathedral");
    // The edited document is re-encoded as binary XML, the form the component state takes, before
    // the host wrapper goes around it.
    juce::MemoryBlock componentState;
    juce::AudioProcessor::copyXmlToBinary (*document, componentState);

    // A fresh instance, so every value checked below can only have come from the restored state.
    auto restored = freshInstance();
    ASSERT_NE (restored, nullptr) << host.lastError();
    const auto hostState = hostStateWith (componentState);
    restored->setStateInformation (hostState.getData(), (int) hostState.getSize());

    EXPECT_EQ (textOf (*restored, 0), "Hall");
    EXPECT_EQ (textOf (*restored, 2), "60.0");
    // Index 3 was never set, so 100.0 is simply what the saved document carried for it.
    EXPECT_EQ (textOf (*restored, 3), "100.0");

    auto restoredDocument = documentOf (*restored);
    ASSERT_NE (restoredDocument, nullptr);
    EXPECT_EQ (restoredDocument->getStringAttribute ("currentPreset"), "Hall - Cathedral");
}

TEST_F (HostedPluginTest, GarbageStateLeavesTheInstanceWorking)
{
    plugin->getParameters()[2]->setValueNotifyingHost (0.6f);

    // Three hundred seeded random bytes, which make valid binary XML all but impossible; the same
    // seed gives the same bytes each run.
    juce::MemoryBlock garbage (300);
    juce::Random random (7);
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = (char) random.nextInt (256);

    // Thirteen bytes laid out like a binary XML blob, whose text stops after its first five
    // characters.
    juce::MemoryBlock truncated ("VC2!\xff\xff\xff\x7f<?xml", 13);

    for (const auto* component : { &garbage, &truncated })
    {
        const auto state = hostStateWith (*component);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (textOf (*plugin, 2), "60.0") << "a bad blob must change nothing";
    }

    auto document = documentOf (*plugin);
    ASSERT_NE (document, nullptr);
    // Both refusals also leave the preset name at Default.
    EXPECT_EQ (document->getStringAttribute ("currentPreset"), "Default");

    plugin->prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // An impulse in the first block followed by 19 silent ones, so only the reverb's tail can put
    // energy into the last block.
    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        if (block == 0)
            buffer.setSample (0, 0, 1.0f);
        plugin->processBlock (buffer, midi);
    }

    // Only the final block's samples are summed, since the buffer is cleared before each block.
    float energy = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            energy += buffer.getSample (ch, i) * buffer.getSample (ch, i);
    EXPECT_TRUE (std::isfinite (energy));
    EXPECT_GT (energy, 0.0f) << "the reverb tail must still ring";
}

// A host may send NaN for any parameter; the project saved then must reopen with everything else.
TEST_F (HostedPluginTest, ParameterTheHostSetToNaNReopensAtItsDefaultBesideTheOthers)
{
    plugin->getParameters()[5]->setValueNotifyingHost (0.9f); // Size: 90
    // Wet's normalised value becomes NaN directly, just before the state is saved.
    plugin->getParameters()[2]->setValue (std::numeric_limits<float>::quiet_NaN()); // Wet

    juce::MemoryBlock hostState;
    plugin->getStateInformation (hostState);

    auto reopened = freshInstance();
    ASSERT_NE (reopened, nullptr) << host.lastError();
    reopened->setStateInformation (hostState.getData(), (int) hostState.getSize());

    EXPECT_EQ (textOf (*reopened, 5), "90.0");
    EXPECT_EQ (textOf (*reopened, 2), "25.0") << "Wet's default";
}
