/*
 * Exercises PresetManager's save, load, delete, list and step operations inside a temporary home
 * folder. Each test checks return values, log lines, the current preset name, the parameter values
 * and the exact files on disk. Failure cases snapshot the files and values before acting and
 * compare them afterwards, so any partial write or stray change shows. Some tests go down to POSIX
 * directly: a forked child with a file-size limit stands in for a full disk, and FIFOs named as
 * presets check that a load does not block.
 */
#include "presets/PresetTestSupport.h"

#include "presets/DocumentLimits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <string>

using PresetOperations = PresetFixture;

namespace
{
// Builds the smallest preset document these tests need, one that sets only WET.
juce::String presetWithWet (float wet)
{
    return R"({"parameters": {"WET": )" + juce::String (wet) + "}}";
}

// Parses the file again from disk, so the check sees the saved bytes rather than the processor's
// state.
float wetInFile (const juce::File& file)
{
    return static_cast<float> (juce::JSON::parse (file)["parameters"]["WET"]);
}
} // namespace

TEST_F (PresetOperations, SavingTheSameNameTwiceReplacesTheFile)
{
    setNormalised (processor, "WET", 0.1f);
    EXPECT_TRUE (presets.savePreset ("Mine"));
    setNormalised (processor, "WET", 0.7f);
    EXPECT_TRUE (presets.savePreset ("Mine"));

    EXPECT_FLOAT_EQ (wetInFile (userFolder().getChildFile ("Mine.json")), 0.7f);
    // Exactly one file after two saves means whatever the save writes along the way is renamed or
    // removed.
    EXPECT_EQ (userFolder().findChildFiles (juce::File::findFiles, false, "*").size(), 1) << "no temporary file left";
    EXPECT_EQ (presets.getCurrentPreset(), "Mine");
    // Each save logs its own line, including the one that replaces an existing file.
    EXPECT_EQ (log.takeLines(), juce::StringArray ({ "[PresetManager] Preset saved: Mine",
                                                     "[PresetManager] Preset saved: Mine" }));
}

TEST_F (PresetOperations, FailedOperationsReturnFalseAndChangeNothing)
{
    // A folder outside the preset tree, used by the loadPresetFromFile cases.
    const auto elsewhere = home.getFolder().getChildFile ("Elsewhere");
    const auto missingFile = elsewhere.getChildFile ("Missing.json");
    const auto brokenFile = elsewhere.getChildFile ("Broken.json");
    // Returns an arrange step instead of writing at once, so each file exists only for its own
    // case and is removed by the cleanup at the end of the loop.
    const auto writeUserFile = [this] (const char* name, const char* text)
    {
        return [this, name, text]
        {
            userFolder().createDirectory();
            userFolder().getChildFile (name).replaceWithText (text);
        };
    };

    struct Case
    {
        const char* description;
        std::function<void()> arrange;
        std::function<bool()> act;
        juce::String expectedLog;
    };

    // An empty expectedLog means the case must log nothing. An empty arrange means the case needs
    // no setup. In the "cannot be made" case, a plain file sits where the user folder should be
    // created.
    const Case cases[] = {
        { "save with an empty name", {}, [&] { return presets.savePreset (""); }, {} },
        { "save over a factory preset", {}, [&] { return presets.savePreset ("Hall - Cathedral"); },
          "[PresetManager] Cannot overwrite factory preset: Hall - Cathedral" },
        { "save where the user folder cannot be made",
          [&] { userFolder().replaceWithText ("a file in the folder's place"); },
          [&] { return presets.savePreset ("Mine"); }, {} },
        { "load with an empty name", {}, [&] { return presets.loadPreset (""); }, {} },
        { "load a name without a file", {}, [&] { return presets.loadPreset ("Nowhere"); },
          "[PresetManager] Preset not found: Nowhere" },
        { "load a user file that is not JSON", writeUserFile ("Broken.json", "{\"parameters\": "),
          [&] { return presets.loadPreset ("Broken"); }, {} },
        { "load a user file holding an array", writeUserFile ("List.json", "[0.5, 0.5]"),
          [&] { return presets.loadPreset ("List"); }, {} },
        { "load a missing file", {}, [&] { return presets.loadPresetFromFile (missingFile); },
          "[PresetManager] File not found: " + missingFile.getFullPathName() },
        { "load a folder as a file", [&] { elsewhere.createDirectory(); },
          [&] { return presets.loadPresetFromFile (elsewhere); },
          "[PresetManager] File not found: " + elsewhere.getFullPathName() },
        { "load a file that is not JSON", [&] { brokenFile.create(); brokenFile.replaceWithText ("{oops"); },
          [&] { return presets.loadPresetFromFile (brokenFile); },
          "[PresetManager] Failed to parse preset file: " + brokenFile.getFullPathName() },
        { "delete with an empty name", {}, [&] { return presets.deletePreset (""); }, {} },
        { "delete a factory preset", {}, [&] { return presets.deletePreset ("Hall - Cathedral"); },
          "[PresetManager] Cannot delete factory preset: Hall - Cathedral" },
        { "delete a name without a user file", {}, [&] { return presets.deletePreset ("Nowhere"); }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);

        // Every case starts from a named preset with WET moved off that preset's value, so a
        // reload, reset or rename during the failed act would show in the checks below.
        ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
        setNormalised (processor, "WET", 0.9f);

        if (c.arrange)
            c.arrange();

        // The snapshots are taken after arrange, so only changes made by the act step count.
        const auto filesBefore = snapshotFiles (home.getFolder());
        const auto valuesBefore = normalisedValues (processor);
        // Drops the setup load's line so only the act's lines are compared.
        log.takeLines();

        EXPECT_FALSE (c.act());

        EXPECT_EQ (log.takeLines(), c.expectedLog.isEmpty() ? juce::StringArray() : juce::StringArray (c.expectedLog));
        EXPECT_EQ (presets.getCurrentPreset(), "Room - Studio A");
        EXPECT_EQ (normalisedValues (processor), valuesBefore);
        EXPECT_EQ (snapshotFiles (home.getFolder()), filesBefore);

        // Removes the user folder, or the file put in its place, and Elsewhere, so the next case
        // starts from the same tree.
        userFolder().deleteRecursively();
        elsewhere.deleteRecursively();
    }
}

