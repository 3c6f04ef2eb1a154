/*
 * Builds the editor as one browser component filling the window, with the parameters joined to the
 * page through one relay and one attachment each. The relays are made first, because
 * makeBrowserOptions reads each of them while building the options that the browser is created
 * with. Then the attachments join the processor's parameters to those relays, the page is loaded
 * from the resource provider's root, and a timer starts. On each tick the timer reads the
 * processor's atomic output level and sends it to the page as an event.
 */
#include "editor/VellumireAudioProcessorEditor.h"

#include "editor/BrowserUserDataFolder.h"
#include "webui/ResourceProvider.h"

namespace
{
constexpr int editorWidth = 500;
constexpr int editorHeight = 350;
// 33 ms gives about 30 level updates a second.
constexpr int outputLevelIntervalMs = 33;
} // namespace

VellumireAudioProcessorEditor::VellumireAudioProcessorEditor (VellumireAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      processorRef (processorToEdit)
{
    // Each relay's name is the parameter ID it is attached to in attachParameters.
    typeRelay = std::make_unique<juce::WebComboBoxRelay> ("TYPE");
    characterRelay = std::make_unique<juce::WebSliderRelay> ("CHARACTER");
    wetRelay = std::make_unique<juce::WebSliderRelay> ("WET");
    dryRelay = std::make_unique<juce::WebSliderRelay> ("DRY");
    decayRelay = std::make_unique<juce::WebSliderRelay> ("DECAY");
    sizeRelay = std::make_unique<juce::WebSliderRelay> ("SIZE");
    lpFreqRelay = std::make_unique<juce::WebSliderRelay> ("LPFREQ");
    lpOnRelay = std::make_unique<juce::WebSliderRelay> ("LPON");

    // makeBrowserOptions dereferences all eight relays, so they must all exist before this line.
    webView = std::make_unique<juce::WebBrowserComponent> (makeBrowserOptions());
    // The attachments are made after the relays and the browser, matching the order of
    // declaration, so they are destroyed first.
    attachParameters();

    addAndMakeVisible (*webView);
    // Every page request under this root is answered by provideResource, set in
    // makeBrowserOptions.
    webView->goToURL (juce::WebBrowserComponent::getResourceProviderRoot());

    setSize (editorWidth, editorHeight);
    // The timer starts last because timerCallback uses webView without a null check.
    startTimer (outputLevelIntervalMs);
}

// The timer stops before any member goes; the members then go in reverse order of declaration.
VellumireAudioProcessorEditor::~VellumireAudioProcessorEditor()
{
    stopTimer();
}

juce::WebBrowserComponent::Options VellumireAudioProcessorEditor::makeBrowserOptions()
{
    // WebView2 is the Windows back end, and the user data folder is read only by it.
    const auto options =
        Options {}
            .withBackend (Options::Backend::webview2)
            .withWinWebView2Options (Options::WinWebView2 {}.withUserDataFolder (browserUserDataFolder()))
            .withNativeIntegrationEnabled()
            .withResourceProvider ([] (const juce::String& path) { return provideResource (path); })
            .withOptionsFrom (*typeRelay)
            .withOptionsFrom (*characterRelay)
            .withOptionsFrom (*wetRelay)
            .withOptionsFrom (*dryRelay)
            .withOptionsFrom (*decayRelay)
            .withOptionsFrom (*sizeRelay)
            .withOptionsFrom (*lpFreqRelay)
            .withOptionsFrom (*lpOnRelay);

    // The native functions are added last, on top of the relays' settings.
    return withNativeFunctions (options);
}

void VellumireAudioProcessorEditor::attachParameters()
{
    auto& parameters = processorRef.valueTreeState;

    const auto attachSlider = [&parameters] (const char* parameterId, juce::WebSliderRelay& relay)
    {
        // getParameter's result is dereferenced unchecked, so each ID must exist in the layout;
        // the null undo manager means changes from the page are not recorded for undo.
        return std::make_unique<juce::WebSliderParameterAttachment> (*parameters.getParameter (parameterId),
                                                                     relay,
                                                                     nullptr);
    };

    typeAttachment = std::make_unique<juce::WebComboBoxParameterAttachment> (*parameters.getParameter ("TYPE"),
                                                                             *typeRelay,
                                                                             nullptr);
    characterAttachment = attachSlider ("CHARACTER", *characterRelay);
    wetAttachment = attachSlider ("WET", *wetRelay);
    dryAttachment = attachSlider ("DRY", *dryRelay);
    decayAttachment = attachSlider ("DECAY", *decayRelay);
    sizeAttachment = attachSlider ("SIZE", *sizeRelay);
    lpFreqAttachment = attachSlider ("LPFREQ", *lpFreqRelay);
    lpOnAttachment = attachSlider ("LPON", *lpOnRelay);
}

// Everything the user sees is the page.
void VellumireAudioProcessorEditor::paint (juce::Graphics&) {}

void VellumireAudioProcessorEditor::resized()
{
    // Guards any call to resized made before the browser exists.
    if (webView != nullptr)
        webView->setBounds (getLocalBounds());
}

void VellumireAudioProcessorEditor::timerCallback()
{
    // A relaxed load is enough because only this one float is read; the value is the peak of the
    // last block the audio thread finished.
    const auto levelDb = processorRef.outputLevelDb.load (std::memory_order_relaxed);
    // Nothing is sent while the browser is hidden, and the next tick carries the newest level.
    webView->emitEventIfBrowserIsVisible ("outputLevel", static_cast<double> (levelDb));
}
