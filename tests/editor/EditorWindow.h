#pragma once

#include <gtest/gtest.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cmath>
#include <memory>

#include "PageScript.h"
#include "plugin/VellumireAudioProcessor.h"

// A processor whose editor is opened as a host opens it and shown in a window of its own.
class EditorWindow : public testing::Test
{
protected:
    static constexpr int pageLoadTimeoutMs = 20000;

    VellumireAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    // True when the editor came up with its browser.
    bool openEditor()
    {
        editor.reset (processor.createEditorIfNeeded());

        if (editor == nullptr)
            return false;

        editor->setTopLeftPosition (40, 30);
        editor->addToDesktop (0);
        editor->setVisible (true);
        return browser() != nullptr;
    }

    void closeEditor() { editor.reset(); }

    juce::WebBrowserComponent* browser() const
    {
        for (auto* child : editor->getChildren())
            if (auto* webBrowser = dynamic_cast<juce::WebBrowserComponent*> (child))
                return webBrowser;

        return nullptr;
    }

    // The page counts as loaded once JUCE's bridge is in place and both images have decoded.
    bool waitForPageLoaded() const
    {
        return waitForPage (*browser(),
                            "document.readyState === 'complete' && typeof window.__JUCE__ === 'object'"
                            " && document.images.length === 2"
                            " && Array.from (document.images).every (image => image.complete && image.naturalWidth > 0)",
                            pageLoadTimeoutMs);
    }

    juce::var evaluate (const juce::String& script) const { return evaluateInPage (*browser(), script); }

    juce::var evaluateJson (const juce::String& script) const
    {
        return juce::JSON::parse (evaluate ("JSON.stringify (" + script + ")").toString());
    }

    // Imports JUCE's front-end library into the page, as the page's own script will.
    bool loadFrontEndLibrary() const
    {
        evaluate ("import ('./js/juce/index.js').then (library => { window.juceLibrary = library; }); true");
        return waitForPage (*browser(), "window.juceLibrary !== undefined", 5000);
    }

    void processBlock (float amplitude)
    {
        juce::AudioBuffer<float> buffer (2, 512);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int sample = 0; sample < buffer.getNumSamples(); ++sample)
                buffer.setSample (channel, sample, amplitude * std::sin (0.05f * static_cast<float> (sample)));

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }
};
