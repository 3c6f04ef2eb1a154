/*
 * Checks that constructing the processor writes the 24 factory preset JSON files byte for byte,
 * with fixed keys, bounded decimals and a TYPE that matches each file's category. Each
 * construction rewrites edited or deleted files and leaves files of other names alone.
 * Construction also carries on, logging the same count, when writes fail or the folder cannot be
 * made. Tests snapshot folders before and after, and load presets to check the plain values they
 * set.
 */
#include "presets/PresetTestSupport.h"

#include <regex>

using FactoryPresets = PresetFixture;

namespace
{
// A var that is not an object has no DynamicObject and gives an empty list; properties keep their
// order, so the comparisons below check the key order too.
juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;

    if (auto* dynamicObject = object.getDynamicObject())
        for (const auto& property : dynamicObject->getProperties())
            keys.add (property.name.toString());

    return keys;
}
} // namespace

TEST_F (FactoryPresets, VocalBoothFileIsExactlyTheTableLine)
{
    // The numbers are float values widened to double and printed with 15 decimals: 0.33f becomes
    // 0.330000013113022.
    const juce::String expected =
        R"({"parameters": {"CHARACTER": 0.5, "DECAY": 0.330000013113022, "DRY": 1.0, "LPFREQ": 0.469999998807907, )"
        R"("LPON": 0.0, "SIZE": 0.300000011920929, "TYPE": 0.0, "WET": 0.200000002980232}, )"
        R"("version": "1.0.0", "plugin": "Vellumire", "factory": true})";

    juce::MemoryBlock bytes;
    ASSERT_TRUE (factoryFolder().getChildFile ("Booth - Vocal Booth.json").loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), expected);
    // The byte count must match as well, so the file holds nothing beyond the expected text.
    EXPECT_EQ (bytes.getSize(), expected.getNumBytesAsUTF8());
}

TEST_F (FactoryPresets, EveryPresetIsWrittenInOrderAndSelectsTheTypeOfItsCategory)
{
    // Constructing the fixture's processor logged this one line and nothing else.
    EXPECT_EQ (constructionLog, juce::StringArray ("[PresetManager] Factory presets initialized: 24"));

    // Not recursive and matching any name, so a stray extra file also breaks the count of 24.
    const auto files = factoryFolder().findChildFiles (juce::File::findFiles, false, "*");
    ASSERT_EQ (files.size(), 24);

    auto* type = dynamic_cast<juce::AudioParameterChoice*> (processor.valueTreeState.getParameter ("TYPE"));
    ASSERT_NE (type, nullptr);

    for (const auto& file : files)
    {
        const auto name = file.getFileNameWithoutExtension();
        SCOPED_TRACE (name);

        const auto document = juce::JSON::parse (file);
        EXPECT_EQ (keysOf (document), juce::StringArray ({ "parameters", "version", "plugin", "factory" }));
        EXPECT_EQ (keysOf (document["parameters"]),
                   juce::StringArray ({ "CHARACTER", "DECAY", "DRY", "LPFREQ", "LPON", "SIZE", "TYPE", "WET" }));
        EXPECT_TRUE (presets.isFactoryPreset (name));

        // Fifteen decimals at most.
        EXPECT_FALSE (std::regex_search (file.loadFileAsString().toStdString(), std::regex ("\\.[0-9]{16}")));

        // Reset before each load, so values from the previous file cannot carry over into this
        // check.
        resetToDefaults (processor);
        ASSERT_TRUE (presets.loadPreset (name));
        // Names read 'Category - Name', and the part before ' - ' must be the choice TYPE shows
        // after loading: Hall - Cathedral selects Hall.
        EXPECT_EQ (type->getCurrentChoiceName(), name.upToFirstOccurrenceOf (" - ", false, false));
    }
}

TEST_F (FactoryPresets, LoadingOneSetsThePlainValuesOfItsRow)
{
    ASSERT_TRUE (presets.loadPreset ("Hall - Cathedral"));

    // The table's normalised values, snapped by each parameter to its interval.
    const std::map<juce::String, float> expected { { "TYPE", 2.0f },  { "CHARACTER", -10.0f }, { "WET", 45.0f },
                                                   { "DRY", 85.0f },  { "DECAY", 1.8f },       { "SIZE", 90.0f },
                                                   { "LPFREQ", 100.0f }, { "LPON", 1.0f } };

    // Raw values are plain ones such as WET 45 and DECAY 1.8, compared within 1e-4 to allow for
    // float rounding.
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (processor.valueTreeState.getRawParameterValue (id)->load(), value, 1.0e-4f) << id;
}

