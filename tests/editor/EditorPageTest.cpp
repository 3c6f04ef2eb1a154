/*
 * Checks the editor's page as loaded: its title, the JUCE backend object, every expected element
 * id and the TYPE options. It also checks the fixed 500 by 350 window that the browser fills, and
 * samples the frame and paper colours of a screenshot.
 */
#include "EditorWindow.h"
#include "ScreenCapture.h"

namespace
{
// Three fixed ids plus three per knob for six knobs, 21 in all.
juce::StringArray pageElementIds()
{
    juce::StringArray ids { "preset-name", "TYPE", "vu_needle" };

    for (const auto* knob : { "CHARACTER", "LPFREQ", "WET", "DRY", "DECAY", "SIZE" })
        for (const auto* role : { "-knob", "-vine", "-value" })
            ids.add (juce::String (knob) + role);

    return ids;
}

juce::var toJsonArray (const juce::StringArray& strings)
{
    juce::Array<juce::var> array;

    for (const auto& string : strings)
        array.add (string);

    return array;
}

// True when each channel is within the tolerance on its own; alpha is not compared.
bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

} // namespace

TEST_F (EditorWindow, ShowsThePageWithItsTitleElementsAndJuceBridge)
{
    ASSERT_TRUE (openEditor());
    ASSERT_TRUE (waitForPageLoaded());

    EXPECT_EQ (evaluate ("document.title").toString(), "Brindell Vellumire");
    EXPECT_TRUE (static_cast<bool> (evaluate ("typeof window.__JUCE__.backend.addEventListener === 'function'")));

    // Writes the ids as a JavaScript array literal and keeps those with no element, so an empty
    // result means none is missing.
    const auto missing = evaluateJson (juce::JSON::toString (toJsonArray (pageElementIds()), true)
                                       + ".filter (id => document.getElementById (id) === null)");
    ASSERT_TRUE (missing.isArray());
    EXPECT_EQ (missing.size(), 0) << juce::JSON::toString (missing, true);

    const auto options = evaluateJson ("Array.from (document.getElementById ('TYPE').options,"
                                       " option => option.value + ' ' + option.text)");
    // Each option is given as its value and text, so a wrong order or numbering fails.
    const juce::StringArray expectedOptions { "0 Booth", "1 Room", "2 Hall", "3 Spring", "4 Plate", "5 Ambient" };
    ASSERT_EQ (options.size(), expectedOptions.size());

    for (int i = 0; i < expectedOptions.size(); ++i)
        EXPECT_EQ (options[i].toString(), expectedOptions[i]);
}

TEST_F (EditorWindow, IsAFixedSizeWindowThatTheBrowserFills)
{
    ASSERT_TRUE (openEditor());

    EXPECT_EQ (editor->getWidth(), 500);
    EXPECT_EQ (editor->getHeight(), 350);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_EQ (browser()->getBounds(), editor->getLocalBounds());

    ASSERT_TRUE (waitForPageLoaded());
    // The page's viewport has the window's size.
    EXPECT_EQ (evaluate ("window.innerWidth + 'x' + window.innerHeight").toString(), "500x350");
}

// Leaves the screenshot in the build folder for a person to look at.
TEST_F (EditorWindow, DrawsThePageInItsWindow)
{
    ASSERT_TRUE (openEditor());
    ASSERT_TRUE (waitForPageLoaded());
    // A second for drawing to settle before the capture.
    runMessageLoopFor (1000);

    const juce::File artefacts { VELLUMIRE_ARTEFACT_DIR };
    ASSERT_TRUE (artefacts.createDirectory());

    const auto screen = captureScreen (artefacts.getChildFile ("editor-screen.png"));
    ASSERT_TRUE (screen.isValid());

    const auto window = screen.getClippedImage (editor->getScreenBounds());
    // Clipping to the editor's bounds leaves 500 by 350 only if the whole window is on screen.
    ASSERT_EQ (window.getBounds(), juce::Rectangle<int> (500, 350));

    juce::FileOutputStream out (artefacts.getChildFile ("editor.png"));
    ASSERT_TRUE (out.openedOk() && out.setPosition (0) && out.truncate().wasOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (window, out));

    // The page's frame border runs round the window's edge; inside it lies the paper.
    const auto frame = juce::Colour (0xff5c4033);

    // One pixel inside the top-left and bottom-right corners, on the frame border.
    for (const auto corner : { juce::Point<int> (1, 1), juce::Point<int> (498, 348) })
    {
        const auto colour = window.getPixelAt (corner.x, corner.y);
        EXPECT_TRUE (isNear (colour, frame, 12)) << colour.toDisplayString (false);
    }

    // The left edge at mid-height, just inside the frame.
    const auto paper = window.getPixelAt (8, 175);
    EXPECT_GT (paper.getBrightness(), 0.7f) << paper.toDisplayString (false);
    // The paper must be bright, with red above blue by more than 20.
    EXPECT_GT (paper.getRed(), paper.getBlue() + 20) << paper.toDisplayString (false);
}
