/*
 * Opens the save and load preset dialogs from the page and closes each through the fake zenity,
 * checking the dialog's arguments and start folder, the page's answer, and what ends up on disk
 * and in the processor. PresetDialogs opens the page in SetUp and numbers its dialogs from 1, as
 * the fake does, so the page's answer key, the dialog number and the fake's files stay in step.
 * The answer is JSON text of an object with success and name; a cancel, a broken file, a folder
 * and a missing file all answer as cancelled. The last two tests leave a dialog open and check
 * that a replaced or orphaned dialog never delivers.
 */
#include "PresetBridge.h"

namespace
{
// The page's answer when nothing was saved or loaded: success false and an empty name.
constexpr auto cancelled = R"({"success":false,"name":""})";

juce::String dialogAnswer (bool success, const juce::String& name)
{
    // Built in JSON.stringify's key order with no spaces, so it compares as text; dialogAnswer
    // (true, "My Hall") gives {"success":true,"name":"My Hall"}.
    return juce::String (R"({"success":)") + (success ? "true" : "false") + R"(,"name":)" + juce::JSON::toString (name)
           + "}";
}

juce::StringArray fileNamesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (file.getFileName());

    // Sorted case-sensitively so the joined text does not depend on the order the file system
    // lists in.
    names.sort (false);
    return names;
}
} // namespace

// Each dialog is closed through the fake zenity, with a chosen file or cancelled.
class PresetDialogs : public PresetBridge
{
protected:
    void SetUp() override
    {
        PresetBridge::SetUp();

        // A failed ASSERT only leaves the function it is in, so this check keeps the page from
        // opening when zenity was unavailable.
        if (! HasFatalFailure())
        {
            ASSERT_TRUE (openPage());
        }
    }

    // getValue gives the normalised value, the same scale setWet takes.
    float wet() { return processor.valueTreeState.getParameter ("WET")->getValue(); }
    void setWet (float normalised) { processor.valueTreeState.getParameter ("WET")->setValueNotifyingHost (normalised); }

    // Opens the dialog from the page and closes it with the file, or cancels when there is none.
    juce::String runDialog (const juce::String& call, const juce::File& chosen)
    {
        // Matches the fake's count only while every dialog of the test goes through here; the
        // number doubles as the page's answer key.
        const auto number = ++dialogsOpened;
        const auto key = juce::String (number);
        startFromPage (key, call);

        if (! zenity.waitForDialog (number))
            return "(no dialog)";

        // An empty File means cancel; any other file, existing or not, is handed back as the
        // chosen path.
        if (chosen == juce::File())
            zenity.cancel (number);
        else
            zenity.choose (number, chosen);

        // answerTo waits up to five seconds and gives "(no answer)" if the page never heard back.
        return answerTo (key);
    }

    int dialogsOpened = 0;
};

TEST_F (PresetDialogs, OpenTheSystemDialogWithTitleFilterAndStartFolder)
{
    // No user preset yet: the user folder is not made for the dialog, so it starts one folder up
    // with User as the proposed name.
    runDialog ("savePresetWithDialog ()", {});
    // The exact list also shows that no overwrite confirmation was asked for.
    EXPECT_EQ (zenity.argumentsOf (1).joinIntoString ("|"),
               "--file-selection|--title=Save Preset|--save|--file-filter=*.json|--filename=User");
    EXPECT_EQ (zenity.startFolderOf (1), presetsFolder());
    EXPECT_FALSE (userFolder().exists());

    runDialog ("loadPresetFromFile ()", {});
    EXPECT_EQ (zenity.argumentsOf (2).joinIntoString ("|"),
               "--file-selection|--title=Load Preset|--file-filter=*.json|--filename=Presets");
    EXPECT_EQ (zenity.startFolderOf (2), presetsFolder());

    // Once a user preset exists the user folder is there, and the save dialog starts inside it.
    ASSERT_TRUE (presets().savePreset ("Mine"));
    runDialog ("savePresetWithDialog ()", {});
    EXPECT_EQ (zenity.startFolderOf (3), userFolder());
}

// Wherever the dialog points, only the name counts and the preset goes to the user folder.
TEST_F (PresetDialogs, SaveDialogWritesTheUserPresetOfTheChosenName)
{
    const auto factoryFile = factoryFolder().getChildFile ("Hall - Cathedral.json");
    // Kept to check at the end that choosing a factory preset's name leaves its file as it was.
    const auto factoryText = factoryFile.loadFileAsString();
    ASSERT_TRUE (factoryText.isNotEmpty());
    // Marks the saved presets with a value that can be read back.
    setWet (0.25f);

    struct Row
    {
        const char* call;
        const char* chosenFileName;
        juce::String answer;
        const char* currentAfter;
    };

    // Extra arguments are ignored, the name is the chosen file's name without .json, so Big.Room
    // keeps its inner dot, and a factory name fails, leaving Big.Room current.
    const Row rows[] {
        { "savePresetWithDialog ()", nullptr, cancelled, "Default" },
        { "savePresetWithDialog ('Other Name', 3)", "My Hall.json", dialogAnswer (true, "My Hall"), "My Hall" },
        { "savePresetWithDialog ()", "Big.Room.json", dialogAnswer (true, "Big.Room"), "Big.Room" },
        { "savePresetWithDialog ()", "Hall - Cathedral.json", dialogAnswer (false, "Hall - Cathedral"), "Big.Room" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.chosenFileName != nullptr ? row.chosenFileName : "cancelled");
        // Every chosen file lies in Elsewhere, outside the preset tree.
        const auto chosen = row.chosenFileName != nullptr ? elsewhere().getChildFile (row.chosenFileName) : juce::File();
        EXPECT_EQ (runDialog (row.call, chosen), row.answer);
        EXPECT_EQ (presets().getCurrentPreset(), row.currentAfter);
    }

    EXPECT_TRUE (fileNamesIn (elsewhere()).isEmpty());
    EXPECT_EQ (fileNamesIn (userFolder()).joinIntoString ("|"), "Big.Room.json|My Hall.json");
    EXPECT_EQ (factoryFile.loadFileAsString(), factoryText);

    const auto saved = juce::JSON::parse (userFolder().getChildFile ("My Hall.json"));
    // The preset holds the WET value set before saving.
    EXPECT_NEAR (static_cast<double> (saved["parameters"]["WET"]), 0.25, 1.0e-6);
}

