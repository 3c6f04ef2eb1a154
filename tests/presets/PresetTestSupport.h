#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/VellumireAudioProcessor.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Points HOME at a fresh empty folder for one test and puts the old value back afterwards.
class ScopedHome
{
public:
    ScopedHome()
    {
        if (const auto* previousHome = std::getenv ("HOME"))
            previous = previousHome;

        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        if (previous)
            setenv ("HOME", previous->c_str(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    const juce::File& getFolder() const { return folder; }

private:
    std::optional<std::string> previous;
    juce::File folder = juce::File::createTempFile ("vellumire-preset-home");

    JUCE_DECLARE_NON_COPYABLE (ScopedHome)
};

// Records every line written to JUCE's logger while it exists.
class LogCapture : public juce::Logger
{
public:
    LogCapture() { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }

    // The lines logged since the last call.
    juce::StringArray takeLines()
    {
        const juce::ScopedLock lock (linesLock);
        auto taken = lines;
        lines.clear();
        return taken;
    }

private:
    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock lock (linesLock);
        lines.add (message);
    }

    juce::CriticalSection linesLock;
    juce::StringArray lines;
};

// Every file below a folder, hidden ones too, by relative path with a hash of its bytes.
inline std::map<juce::String, size_t> snapshotFiles (const juce::File& root)
{
    std::map<juce::String, size_t> files;

    for (const auto& file : root.findChildFiles (juce::File::findFiles, true, "*"))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        files[file.getRelativePathFrom (root)] = std::hash<std::string_view> {}(
            std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()));
    }

    return files;
}

// Runs `action` in a child process whose files cannot grow past `limitBytes`, as on a full disk
// or past a quota: writes beyond it fail with EFBIG. Returns the action's result as the child's
// exit code, or -1 when the child did not exit normally.
inline int exitCodeUnderFileSizeLimit (rlim_t limitBytes, const std::function<int()>& action)
{
    const auto child = fork();

    if (child == 0)
    {
        std::signal (SIGXFSZ, SIG_IGN);
        const rlimit limit { limitBytes, limitBytes };
        _exit (setrlimit (RLIMIT_FSIZE, &limit) == 0 ? action() : 125);
    }

    int status = 0;

    if (child < 0 || waitpid (child, &status, 0) != child || ! WIFEXITED (status))
        return -1;

    return WEXITSTATUS (status);
}

using ParameterValues = std::map<juce::String, float>;

inline ParameterValues normalisedValues (VellumireAudioProcessor& processor)
{
    ParameterValues values;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->getValue();

    return values;
}

inline void setNormalised (VellumireAudioProcessor& processor, const juce::String& id, float value)
{
    processor.valueTreeState.getParameter (id)->setValueNotifyingHost (value);
}

inline void resetToDefaults (VellumireAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

// Each test gets its own HOME, a logger of its own and a processor built inside both, so the
// factory files are written fresh and every log line of the test is captured.
class PresetFixture : public testing::Test
{
protected:
    ScopedHome home;
    LogCapture log;
    VellumireAudioProcessor processor;
    PresetManager& presets = processor.presetManager;
    juce::StringArray constructionLog;

    void SetUp() override { constructionLog = log.takeLines(); }

    juce::File presetsFolder() const
    {
        return home.getFolder().getChildFile ("Library").getChildFile ("Vellumire").getChildFile ("Presets");
    }

    juce::File factoryFolder() const { return presetsFolder().getChildFile ("Factory"); }
    juce::File userFolder() const { return presetsFolder().getChildFile ("User"); }
};
