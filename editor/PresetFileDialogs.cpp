#include "editor/VellumireAudioProcessorEditor.h"

namespace
{
constexpr int saveDialogFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
constexpr int loadDialogFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

// What a closed preset dialog tells the page; "success" comes before "name" in the page's object.
struct PresetDialogResult
{
    bool success = false;
    juce::String name;

    juce::var toVar() const
    {
        juce::DynamicObject::Ptr result { new juce::DynamicObject() };
        result->setProperty ("success", success);
        result->setProperty ("name", name);
        return result.get();
    }
};
} // namespace

void VellumireAudioProcessorEditor::savePresetWithDialog (Completion completion)
{
    // Not created here: savePreset makes the folder when it first writes.
    const auto userFolder = processorRef.presetManager.getPresetsFolder().getChildFile ("User");

    launchPresetDialog (makePresetFileChooser ("Save Preset", userFolder),
                        saveDialogFlags,
                        [this, completion] (const juce::FileChooser& chooser) { onSaveDialogResult (chooser, completion); });
}

void VellumireAudioProcessorEditor::loadPresetFromFile (Completion completion)
{
    launchPresetDialog (makePresetFileChooser ("Load Preset", processorRef.presetManager.getPresetsFolder()),
                        loadDialogFlags,
                        [this, completion] (const juce::FileChooser& chooser) { onLoadDialogResult (chooser, completion); });
}

std::unique_ptr<juce::FileChooser> VellumireAudioProcessorEditor::makePresetFileChooser (const juce::String& title,
                                                                                        const juce::File& startFolder)
{
    return std::make_unique<juce::FileChooser> (title, startFolder, "*.json", true, false, nullptr);
}

// The new chooser takes the place of the previous one, which goes with its dialog and callback if
// still open: that earlier page call is never answered. The plain editor pointer in the callbacks
// is safe because a destroyed chooser never calls back, and the editor destroys its chooser.
void VellumireAudioProcessorEditor::launchPresetDialog (std::unique_ptr<juce::FileChooser> chooser,
                                                        int launchFlags,
                                                        std::function<void (const juce::FileChooser&)> callback)
{
    fileChooser = std::move (chooser);
    fileChooser->launchAsync (launchFlags, std::move (callback));
}

// The dialog only chooses a name: the preset is always written to the user folder.
void VellumireAudioProcessorEditor::onSaveDialogResult (const juce::FileChooser& chooser, const Completion& completion)
{
    const auto file = chooser.getResult();

    if (file.getFullPathName().isEmpty())
    {
        completion (PresetDialogResult {}.toVar());
        return;
    }

    const auto name = file.getFileNameWithoutExtension();
    const auto saved = processorRef.presetManager.savePreset (name);
    completion (PresetDialogResult { saved, name }.toVar());
}

// The chosen file is read where it lies; a cancelled dialog, a folder or a vanished file never
// reaches the preset manager.
void VellumireAudioProcessorEditor::onLoadDialogResult (const juce::FileChooser& chooser, const Completion& completion)
{
    const auto file = chooser.getResult();

    if (! file.existsAsFile())
    {
        completion (PresetDialogResult {}.toVar());
        return;
    }

    const auto loaded = processorRef.presetManager.loadPresetFromFile (file);
    completion (PresetDialogResult { loaded, loaded ? file.getFileNameWithoutExtension() : juce::String() }.toVar());
}