// The chosen file is read where it lies; anything but an existing file never reaches the preset manager.
TEST_F (PresetDialogs, LoadDialogAppliesTheChosenFileWhereItLies)
{
    const auto warmPlate = elsewhere().getChildFile ("Warm Plate.json");
    warmPlate.replaceWithText (R"({"parameters": {"WET": 0.9}, "version": "1.0.0", "plugin": "Vellumire"})");
    const auto broken = elsewhere().getChildFile ("Broken.json");
    // One valid preset and one file that is not JSON, both outside the preset tree.
    broken.replaceWithText ("{ not a preset");
    setWet (0.3f);

    struct Row
    {
        juce::File chosen;
        juce::String answer;
        float wetAfter;
        const char* currentAfter;
    };

    // Only Warm Plate applies its 0.9 and becomes current, named after its file; the other rows
    // leave WET and the current preset as they were.
    const Row rows[] {
        { {}, cancelled, 0.3f, "Default" },
        { warmPlate, dialogAnswer (true, "Warm Plate"), 0.9f, "Warm Plate" },
        { broken, cancelled, 0.9f, "Warm Plate" },
        { elsewhere(), cancelled, 0.9f, "Warm Plate" },
        { elsewhere().getChildFile ("Gone.json"), cancelled, 0.9f, "Warm Plate" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.chosen.getFullPathName());
        EXPECT_EQ (runDialog ("loadPresetFromFile ()", row.chosen), row.answer);
        EXPECT_NEAR (wet(), row.wetAfter, 1.0e-6f);
        EXPECT_EQ (presets().getCurrentPreset(), row.currentAfter);
    }

    // Only the broken file reaches the preset manager and fails to parse; the folder and the
    // missing file are turned away before it, so they leave no line.
    EXPECT_EQ (presetManagerLog().joinIntoString ("\n"),
               "[PresetManager] Preset loaded from file: " + warmPlate.getFullPathName()
                   + "\n[PresetManager] Failed to parse preset file: " + broken.getFullPathName());
    // Loading from a file does not copy it into the user presets, and the user folder is never
    // made.
    EXPECT_FALSE (presets().getPresetList().contains ("Warm Plate"));
    EXPECT_FALSE (userFolder().exists());
}

TEST_F (PresetDialogs, ASecondDialogDropsTheFirstUnanswered)
{
    const auto warmPlate = elsewhere().getChildFile ("Warm Plate.json");
    warmPlate.replaceWithText (R"({"parameters": {"WET": 0.9}})");

    startFromPage ("first", "savePresetWithDialog ()");
    ASSERT_TRUE (zenity.waitForDialog (1));

    startFromPage ("second", "loadPresetFromFile ()");
    ASSERT_TRUE (zenity.waitForDialog (2));

    // Both dialogs get an answer, but the first one's process is expected to be gone already, so
    // its answer is never read.
    zenity.choose (1, elsewhere().getChildFile ("Dropped.json"));
    zenity.choose (2, warmPlate);
    EXPECT_EQ (answerTo ("second"), dialogAnswer (true, "Warm Plate"));

    // JUCE looks at its dialog process every 100 ms; give a surviving first dialog time to answer.
    runMessageLoopFor (500);
    // Neither the page nor the fake saw the first dialog answer, and Dropped was never saved.
    EXPECT_FALSE (hasAnswered ("first"));
    EXPECT_FALSE (zenity.tookAnswer (1));
    EXPECT_FALSE (userFolder().exists());
    EXPECT_EQ (presets().getCurrentPreset(), "Warm Plate");
}

TEST_F (PresetDialogs, ClosingTheEditorDropsAnOpenDialog)
{
    startFromPage ("save", "savePresetWithDialog ()");
    ASSERT_TRUE (zenity.waitForDialog (1));

    // The dialog is still open when the editor goes, so the choice made after it must not save
    // Late.
    closeEditor();
    zenity.choose (1, elsewhere().getChildFile ("Late.json"));
    runMessageLoopFor (500);

    EXPECT_FALSE (zenity.tookAnswer (1));
    EXPECT_FALSE (userFolder().exists());
    EXPECT_EQ (presets().getCurrentPreset(), "Default");
    // An empty log shows the late choice never reached the preset manager.
    EXPECT_TRUE (presetManagerLog().isEmpty()) << presetManagerLog().joinIntoString ("\n");
}
