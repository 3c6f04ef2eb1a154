#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include "plugin/VellumireAudioProcessor.h"

// The plug-in's window: one embedded browser showing the page, bound to the parameters through
// JUCE's web relays, with the output level pushed to the page on a timer.
class VellumireAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public juce::Timer
{
public:
    explicit VellumireAudioProcessorEditor (VellumireAudioProcessor& processorToEdit);
    ~VellumireAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    using Options = juce::WebBrowserComponent::Options;
    using Completion = juce::WebBrowserComponent::NativeFunctionCompletion;

    void timerCallback() override;

    Options makeBrowserOptions();
    Options withNativeFunctions (const Options& options);
    void attachParameters();

    // The preset dialogs answer the page's call only once the user closes them.
    void savePresetWithDialog (Completion completion);
    void loadPresetFromFile (Completion completion);
    static std::unique_ptr<juce::FileChooser> makePresetFileChooser (const juce::String& title,
                                                                     const juce::File& startFolder);
    void launchPresetDialog (std::unique_ptr<juce::FileChooser> chooser,
                             int launchFlags,
                             std::function<void (const juce::FileChooser&)> callback);
    void onSaveDialogResult (const juce::FileChooser& chooser, const Completion& completion);
    void onLoadDialogResult (const juce::FileChooser& chooser, const Completion& completion);

    VellumireAudioProcessor& processorRef;

    // Relays come first and the attachments last: the browser's options hold the relays'
    // listeners and the attachments listen to the relays, so both must go before the relays.
    std::unique_ptr<juce::WebComboBoxRelay> typeRelay;
    std::unique_ptr<juce::WebSliderRelay> characterRelay;
    std::unique_ptr<juce::WebSliderRelay> wetRelay;
    std::unique_ptr<juce::WebSliderRelay> dryRelay;
    std::unique_ptr<juce::WebSliderRelay> decayRelay;
    std::unique_ptr<juce::WebSliderRelay> sizeRelay;
    std::unique_ptr<juce::WebSliderRelay> lpFreqRelay;
    std::unique_ptr<juce::WebSliderRelay> lpOnRelay;

    std::unique_ptr<juce::WebBrowserComponent> webView;

    std::unique_ptr<juce::WebComboBoxParameterAttachment> typeAttachment;
    std::unique_ptr<juce::WebSliderParameterAttachment> characterAttachment;
    std::unique_ptr<juce::WebSliderParameterAttachment> wetAttachment;
    std::unique_ptr<juce::WebSliderParameterAttachment> dryAttachment;
    std::unique_ptr<juce::WebSliderParameterAttachment> decayAttachment;
    std::unique_ptr<juce::WebSliderParameterAttachment> sizeAttachment;
    std::unique_ptr<juce::WebSliderParameterAttachment> lpFreqAttachment;
    std::unique_ptr<juce::WebSliderParameterAttachment> lpOnAttachment;

    std::unique_ptr<juce::FileChooser> fileChooser;

    // Lets the tests call the native functions directly.
    friend struct EditorProbe;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellumireAudioProcessorEditor)
};
