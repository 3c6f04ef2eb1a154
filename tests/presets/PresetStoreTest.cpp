/*
 * Checks where PresetManager keeps its folders and the exact bytes a fresh save writes. Also
 * checks which parameters a parsed document changes. Finally, checks how the getCustomState and
 * setCustomState hooks carry extra state through preset documents and the host's XML state.
 */
#include "presets/PresetTestSupport.h"

using PresetStore = PresetFixture;

TEST_F (PresetStore, FolderTreeLiesUnderTheHomeFolder)
{
    EXPECT_EQ (presets.getPresetsFolder(), presetsFolder());
    EXPECT_TRUE (factoryFolder().isDirectory());
    // Only saving creates the user folder, so it must not exist before the first save.
    EXPECT_FALSE (userFolder().exists()) << "only saving creates the user folder";

    ASSERT_TRUE (presets.savePreset ("Mine"));
    EXPECT_TRUE (userFolder().getChildFile ("Mine.json").existsAsFile());
}

TEST_F (PresetStore, FreshInstanceSavesTheExactUserPresetText)
{
    ASSERT_TRUE (presets.savePreset ("Fresh"));

    // Float values are widened to double and printed in full, so 0.2f appears as
    // 0.200000002980232. The keys keep the order the processor writes them.
    const juce::String expected =
        R"({"parameters": {"TYPE": 0.200000002980232, "CHARACTER": 0.5, "WET": 0.25, "DRY": 1.0, )"
        R"("DECAY": 0.175292283296585, "SIZE": 0.5, "LPFREQ": 0.473684221506119, "LPON": 0.0}, )"
        R"("version": "1.0.0", "plugin": "Vellumire"})";

    juce::MemoryBlock bytes;
    ASSERT_TRUE (userFolder().getChildFile ("Fresh.json").loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), expected);
    // Comparing the byte count as well as the text rules out a byte-order mark or a trailing line
    // end.
    EXPECT_EQ (bytes.getSize(), expected.getNumBytesAsUTF8()) << "no byte-order mark, no line end";
}

TEST_F (PresetStore, ApplyingADocumentSetsOnlyTheKnownIdsItNames)
{
    struct Case
    {
        const char* json;
        bool applied;
        ParameterValues changes;
    };

    // Only known IDs in their exact case are applied. Lower-case or unknown keys, version and
    // plugin are ignored. Any object counts as applied even when it has no usable parameters. An
    // array, a bare number, or text that does not parse returns false.
    const Case cases[] = {
        { R"({"parameters": {"WET": 0.8}})", true, { { "WET", 0.8f } } },
        { R"({"parameters": {"wet": 0.8, "REVERB": 0.1, "DRY": 0.3}})", true, { { "DRY", 0.3f } } },
        { R"({"parameters": {"LPON": 1.0}, "version": "9.9", "plugin": "Other"})", true, { { "LPON", 1.0f } } },
        { R"({"parameters": 5})", true, {} },
        { R"({})", true, {} },
        { R"([{"parameters": {"WET": 0.8}}])", false, {} },
        { R"(42)", false, {} },
        { R"({"parameters": {"WET": 0.8})", false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        // Resets before every case so the expected values are always the defaults plus that case's
        // changes.
        resetToDefaults (processor);
        auto expected = normalisedValues (processor);

        for (const auto& [id, value] : c.changes)
            expected[id] = value;

        EXPECT_EQ (presets.applyPresetJson (juce::JSON::parse (c.json)), c.applied);

        for (const auto& [id, value] : normalisedValues (processor))
            EXPECT_NEAR (value, expected[id], 1.0e-6f) << id;
    }

    EXPECT_EQ (presets.getCurrentPreset(), "Default") << "applying a document names no preset";
}

TEST_F (PresetStore, InstalledCustomStateTravelsInPresetsAndTheHostDocument)
{
    juce::var supplied;
    juce::Array<juce::var> received;
    // Installs both hooks: `supplied` is what the manager reads, and `received` records each value
    // it hands back.
    presets.getCustomState = [&] { return supplied; };
    presets.setCustomState = [&] (const juce::var& value) { received.add (value); };

    const auto keysOf = [] (const juce::var& document)
    {
        juce::StringArray keys;

        for (const auto& property : document.getDynamicObject()->getProperties())
            keys.add (property.name.toString());

        return keys.joinIntoString (",");
    };

    // customState sits between parameters and version.
    EXPECT_EQ (keysOf (presets.createPresetJson()), "parameters,customState,version,plugin");
    ASSERT_TRUE (presets.savePreset ("Mine"));
    // A void custom state is written as null in the preset file.
    EXPECT_TRUE (userFolder().getChildFile ("Mine.json").loadFileAsString().contains (R"(}, "customState": null, "version": )"))
        << "a void result is still written";
    // The host XML gets no CustomState element while the state is void.
    EXPECT_EQ (presets.createStateXml()->getChildByName ("CustomState"), nullptr);

    supplied = juce::JSON::parse (R"({"mode": 2})");
    // A round trip through createPresetJson passes the object to setCustomState exactly once.
    EXPECT_TRUE (presets.applyPresetJson (presets.createPresetJson()));
    ASSERT_EQ (received.size(), 1);
    EXPECT_EQ (int (received[0]["mode"]), 2);

    const auto document = presets.createStateXml();
    ASSERT_NE (document->getChildByName ("CustomState"), nullptr);
    // The CustomState element is the last child of the host document.
    EXPECT_EQ (document->getChildElement (document->getNumChildElements() - 1)->getTagName(), "CustomState");

    // Restoring the host document calls setCustomState again with the same object.
    presets.restoreStateXml (*document);
    ASSERT_EQ (received.size(), 2);
    EXPECT_EQ (int (received[1]["mode"]), 2);
}
