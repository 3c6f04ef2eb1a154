#pragma once

#include <cstdlib>
#include <mutex>

#include "EditorWindow.h"
#include "FakeZenity.h"

// A HOME of the test's own, set before the processor writes its factory presets.
class FreshHome
{
protected:
    FreshHome()
    {
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~FreshHome()
    {
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        home.deleteRecursively();
    }

    const juce::File home = juce::File::createTempFile ("vellumire-home");

private:
    const juce::String previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
};

// Keeps the lines written to JUCE's log while it lives.
class LogRecorder : public juce::Logger
{
public:
    LogRecorder() { juce::Logger::setCurrentLogger (this); }
    ~LogRecorder() override { juce::Logger::setCurrentLogger (nullptr); }

    juce::StringArray linesStartingWith (const juce::String& prefix) const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        juce::StringArray matching;

        for (const auto& line : lines)
            if (line.startsWith (prefix))
                matching.add (line);

        return matching;
    }

private:
    void logMessage (const juce::String& message) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        lines.add (message);
    }

    mutable std::mutex mutex;
    juce::StringArray lines;
};

// The editor of a processor with fresh preset folders, and the page's road to the native functions.
class PresetBridge : protected FreshHome,
                     public EditorWindow
{
protected:
    FakeZenity zenity;
    LogRecorder log;

    // JUCE looks for zenity once per run and keeps the answer: a chooser made before the fake was
    // on PATH would have left this run without native dialogs.
    void SetUp() override { ASSERT_TRUE (juce::FileChooser::isPlatformDialogAvailable()); }

    bool openPage() { return openEditor() && waitForPageLoaded() && loadFrontEndLibrary(); }

    PresetManager& presets() { return processor.presetManager; }
    juce::File presetsFolder() { return presets().getPresetsFolder(); }
    juce::File userFolder() { return presetsFolder().getChildFile ("User"); }
    juce::File factoryFolder() { return presetsFolder().getChildFile ("Factory"); }

    // A folder outside the preset tree.
    juce::File elsewhere() const
    {
        const auto folder = home.getChildFile ("Elsewhere");
        folder.createDirectory();
        return folder;
    }

    // Script that makes `native.name (...)` call the native function of that name.
    static inline const juce::String nativeFunctions =
        "const native = new Proxy ({}, { get: (_, name) => window.juceLibrary.getNativeFunction (name) });";

    juce::StringArray presetManagerLog() const { return log.linesStartingWith ("[PresetManager]"); }

    // Makes the calls from the page one after another, each awaited, and gives each answer as JSON
    // text. A call is written as script, for example "loadPreset ('Hall - Theater', 2)".
    juce::StringArray callInOrder (const juce::StringArray& calls)
    {
        auto script = juce::String ("window.answersInOrder = null; (async () => {" + nativeFunctions
                                    + "const answers = [];");

        for (const auto& call : calls)
            script << "answers.push (JSON.stringify (await native." << call << "));";

        script << "window.answersInOrder = answers; }) (); true";
        evaluate (script);

        juce::StringArray answers;

        if (! waitForPage (*browser(), "window.answersInOrder !== null", 10000))
        {
            ADD_FAILURE() << "the page's calls were not all answered";
            return answers;
        }

        const auto answersInOrder = evaluateJson ("window.answersInOrder");

        if (const auto* array = answersInOrder.getArray())
            for (const auto& answer : *array)
                answers.add (answer.toString());

        return answers;
    }

    // Starts a call from the page without waiting; its answer arrives as JSON text under the key.
    void startFromPage (const juce::String& key, const juce::String& call)
    {
        evaluate ("window.pendingAnswers = window.pendingAnswers || {}; (async () => {" + nativeFunctions
                  + "window.pendingAnswers['" + key + "'] = JSON.stringify (await native." + call + "); }) (); true");
    }

    bool hasAnswered (const juce::String& key)
    {
        return static_cast<bool> (evaluate ("window.pendingAnswers['" + key + "'] !== undefined"));
    }

    juce::String answerTo (const juce::String& key)
    {
        if (! waitForPage (*browser(), "window.pendingAnswers['" + key + "'] !== undefined", 5000))
            return "(no answer)";

        return evaluate ("window.pendingAnswers['" + key + "']").toString();
    }
};