TEST_F (FactoryPresets, EveryConstructionRewritesTheFilesAndLeavesOthersAlone)
{
    const auto cathedral = factoryFolder().getChildFile ("Hall - Cathedral.json");
    const auto written = snapshotFiles (factoryFolder());

    // One factory file is overwritten, a file of another name is added and one is deleted before a
    // second processor is constructed.
    ASSERT_TRUE (cathedral.replaceWithText (R"({"parameters": {"WET": 0.01}})"));
    ASSERT_TRUE (factoryFolder().getChildFile ("Hall - Other.json").replaceWithText (R"({"parameters": {}})"));
    ASSERT_TRUE (factoryFolder().getChildFile ("Ambient - Pad Wash.json").deleteFile());

    VellumireAudioProcessor second;

    auto rewritten = snapshotFiles (factoryFolder());
    // erase returns 1 only if the added file survived; once it is removed, the rest must equal the
    // first snapshot.
    EXPECT_EQ (rewritten.erase ("Hall - Other.json"), 1u) << "a file of another name stays";
    EXPECT_EQ (rewritten, written) << "byte for byte the same files, the edited one restored";
    EXPECT_EQ (log.takeLines(), juce::StringArray ("[PresetManager] Factory presets initialized: 24"));

    // A file in the factory folder counts as a factory preset and is listed, even under a name the
    // table does not have.
    EXPECT_TRUE (presets.isFactoryPreset ("Hall - Other"));
    EXPECT_TRUE (presets.getPresetList().contains ("Hall - Other"));
}

// A full disk or an exceeded quota, where nothing gets written or only the first bytes.
TEST_F (FactoryPresets, RewritesThatFailLeaveTheFilesAsTheyWere)
{
    const auto filesBefore = snapshotFiles (home.getFolder());

    // A limit of 0 bytes stops every write, and a limit of 10 lets only the start of a file
    // through.
    for (const rlim_t limitBytes : { rlim_t { 0 }, rlim_t { 10 } })
    {
        SCOPED_TRACE ("files limited to " + std::to_string (limitBytes) + " bytes");

        const auto outcome = exitCodeUnderFileSizeLimit (limitBytes, [this]
        {
            const VellumireAudioProcessor another;
            // The lambda's 0 or 1 comes back as the outcome, 0 meaning the usual single log line
            // appeared.
            return log.takeLines() == juce::StringArray ("[PresetManager] Factory presets initialized: 24") ? 0 : 1;
        });

        EXPECT_EQ (outcome, 0) << "construction goes on and the count still names every record";
        // The whole home folder is compared, so a leftover temporary file also fails.
        EXPECT_EQ (snapshotFiles (home.getFolder()), filesBefore) << "every file byte for byte, no temporary file";
    }
}

TEST (FactoryPresetsUnwritable, ConstructionGoesOnWhenTheFolderCannotBeMade)
{
    ScopedHome home;
    const auto presetsFolder = home.getFolder().getChildFile ("Library").getChildFile ("Vellumire").getChildFile ("Presets");
    // A plain file created at the presets path keeps the folder from being made.
    ASSERT_TRUE (presetsFolder.create()) << "a file where the preset folder belongs";

    LogCapture log;
    VellumireAudioProcessor processor;

    EXPECT_EQ (log.takeLines(), juce::StringArray ("[PresetManager] Factory presets initialized: 24"));
    EXPECT_TRUE (presetsFolder.existsAsFile());
    // The recursive count of 1 is the blocking file itself.
    EXPECT_EQ (home.getFolder().findChildFiles (juce::File::findFiles, true, "*").size(), 1) << "nothing else written";
    // With no folder there is nothing to list, and even a factory preset fails to load.
    EXPECT_TRUE (processor.presetManager.getPresetList().isEmpty());
    EXPECT_FALSE (processor.presetManager.loadPreset ("Booth - Vocal Booth"));
}
