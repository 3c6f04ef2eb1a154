#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "plugin/VellumireAudioProcessor.h"

// libFuzzer's entry points, which each target defines.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// What the fuzz targets share: a temporary HOME for the whole run, JUCE set up once, the log
// kept in memory, and checks that stop the run the way a crash does, so libFuzzer keeps the input.
namespace fuzz
{
[[noreturn]] inline void fail (const juce::String& what)
{
    std::fprintf (stderr, "\n*** fuzz check failed: %s\n", what.toRawUTF8());
    std::abort();
}

inline void require (bool condition, const juce::String& what)
{
    if (! condition)
        fail (what);
}

// Keeps the lines logged since the last take, instead of printing millions of them.
class LogKeeper : public juce::Logger
{
public:
    LogKeeper() { juce::Logger::setCurrentLogger (this); }
    ~LogKeeper() override { juce::Logger::setCurrentLogger (nullptr); }

    juce::StringArray take() { return std::exchange (lines, {}); }

private:
    void logMessage (const juce::String& message) override { lines.add (message); }

    juce::StringArray lines;
};

// A fresh folder below the system's temporary folder, made HOME of this process, and removed
// with the object.
class TemporaryHome
{
public:
    // `depth` folders lie between the temporary root and HOME, so that a path escaping HOME by a
    // few steps still lands inside the root and can be seen there.
    explicit TemporaryHome (int depth = 0)
    {
        root.createDirectory();
        home = root;

        for (int i = 0; i < depth; ++i)
            home = home.getChildFile ("outer" + juce::String (i));

        home = home.getChildFile ("home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome() { root.deleteRecursively(); }

    const juce::File& getRoot() const { return root; }
    const juce::File& getHome() const { return home; }

private:
    juce::File root = juce::File::createTempFile ("vellumire-fuzz");
    juce::File home;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};

// Set up before any processor exists.
struct Session
{
    explicit Session (int homeDepth = 0) : home (homeDepth) {}

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    LogKeeper log;
};

// A fuzz target's session lives until the process ends and is never destroyed: libFuzzer ends
// the run with exit(), when JUCE's own statics may already be gone. Only the temporary folder
// is removed then.
template <typename TargetSession = Session>
TargetSession& openSession()
{
    static TargetSession* session = nullptr;

    if (session == nullptr)
    {
        session = new TargetSession();
        std::atexit ([] { std::filesystem::remove_all (session->home.getRoot().getFullPathName().toStdString()); });
    }

    return *session;
}

// Every parameter stays a legal value whatever the input: normalised in [0, 1] and a finite
// plain value inside its range, as the audio thread reads it.
inline void requireLegalParameters (VellumireAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        if (ranged == nullptr)
            continue;

        const auto id = ranged->getParameterID();
        const auto normalised = ranged->getValue();
        require (normalised >= 0.0f && normalised <= 1.0f, id + " normalised value " + juce::String (normalised));

        const auto plain = processor.valueTreeState.getRawParameterValue (id)->load();
        const auto& range = ranged->getNormalisableRange();
        require (plain >= range.start && plain <= range.end, id + " plain value " + juce::String (plain));
    }
}

// Names and paths reach us as strings, which JUCE requires to be well-formed: the fuzzers that
// take text pass over inputs that are not strict UTF-8 or that hold a zero byte.
inline bool isStrictUtf8 (const uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size;)
    {
        const auto lead = data[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        const size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;

        if (length == 0 || i + length > size)
            return false;

        juce::uint32 codePoint = lead & (0x7fu >> length);

        for (size_t k = 1; k < length; ++k)
        {
            if ((data[i + k] & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (data[i + k] & 0x3fu);
        }

        const juce::uint32 smallest[] { 0, 0, 0x80, 0x800, 0x10000 };

        if (codePoint < smallest[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += length;
    }

    return true;
}

using ParameterValues = std::vector<float>;

inline ParameterValues normalisedValues (VellumireAudioProcessor& processor)
{
    ParameterValues values;

    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}
} // namespace fuzz
