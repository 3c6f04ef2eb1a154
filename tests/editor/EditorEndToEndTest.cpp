/*
 * Drives the editor's page as a user would. Knob texts and vines must follow parameter changes
 * from the host, and a mouse drag and a click sent through xdotool must change parameters. A
 * choice from the preset list must load a factory preset, and the VU needle must track the
 * processor's output level. The fixture adds openPage, which waits until the relays have filled in
 * the defaults. It also adds screenCentreOf, which maps a page element to screen pixels for
 * xdotool, and pageSays, which waits for a page condition with the shared timeout.
 */
#include "EditorWindow.h"
#include "ScreenCapture.h"

// The page's controls, preset bar and meter working against the real processor, with the
// pointer driven through the X server by xdotool.
namespace
{
// One timeout for every wait on the page or the processor.
constexpr int answerTimeoutMs = 5000;

// Defaults as the page writes them once the relays have answered; the script's own inline vine
// style tells its texts from the identical ones of the markup.
const juce::String controlsShowDefaults =
    "document.getElementById ('WET-vine').style.strokeDashoffset !== ''"
    " && ['CHARACTER', 'LPFREQ', 'WET', 'DRY', 'DECAY', 'SIZE']"
    "        .map (id => document.getElementById (id + '-value').textContent).join (' ')"
    "    === 'neutral OFF 25% 100% 1.0x 50%'"
    " && document.getElementById ('TYPE').selectedOptions[0].text === 'Room'";

// Builds a script expression, not a value; the caller compares it inside the page.
juce::String textOf (const juce::String& id)
{
    return "document.getElementById ('" + id + "').textContent";
}

// Runs xdotool with the given commands as its arguments and reports success only on exit code 0.
bool runXdotool (const juce::StringArray& commands)
{
    juce::StringArray arguments { "xdotool" };
    arguments.addArray (commands);

    juce::ChildProcess xdotool;

    if (! xdotool.start (arguments))
        return false;

    // The message loop keeps running while xdotool works, so the editor can react to the pointer;
    // the wait gives up after twenty seconds.
    runMessageLoopUntil ([&xdotool] { return ! xdotool.isRunning(); }, 20000);
    return xdotool.getExitCode() == 0;
}

// The raw value is in the parameter's own range, e.g. 65 for WET at 65 %, not the normalised 0 to
// 1.
float parameterValue (VellumireAudioProcessor& processor, const char* id)
{
    return processor.valueTreeState.getRawParameterValue (id)->load();
}
} // namespace

class EditorWindowEndToEnd : public EditorWindow
{
protected:
    // The editor is open, its page loaded and its script bound to the relays.
    void openPage()
    {
        ASSERT_TRUE (openEditor());
        ASSERT_TRUE (waitForPageLoaded());
        // On timeout the texts of all knob values are printed, to show which default is missing.
        ASSERT_TRUE (waitForPage (*browser(), controlsShowDefaults, answerTimeoutMs))
            << juce::JSON::toString (evaluateJson ("Array.from (document.querySelectorAll ('.knob-value'),"
                                                   " value => value.textContent)"));
    }

    // The centre of a page element in screen pixels: the browser fills the editor from its corner.
    juce::Point<int> screenCentreOf (const juce::String& selector) const
    {
        const auto box = evaluateJson ("((box) => [box.left + box.width / 2, box.top + box.height / 2])"
                                       " (document.querySelector ('" + selector + "').getBoundingClientRect())");
        const juce::Point<float> centre { static_cast<float> (box[0]), static_cast<float> (box[1]) };
        // The page reports CSS pixels relative to its viewport, and these are used directly as the
        // editor's local coordinates.
        return editor->localPointToGlobal (centre).roundToInt();
    }

    bool pageSays (const juce::String& condition) const { return waitForPage (*browser(), condition, answerTimeoutMs); }
};

TEST_F (EditorWindowEndToEnd, KnobsShowTheParametersAndFollowTheHost)
{
    ASSERT_NO_FATAL_FAILURE (openPage());

    // The vine glides to 25 % of its arc after the first answer.
    EXPECT_TRUE (pageSays ("Math.abs (Number (document.getElementById ('WET-vine').style.strokeDashoffset)"
                           " - 103.67 * 0.75) < 0.02"))
        << evaluate ("document.getElementById ('WET-vine').style.strokeDashoffset").toString();

    auto* wet = processor.valueTreeState.getParameter ("WET");
    // Set from the host side; the page must then show the new raw value as text.
    wet->setValueNotifyingHost (wet->convertTo0to1 (63.0f));
    EXPECT_TRUE (pageSays (textOf ("WET-value") + " === '63%'")) << evaluate (textOf ("WET-value")).toString();

    auto* type = processor.valueTreeState.getParameter ("TYPE");
    type->setValueNotifyingHost (type->convertTo0to1 (4.0f));
    // Choice index 4 is the option shown as Plate.
    EXPECT_TRUE (pageSays ("document.getElementById ('TYPE').selectedOptions[0].text === 'Plate'"));
}