// A full disk or an exceeded quota, where nothing gets written or only the first bytes.
TEST_F (PresetOperations, SaveThatCannotBeWrittenKeepsTheOldFileAndReturnsFalse)
{
    setNormalised (processor, "WET", 0.1f);
    // "Mine" now holds WET 0.1 on disk while the processor moves to another preset with WET 0.7,
    // so a save that got through would change the file's bytes.
    ASSERT_TRUE (presets.savePreset ("Mine"));
    ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
    setNormalised (processor, "WET", 0.7f);
    const auto filesBefore = snapshotFiles (home.getFolder());
    log.takeLines();

    // A limit of 0 fails the first write. A limit of 10 lets ten bytes through before failing,
    // which is the partly written file case.
    for (const rlim_t limitBytes : { rlim_t { 0 }, rlim_t { 10 } })
    {
        SCOPED_TRACE ("files limited to " + std::to_string (limitBytes) + " bytes");

        // The save runs in a forked child, so the limit and any state the save changes stay in
        // that child; the parent sees only the exit code and the files.
        const auto outcome = exitCodeUnderFileSizeLimit (limitBytes, [this]
        {
            const bool saved = presets.savePreset ("Mine");
            const bool logged = ! log.takeLines().isEmpty();
            const bool renamed = presets.getCurrentPreset() != "Room - Studio A";
            // Packs three checks into the exit code's bits; a save that returned true and also
            // logged would give 1 | 2 = 3.
            return (saved ? 1 : 0) | (logged ? 2 : 0) | (renamed ? 4 : 0);
        });

        EXPECT_EQ (outcome, 0) << "1: reported success, 2: logged, 4: changed the current preset";
        EXPECT_EQ (snapshotFiles (home.getFolder()), filesBefore) << "the old file byte for byte, no temporary file";
    }

    // The parent process never had the limit, so here the same save must succeed and write the
    // current 0.7.
    EXPECT_TRUE (presets.savePreset ("Mine")) << "without the limit the same save works";
    EXPECT_FLOAT_EQ (wetInFile (userFolder().getChildFile ("Mine.json")), 0.7f);
}

