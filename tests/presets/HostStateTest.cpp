#include "presets/PresetTestSupport.h"

using HostState = PresetFixture;

namespace
{
juce::MemoryBlock saveState (VellumireAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

void restoreState (VellumireAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
}

juce::MemoryBlock toBlob (const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (document, blob);
    return blob;
}

juce::MemoryBlock toBlob (const juce::String& xml) { return toBlob (*juce::parseXML (xml)); }

std::unique_ptr<juce::XmlElement> savedDocument (VellumireAudioProcessor& processor)
{
    const auto blob = saveState (processor);
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
}
} // namespace

TEST_F (HostState, SavedBlobIsJucesBinaryXmlOnOneLine)
{
    const auto blob = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    const auto size = blob.getSize();
    ASSERT_GT (size, 9u);

    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (blob.getData()), 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), size - 9);
    EXPECT_EQ (bytes[size - 1], 0);

    for (size_t i = 0; i < size; ++i)
        ASSERT_TRUE (bytes[i] != '\n' && bytes[i] != '\r') << "line-break byte at " << i;

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, static_cast<int> (size - 9));
    EXPECT_TRUE (text.startsWith (R"(<?xml version="1.0" encoding="UTF-8"?> <Parameters currentPreset="Default">)"));

    const auto document = juce::parseXML (text);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getNumChildElements(), 8);
    EXPECT_EQ (document->getChildByName ("CustomState"), nullptr);
    EXPECT_EQ (document->getChildByAttribute ("id", "WET")->getStringAttribute ("value"), "25.0") << "plain values";
}

TEST_F (HostState, StateSavedAfterAPresetLoadRestoresIntoAnotherInstance)
{
    ASSERT_TRUE (presets.loadPreset ("Hall - Cathedral"));
    const auto blob = saveState (processor);

    VellumireAudioProcessor other;
    ASSERT_NE (normalisedValues (other), normalisedValues (processor));
    restoreState (other, blob);

    EXPECT_EQ (normalisedValues (other), normalisedValues (processor));
    EXPECT_EQ (other.presetManager.getCurrentPreset(), "Hall - Cathedral");
    EXPECT_EQ (saveState (other), blob) << "the restored instance saves the same state";
}

TEST_F (HostState, RootTagIsComparedIgnoringLetterCase)
{
    VellumireAudioProcessor source;
    setNormalised (source, "WET", 0.7f);
    auto document = savedDocument (source);
    document->setTagName ("PARAMETERS");

    restoreState (processor, toBlob (*document));

    EXPECT_FLOAT_EQ (normalisedValues (processor)["WET"], 0.7f);
    EXPECT_EQ (savedDocument (processor)->getTagName(), "PARAMETERS");
}

TEST_F (HostState, NameComesFromTheDocumentWhateverItsRoot)
{
    struct Case
    {
        const char* xml;
        const char* expectedName;
    };

    const Case cases[] = {
        { R"(<Other currentPreset="Elsewhere"/>)", "Elsewhere" },
        { R"(<Other/>)", "Default" },
        { R"(<Other currentpreset="Elsewhere"/>)", "Default" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.xml);
        ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
        setNormalised (processor, "WET", 0.9f);
        const auto valuesBefore = normalisedValues (processor);

        restoreState (processor, toBlob (c.xml));

        EXPECT_EQ (normalisedValues (processor), valuesBefore) << "a foreign root leaves the parameters alone";
        EXPECT_EQ (presets.getCurrentPreset(), c.expectedName);
    }

    // The parameters' own document without the attribute: replaced, and the name falls back.
    VellumireAudioProcessor source;
    setNormalised (source, "WET", 0.3f);
    auto document = savedDocument (source);
    document->removeAttribute ("currentPreset");

    ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
    restoreState (processor, toBlob (*document));
    EXPECT_EQ (normalisedValues (processor), normalisedValues (source));
    EXPECT_EQ (presets.getCurrentPreset(), "Default");
}

TEST_F (HostState, BlobsWithoutADocumentChangeNothing)
{
    const auto good = []
    {
        VellumireAudioProcessor source;
        setNormalised (source, "DRY", 0.1f);
        source.presetManager.savePreset ("Other");
        return saveState (source);
    }();

    const auto withLength = [&good] (juce::uint32 length)
    {
        auto blob = good;
        static_cast<juce::uint32*> (blob.getData())[1] = juce::ByteOrder::swapIfBigEndian (length);
        return blob;
    };

    const auto withMagic = [&good] (const char* magic)
    {
        auto blob = good;
        blob.copyFrom (magic, 0, 4);
        return blob;
    };

    juce::MemoryBlock garbage;
    {
        juce::MemoryOutputStream out (garbage, false);
        out.writeInt (0x21324356);
        out.writeInt (14);
        out.writeString ("not xml at all");
    }

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", withMagic ("VC1!") },
        { "zero length", withLength (0) },
        { "negative length", withLength (0x80000000u) },
        { "text that is not XML", garbage },
    };

    ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
    setNormalised (processor, "WET", 0.9f);
    const auto valuesBefore = normalisedValues (processor);

    for (const auto& [description, blob] : cases)
    {
        SCOPED_TRACE (description);
        restoreState (processor, blob);

        EXPECT_EQ (normalisedValues (processor), valuesBefore);
        EXPECT_EQ (presets.getCurrentPreset(), "Room - Studio A");
    }

    restoreState (processor, good);
    EXPECT_EQ (presets.getCurrentPreset(), "Other") << "the untouched blob does restore";
}

TEST_F (HostState, RestoredCustomStateChildIsWrittenBackUnchanged)
{
    auto document = savedDocument (processor);
    document->createNewChildElement ("CustomState")->setAttribute ("data", "{\n  \"mode\": 2\n}");

    restoreState (processor, toBlob (*document));

    const auto saved = savedDocument (processor);
    const auto* custom = saved->getChildByName ("CustomState");
    ASSERT_NE (custom, nullptr);
    EXPECT_EQ (custom->getStringAttribute ("data"), "{\n  \"mode\": 2\n}");
    EXPECT_EQ (saved->getNumChildElements(), 9);
}