TEST_F (EditorWindowEndToEnd, AMouseDragOnTheWetKnobMovesTheParameter)
{
    ASSERT_NO_FATAL_FAILURE (openPage());

    // The press lands on the knob's drawing itself, and the drag starts from its centre.
    const auto press = screenCentreOf ("#WET-knob .knob-visual");
    const auto x = juce::String (press.x);

    // 80 pixels up from 25 % at 0.5 % a pixel, in steps as a hand would move.
    ASSERT_TRUE (runXdotool ({ "mousemove", x, juce::String (press.y), "sleep", "0.3", "mousedown", "1", "sleep", "0.2",
                               "mousemove", x, juce::String (press.y - 20), "sleep", "0.1",
                               "mousemove", x, juce::String (press.y - 50), "sleep", "0.1",
                               "mousemove", x, juce::String (press.y - 80), "sleep", "0.2",
                               "mouseup", "1" }));

    // 25 + 80 × 0.5 = 65, which must be within 0.01 of the parameter's raw value.
    EXPECT_TRUE (runMessageLoopUntil ([this] { return std::abs (parameterValue (processor, "WET") - 65.0f) < 0.01f; },
                                      answerTimeoutMs))
        << "WET " << parameterValue (processor, "WET");
    EXPECT_TRUE (pageSays (textOf ("WET-value") + " === '65%'")) << evaluate (textOf ("WET-value")).toString();
}

TEST_F (EditorWindowEndToEnd, AClickOnTheLowCutSwitchTurnsItOn)
{
    ASSERT_NO_FATAL_FAILURE (openPage());
    // The switch starts off, so the click must be what turns it on.
    ASSERT_LT (parameterValue (processor, "LPON"), 0.5f);

    // The low-cut switch is the value text of the LPFREQ knob, not a separate control.
    const auto target = screenCentreOf ("#LPFREQ-value");
    ASSERT_TRUE (runXdotool ({ "mousemove", juce::String (target.x), juce::String (target.y), "sleep", "0.3", "click", "1" }));

    EXPECT_TRUE (runMessageLoopUntil ([this] { return parameterValue (processor, "LPON") > 0.5f; }, answerTimeoutMs));
    // Once the switch is on, the page shows ON and draws the frequency knob at full opacity.
    EXPECT_TRUE (pageSays (textOf ("LPFREQ-value") + " === 'ON' && document.getElementById ('LPFREQ-knob').style.opacity === '1'"));
}