// A host may set any parameter to NaN; the preset saved then must load again.
TEST_F (PresetOperations, ParameterSetToNaNIsSavedAsItsDefault)
{
    setNormalised (processor, "SIZE", 0.9f);
    setNormalised (processor, "WET", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE (presets.savePreset ("Mine"));

    // 0.25 is WET's default normalised value, the same one written by a fresh instance in
    // PresetStoreTest.
    EXPECT_FLOAT_EQ (wetInFile (userFolder().getChildFile ("Mine.json")), 0.25f);

    // A second processor in the same HOME reads the user preset. SIZE at 0.9 shows the other saved
    // values load, not only the replaced one.
    VellumireAudioProcessor other;
    EXPECT_TRUE (other.presetManager.loadPreset ("Mine"));
    EXPECT_FLOAT_EQ (normalisedValues (other)["SIZE"], 0.9f);
    EXPECT_FLOAT_EQ (normalisedValues (other)["WET"], 0.25f);
}

// Content that once crashed the host or set a parameter to NaN; as a file or as a user preset it
// is refused like text that does not parse.
TEST_F (PresetOperations, ContentJucesParserCannotTakeSafelyIsRefused)
{
    const auto file = home.getFolder().getChildFile ("Elsewhere").getChildFile ("Unsafe.json");
    const auto userFile = userFolder().getChildFile ("Unsafe.json");
    // This document is valid JSON and exceeds maxPresetFileBytes only through trailing spaces, so
    // only a size check can refuse it.
    const auto padded = R"({"parameters": {"WET": 0.1})" + std::string (static_cast<size_t> (DocumentLimits::maxPresetFileBytes), ' ') + "}";

    const std::pair<const char*, std::string> cases[] = {
        { "a million opening brackets", std::string (1000000, '[') },
        { "a parameter value that is not a number", R"({"parameters": {"DRY": 0.1, "WET": "nan"}})" },
        { "more bytes than a preset file can hold", padded },
    };

    // The same content is written both to a file outside the tree and as the user preset "Unsafe",
    // so both load paths are tested.
    ASSERT_TRUE (file.getParentDirectory().createDirectory() && userFolder().createDirectory());
    ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
    const auto valuesBefore = normalisedValues (processor);

    for (const auto& [description, content] : cases)
    {
        SCOPED_TRACE (description);
        ASSERT_TRUE (file.replaceWithData (content.data(), content.size()));
        ASSERT_TRUE (userFile.replaceWithData (content.data(), content.size()));
        const auto filesBefore = snapshotFiles (home.getFolder());
        log.takeLines();

        EXPECT_FALSE (presets.loadPresetFromFile (file));
        // A refused file load logs exactly one parse line, even for content that is not a parse
        // error at all.
        EXPECT_EQ (log.takeLines(), juce::StringArray ("[PresetManager] Failed to parse preset file: " + file.getFullPathName()));
        EXPECT_FALSE (presets.loadPreset ("Unsafe"));
        // Loading by name logs nothing here, as with the broken user file in the table of failed
        // operations.
        EXPECT_TRUE (log.takeLines().isEmpty());

        EXPECT_EQ (normalisedValues (processor), valuesBefore);
        EXPECT_EQ (presets.getCurrentPreset(), "Room - Studio A");
        EXPECT_EQ (snapshotFiles (home.getFolder()), filesBefore);
    }
}

// Opening a FIFO for reading waits until something writes to it; a preset load must not wait.
TEST_F (PresetOperations, FifoNamedAsAPresetIsRefusedWithoutWaiting)
{
    const auto fifo = home.getFolder().getChildFile ("Pipe.json");
    const auto userFifo = userFolder().getChildFile ("Pipe.json");
    ASSERT_TRUE (userFolder().createDirectory());

    // One FIFO sits outside the tree and one is in the user folder under a preset name; mode 0600
    // lets the test open it for writing.
    for (const auto& file : { fifo, userFifo })
        ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);

    ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
    const auto valuesBefore = normalisedValues (processor);
    log.takeLines();

    // Both loads run on another thread, so a blocking open cannot hang the test body. The 30
    // second wait tells a refusal apart from a hang.
    auto loads = std::async (std::launch::async, [this, fifo]
                             { return std::pair (presets.loadPresetFromFile (fifo), presets.loadPreset ("Pipe")); });

    if (loads.wait_for (std::chrono::seconds (30)) != std::future_status::ready)
    {
        ADD_FAILURE() << "the load waits for a writer";

        // A writer that comes and goes ends each wait, so the test itself ends.
        while (loads.wait_for (std::chrono::milliseconds (100)) != std::future_status::ready)
            for (const auto& file : { fifo, userFifo })
                if (const auto writer = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
                    close (writer);
    }

    // Only reached once the future is ready, so get() does not block.
    const auto [loadedFromFile, loadedByName] = loads.get();
    EXPECT_FALSE (loadedFromFile);
    EXPECT_FALSE (loadedByName);
    // Only the file load logs; the load by name fails silently, as in the previous test.
    EXPECT_EQ (log.takeLines(), juce::StringArray ("[PresetManager] Failed to parse preset file: " + fifo.getFullPathName()));
    EXPECT_EQ (normalisedValues (processor), valuesBefore);
    EXPECT_EQ (presets.getCurrentPreset(), "Room - Studio A");
}

TEST_F (PresetOperations, PresetFilesNestedUpToTheLimitLoad)
{
    // The document's own object is the first level.
    const auto nested = [] (int levels)
    {
        // With `levels` arrays inside the outer object the document is levels + 1 deep. So
        // maxNestingDepth arrays is one level over the limit, and maxNestingDepth - 1 arrays is
        // exactly at it.
        return R"({"parameters": {"WET": 0.6}, "extra": )" + std::string (static_cast<size_t> (levels), '[')
             + std::string (static_cast<size_t> (levels), ']') + "}";
    };

    const auto file = home.getFolder().getChildFile ("Deep.json");

    ASSERT_TRUE (file.replaceWithText (nested (DocumentLimits::maxNestingDepth)));
    EXPECT_FALSE (presets.loadPresetFromFile (file)) << "one level too deep";

    ASSERT_TRUE (file.replaceWithText (nested (DocumentLimits::maxNestingDepth - 1)));
    EXPECT_TRUE (presets.loadPresetFromFile (file));
    // WET at 0.6 shows the deepest allowed document was applied, not just accepted.
    EXPECT_FLOAT_EQ (normalisedValues (processor)["WET"], 0.6f);
}

TEST_F (PresetOperations, FactoryPresetWinsOverAUserPresetOfTheSameName)
{
    ASSERT_TRUE (userFolder().createDirectory());
    // One user file matches the factory name exactly; the other differs only in letter case.
    userFolder().getChildFile ("Hall - Cathedral.json").replaceWithText (presetWithWet (0.9f));
    userFolder().getChildFile ("hall - cathedral.json").replaceWithText (presetWithWet (0.8f));

    EXPECT_TRUE (presets.loadPreset ("Hall - Cathedral"));
    // 0.45 comes from the factory file, not the 0.9 in the user file of the same name.
    EXPECT_FLOAT_EQ (normalisedValues (processor)["WET"], 0.45f);
    EXPECT_EQ (presets.getCurrentPreset(), "Hall - Cathedral");
    EXPECT_EQ (log.takeLines(), juce::StringArray ("[PresetManager] Preset loaded: Hall - Cathedral"));

    // Letter case counts on this file system: the lower-case user file is a preset of its own.
    EXPECT_TRUE (presets.loadPreset ("hall - cathedral"));
    EXPECT_FLOAT_EQ (normalisedValues (processor)["WET"], 0.8f);
    EXPECT_EQ (presets.getCurrentPreset(), "hall - cathedral");

    const auto list = presets.getPresetList();
    // 24 factory names plus the lower-case user preset; the same-case user file adds no entry.
    EXPECT_EQ (list.size(), 25);
    // The list is sorted ignoring case, so the two names end up next to each other, in either
    // order.
    EXPECT_EQ (std::abs (list.indexOf ("Hall - Cathedral") - list.indexOf ("hall - cathedral")), 1);
}

TEST_F (PresetOperations, LoadsAPresetFileFromAnyFolderUnderItsOwnName)
{
    const auto file = home.getFolder().getChildFile ("Elsewhere").getChildFile ("My.Sound.json");
    ASSERT_TRUE (file.create());
    ASSERT_TRUE (file.replaceWithText (presetWithWet (0.6f)));

    EXPECT_TRUE (presets.loadPresetFromFile (file));

    EXPECT_FLOAT_EQ (normalisedValues (processor)["WET"], 0.6f);
    // Only the last extension is dropped, so the inner dot of "My.Sound" stays in the name.
    EXPECT_EQ (presets.getCurrentPreset(), "My.Sound");
    EXPECT_EQ (log.takeLines(), juce::StringArray ("[PresetManager] Preset loaded from file: " + file.getFullPathName()));
    EXPECT_FALSE (presets.getPresetList().contains ("My.Sound")) << "the file is read in place, not copied";
}

TEST_F (PresetOperations, DeletingTheCurrentUserPresetFallsBackToDefault)
{
    ASSERT_TRUE (presets.savePreset ("First"));
    ASSERT_TRUE (presets.savePreset ("Second"));
    log.takeLines();

    EXPECT_TRUE (presets.deletePreset ("First"));
    EXPECT_FALSE (userFolder().getChildFile ("First.json").exists());
    // Deleting a preset that is not current leaves the current name alone.
    EXPECT_EQ (presets.getCurrentPreset(), "Second");

    EXPECT_TRUE (presets.deletePreset ("Second"));
    EXPECT_EQ (presets.getCurrentPreset(), "Default");

    // A second delete finds no file and fails without logging, unlike the refused factory delete.
    EXPECT_FALSE (presets.deletePreset ("Second"));
    EXPECT_TRUE (log.takeLines().isEmpty());
}

TEST_F (PresetOperations, ListIsSortedIgnoringCaseAndNeighboursWrapAround)
{
    auto list = presets.getPresetList();
    ASSERT_EQ (list.size(), 24);
    EXPECT_EQ (list[0], "Ambient - Cloud Nine");
    EXPECT_EQ (list[23], "Spring - Vintage Spring");

    // Default is current and is not in the list, so both next and previous give the first entry.
    EXPECT_EQ (presets.getNextPresetName(), "Ambient - Cloud Nine") << "Default is not in the list";
    EXPECT_EQ (presets.getPreviousPresetName(), "Ambient - Cloud Nine");

    ASSERT_TRUE (presets.loadPreset ("Spring - Vintage Spring"));
    // From the last entry, next wraps to the first; from the first, previous wraps to the last.
    EXPECT_EQ (presets.getNextPresetName(), "Ambient - Cloud Nine");
    EXPECT_EQ (presets.getPreviousPresetName(), "Spring - Twang");

    ASSERT_TRUE (presets.loadPreset ("Ambient - Cloud Nine"));
    EXPECT_EQ (presets.getNextPresetName(), "Ambient - Ethereal");
    EXPECT_EQ (presets.getPreviousPresetName(), "Spring - Vintage Spring");
    EXPECT_EQ (presets.getCurrentPreset(), "Ambient - Cloud Nine") << "stepping loads nothing";

    ASSERT_TRUE (presets.savePreset ("booth - mine"));
    list = presets.getPresetList();
    ASSERT_EQ (list.size(), 25);
    // Letter case is ignored when sorting, so "booth - mine" lands right after "Booth - Drum
    // Close".
    EXPECT_EQ (list.indexOf ("booth - mine"), list.indexOf ("Booth - Drum Close") + 1);
}

TEST_F (PresetOperations, WithoutPresetFoldersTheListIsEmptyAndTheNameStays)
{
    ASSERT_TRUE (presets.savePreset ("Mine"));
    // Removes the factory and user folders together.
    ASSERT_TRUE (presetsFolder().deleteRecursively());

    EXPECT_TRUE (presets.getPresetList().isEmpty());
    // With an empty list there is no neighbour, so next and previous both give the current name.
    EXPECT_EQ (presets.getNextPresetName(), "Mine");
    EXPECT_EQ (presets.getPreviousPresetName(), "Mine");
}

TEST_F (PresetOperations, NamesThatWouldLeaveTheirFolderAreRefused)
{
    ASSERT_TRUE (presets.loadPreset ("Room - Studio A"));
    const auto valuesBefore = normalisedValues (processor);

    // Every name here is refused by isPlainFileName on POSIX, including "~x", which only Windows
    // accepts.
    for (const juce::String name : { "../x", "a/b", "a\\b", ".", "..", "../Factory/Hall - Cathedral", "~x" })
    {
        SCOPED_TRACE (name);

        // A preset where the name would lead, so that a load or delete through it would show.
        const auto target = userFolder().getChildFile (name + ".json");
        // The bait is written only where the path stays inside the temporary home, so the test
        // never writes outside it.
        const auto baitPlaced = target.isAChildOf (home.getFolder());

        if (baitPlaced)
        {
            ASSERT_TRUE (target.create());
            ASSERT_TRUE (target.replaceWithText (presetWithWet (0.9f)));
        }

        const auto filesBefore = snapshotFiles (home.getFolder());
        log.takeLines();

        // Save, load and delete each log one invalid-name line, while isFactoryPreset just returns
        // false; that is why exactly three lines are expected below.
        EXPECT_FALSE (presets.savePreset (name));
        EXPECT_FALSE (presets.loadPreset (name));
        EXPECT_FALSE (presets.deletePreset (name));
        EXPECT_FALSE (presets.isFactoryPreset (name));

        EXPECT_EQ (snapshotFiles (home.getFolder()), filesBefore);
        // The bait still being there shows that deletePreset did not follow the name.
        EXPECT_EQ (target.existsAsFile(), baitPlaced);
        EXPECT_EQ (normalisedValues (processor), valuesBefore);
        EXPECT_EQ (presets.getCurrentPreset(), "Room - Studio A");

        const auto expectedLine = "[PresetManager] Invalid preset name: " + name;
        EXPECT_EQ (log.takeLines(), juce::StringArray (expectedLine, expectedLine, expectedLine));

        if (baitPlaced)
        {
            ASSERT_TRUE (target.deleteFile());
        }
    }
}
