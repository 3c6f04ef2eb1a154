/*
 * Checks provideResource against the files it was built from: each known path must return the
 * file's exact bytes and MIME type with no log output, and every near miss must return nothing and
 * log exactly one line. CapturingLogger records JUCE log lines while it is alive, and contentsOf
 * reads a source file from the build-time folders for comparison.
 */
#include <gtest/gtest.h>

#include "webui/ResourceProvider.h"

namespace
{
// Keeps every line written through JUCE's logger while it exists.
class CapturingLogger : public juce::Logger
{
public:
    // Installs itself as JUCE's logger on construction and clears it on destruction, so only one
    // should exist at a time.
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    juce::StringArray lines;

private:
    void logMessage (const juce::String& message) override { lines.add (message); }
};

std::vector<std::byte> contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    // A failed read records a test failure but still returns the empty block's bytes.
    EXPECT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
    const auto* begin = static_cast<const std::byte*> (block.getData());
    return { begin, begin + block.getSize() };
}

const juce::File webuiFolder { VELLUMIRE_WEBUI_DIR };
const juce::File juceJavascriptFolder { VELLUMIRE_JUCE_JAVASCRIPT_DIR };
} // namespace

TEST (ResourceProvider, ServesEachPathWithItsSourceFileAndMimeType)
{
    struct Row
    {
        const char* path;
        juce::File source;
        const char* mimeType;
    };

    // Both "/" and "/index.html" expect index.html.
    const Row rows[] {
        { "/", webuiFolder.getChildFile ("index.html"), "text/html" },
        { "/index.html", webuiFolder.getChildFile ("index.html"), "text/html" },
        { "/js/juce/index.js", juceJavascriptFolder.getChildFile ("index.js"), "text/javascript" },
        { "/js/juce/check_native_interop.js",
          juceJavascriptFolder.getChildFile ("check_native_interop.js"),
          "text/javascript" },
        { "/img/paper.jpg", webuiFolder.getChildFile ("img/paper.jpg"), "image/jpeg" },
        { "/img/flora.png", webuiFolder.getChildFile ("img/flora.png"), "image/png" },
    };

    CapturingLogger logger;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.path);
        const auto resource = provideResource (row.path);
        ASSERT_TRUE (resource.has_value());

        const auto expected = contentsOf (row.source);
        // Guards against an empty source file letting the byte comparison pass trivially.
        EXPECT_FALSE (expected.empty());
        EXPECT_TRUE (resource->data == expected);
        EXPECT_EQ (resource->mimeType, row.mimeType);
    }

    EXPECT_TRUE (logger.lines.isEmpty()) << logger.lines.joinIntoString ("\n");
}

TEST (ResourceProvider, AnythingButAnExactPathGivesNothingAndOneLogLine)
{
    // Near misses by case, trailing slash or space, query string, missing leading slash, doubled
    // slash, dot segments and the empty path, plus an unknown file.
    const char* const paths[] { "/Index.html",      "/img/Paper.jpg",  "/IMG/flora.png",    "/js/juce/Index.js",
                                "/img/flora.PNG",   "/index.html/",    "/img/paper.jpg/",   "/index.html?v=1",
                                "/js/juce/index.js?", "",              "index.html",        "//",
                                "/favicon.ico",     "/index.html ",    "/img/../index.html" };

    for (const auto* path : paths)
    {
        SCOPED_TRACE (std::string ("path \"") + path + "\"");
        // A fresh logger per path, so each path must log exactly its own line.
        CapturingLogger logger;

        EXPECT_FALSE (provideResource (path).has_value());
        EXPECT_EQ (logger.lines, juce::StringArray ("Resource not found: " + juce::String (path)));
    }
}