// Leaves a screenshot with the chosen preset shown and the list open for a person to look at.
TEST_F (EditorWindowEndToEnd, ChoosingAPresetFromTheListLoadsItIntoTheProcessor)
{
    ASSERT_NO_FATAL_FAILURE (openPage());
    // The list must hold 24 items before one is picked; on failure every row's text is printed.
    ASSERT_TRUE (pageSays ("document.querySelectorAll ('.preset-dropdown-item').length === 24"))
        << juce::JSON::toString (evaluateJson ("Array.from (document.querySelectorAll ('#preset-dropdown > div'),"
                                               " row => row.textContent)"));

    // Opens the list by clicking the preset name, then clicks the item labelled Cathedral; the
    // processor names that preset Hall - Cathedral.
    evaluate ("document.getElementById ('preset-name').click();"
              "Array.from (document.querySelectorAll ('.preset-dropdown-item'))"
              "    .find (item => item.textContent === 'Cathedral').click();"
              "true");

    ASSERT_TRUE (runMessageLoopUntil ([this] { return processor.presetManager.getCurrentPreset() == "Hall - Cathedral"; },
                                      answerTimeoutMs));
    EXPECT_TRUE (pageSays (textOf ("preset-name") + " === 'Hall - Cathedral'"
                           " && ! document.getElementById ('preset-dropdown').classList.contains ('show')"));

    const auto presetFile = processor.presetManager.getPresetsFolder().getChildFile ("Factory/Hall - Cathedral.json");
    // The expected values come from the factory file on disk, so the test follows whatever that
    // preset holds.
    const auto stored = juce::JSON::parse (presetFile.loadFileAsString())["parameters"];
    ASSERT_TRUE (stored.isObject()) << presetFile.getFullPathName();

    for (const auto& [id, value] : stored.getDynamicObject()->getProperties())
    {
        SCOPED_TRACE (id.toString());
        // Compared as normalised values, with room for rounding in the stored values.
        EXPECT_NEAR (processor.valueTreeState.getParameter (id)->getValue(), static_cast<float> (value), 0.005f);
    }

    // The page follows the preset through the relays.
    EXPECT_TRUE (pageSays (textOf ("WET-value") + " === '45%' && " + textOf ("LPFREQ-value") + " === 'ON'"
                           " && document.getElementById ('TYPE').selectedOptions[0].text === 'Hall'"));

    // Reopens the list so that the screenshot shows it open, with Cathedral marked active.
    evaluate ("document.getElementById ('preset-name').click(); true");
    ASSERT_TRUE (pageSays ("document.querySelector ('.preset-dropdown-item.active').textContent === 'Cathedral'"
                           " && document.getElementById ('preset-dropdown').classList.contains ('show')"));
    // Gives the page a second to finish drawing before the screen is captured.
    runMessageLoopFor (1000);

    const juce::File artefacts { VELLUMIRE_ARTEFACT_DIR };
    ASSERT_TRUE (artefacts.createDirectory());
    const auto screen = captureScreen (artefacts.getChildFile ("editor-preset-list-screen.png"));
    ASSERT_TRUE (screen.isValid());

    const auto window = screen.getClippedImage (editor->getScreenBounds());
    juce::FileOutputStream out (artefacts.getChildFile ("editor-preset-list.png"));
    // FileOutputStream appends to an existing file, so the stream is rewound and truncated to
    // replace an earlier screenshot.
    ASSERT_TRUE (out.openedOk() && out.setPosition (0) && out.truncate().wasOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (window, out));

    // The open list lies on top: its cream shows in its left margin where the type selector is.
    const auto probe = evaluateJson ("((list, type) => [list.left + 5, (type.top + type.bottom) / 2, type.left, type.right])"
                                     " (document.getElementById ('preset-dropdown').getBoundingClientRect(),"
                                     "  document.getElementById ('TYPE').getBoundingClientRect())");
    // x is five pixels inside the list's left edge and must fall over the type selector; y is the
    // selector's vertical middle.
    const auto x = static_cast<double> (probe[0]);
    ASSERT_TRUE (x > static_cast<double> (probe[2]) && x < static_cast<double> (probe[3]))
        << "the list does not reach over the type selector";

    const auto colour = window.getPixelAt (juce::roundToInt (x), juce::roundToInt (static_cast<double> (probe[1])));
    // All three channels must be above their floors, so the pixel shows the list's light colour
    // and not the type selector beneath it.
    EXPECT_GT (colour.getRed(), 225) << colour.toDisplayString (false);
    EXPECT_GT (colour.getGreen(), 215) << colour.toDisplayString (false);
    EXPECT_GT (colour.getBlue(), 180) << colour.toDisplayString (false);
}

TEST_F (EditorWindowEndToEnd, TheNeedleFollowsTheProcessedAudio)
{
    processor.prepareToPlay (48000.0, 512);
    processBlock (0.0f);
    ASSERT_NO_FATAL_FAILURE (openPage());

    const juce::String needleAngle = "Number (/rotate\\((.*)deg\\)/.exec (document.getElementById ('vu_needle').style.transform)[1])";
    // After a silent block the needle rests at -90 degrees.
    ASSERT_TRUE (pageSays (needleAngle + " === -90"));

    processBlock (0.5f);
    const auto level = processor.outputLevelDb.load();
    ASSERT_GT (level, -60.0f);
    // Maps -60 to 0 dB onto -90 to +90 degrees at 3 degrees per dB: a level of -30 dB gives -90 +
    // 30 × 3 = 0.
    const auto expectedAngle = -90.0 + (juce::jlimit (-60.0, 0.0, static_cast<double> (level)) + 60.0) * 3.0;

    EXPECT_TRUE (pageSays ("Math.abs (" + needleAngle + " - " + juce::String (expectedAngle) + ") <= 0.5"))
        << "needle at " << evaluate (needleAngle).toString() << ", level " << level << " dB";
}
