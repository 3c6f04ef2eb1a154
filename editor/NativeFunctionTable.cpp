/*
 * Registers the calls the page can make into the plug-in, each a lambda that captures the editor
 * and reaches the preset manager through processorRef at the moment it runs. Calls that take a
 * preset name go through answerForPresetName, which reads the first argument as text and turns the
 * manager's answer into a bool. List and name queries answer with the manager's value directly,
 * the list first turned into an array of vars. The two dialog calls only hand their completion on
 * to the dialog code, which answers once the user closes the dialog.
 */
#include "editor/VellumireAudioProcessorEditor.h"

#include <functional>

namespace
{
using Arguments = juce::Array<juce::var>;
using Completion = juce::WebBrowserComponent::NativeFunctionCompletion;

// Without an argument the preset manager is not asked. Otherwise the first argument's text is the
// name whatever its type: null gives the empty name, 12 gives "12" and true gives "1".
template <typename Operation>
void answerForPresetName (PresetManager& presets,
                          const Arguments& args,
                          const Completion& completion,
                          Operation operation)
{
    // The page receives false here, the same answer as a failed operation, so it cannot tell a
    // missing name from a refused one.
    if (args.isEmpty())
    {
        completion (false);
        return;
    }

    // std::mem_fn turns a member pointer into a callable taking the manager first, so operation
    // (presets, name) runs presets.savePreset (name) and the like; the cast accepts any result
    // that converts to bool, and arguments after the first are ignored.
    completion (static_cast<bool> (operation (presets, args.getReference (0).toString())));
}

juce::var toNameList (const juce::StringArray& names)
{
    // An Array of vars becomes an array on the page; with no presets the page gets an empty array,
    // not null.
    Arguments list;

    for (const auto& name : names)
        list.add (name);

    return list;
}
} // namespace

// Each function reaches the preset manager through the editor at every call and answers exactly
// once; all but the two dialogs answer before they return.
juce::WebBrowserComponent::Options VellumireAudioProcessorEditor::withNativeFunctions (const Options& options)
{
    // The options passed in already carry the backend, the resource provider and the relays from
    // makeBrowserOptions; each call in the chain adds one function to them.
    return options
        .withNativeFunction ("savePreset",
                             [this] (const Arguments& args, Completion completion)
                             {
                                 // Only the name goes to savePreset, so the page cannot choose the
                                 // folder; the bool it returns is the whole answer.
                                 answerForPresetName (processorRef.presetManager, args, completion,
                                                      std::mem_fn (&PresetManager::savePreset));
                             })
        .withNativeFunction ("loadPreset",
                             [this] (const Arguments& args, Completion completion)
                             {
                                 // Loads by name through the manager; a file picked outside its
                                 // list goes through loadPresetFromFile at the end of the chain
                                 // instead.
                                 answerForPresetName (processorRef.presetManager, args, completion,
                                                      std::mem_fn (&PresetManager::loadPreset));
                             })
        .withNativeFunction ("getPresetList",
                             [this] (const Arguments&, Completion completion)
                             { completion (toNameList (processorRef.presetManager.getPresetList())); })
        .withNativeFunction ("getCurrentPreset",
                             [this] (const Arguments&, Completion completion)
                             { completion (processorRef.presetManager.getCurrentPreset()); })
        .withNativeFunction ("selectNextPreset",
                             [this] (const Arguments&, Completion completion)
                             { completion (processorRef.presetManager.getNextPresetName()); })
        .withNativeFunction ("selectPreviousPreset",
                             [this] (const Arguments&, Completion completion)
                             { completion (processorRef.presetManager.getPreviousPresetName()); })
        .withNativeFunction ("deletePreset",
                             [this] (const Arguments& args, Completion completion)
                             {
                                 // Like save and load, the page learns only whether the manager
                                 // reported success.
                                 answerForPresetName (processorRef.presetManager, args, completion,
                                                      std::mem_fn (&PresetManager::deletePreset));
                             })
        .withNativeFunction ("isFactoryPreset",
                             [this] (const Arguments& args, Completion completion)
                             {
                                 // A call without a name answers false, the same as for a name
                                 // that is not a factory preset.
                                 answerForPresetName (processorRef.presetManager, args, completion,
                                                      std::mem_fn (&PresetManager::isFactoryPreset));
                             })
        .withNativeFunction ("savePresetWithDialog",
                             [this] (const Arguments&, Completion completion)
                             { savePresetWithDialog (std::move (completion)); })
        .withNativeFunction ("loadPresetFromFile",
                             [this] (const Arguments&, Completion completion)
                             { loadPresetFromFile (std::move (completion)); });
}
