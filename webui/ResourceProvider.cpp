/*
 * Serves the web UI's page resources from data compiled into the module, keyed by exact request
 * path. provideResource scans a fixed six-entry table in order and returns a copy of the first
 * entry whose path equals the request; with no match it logs one line and returns nothing.
 */
#include "webui/ResourceProvider.h"

#include <WebResourceData.h>

#include <array>

namespace
{
struct WebResource
{
    const char* path;
    const char* data;
    int size;
    const char* mimeType;
};

using WebResourceTable = std::array<WebResource, 6>;

// Tested in this order, each path compared whole and case-sensitively.
const WebResourceTable webResources { {
    { "/", WebResourceData::index_html, WebResourceData::index_htmlSize, "text/html" },
    { "/index.html", WebResourceData::index_html, WebResourceData::index_htmlSize, "text/html" },
    { "/js/juce/index.js", WebResourceData::index_js, WebResourceData::index_jsSize, "text/javascript" },
    { "/js/juce/check_native_interop.js",
      WebResourceData::check_native_interop_js,
      WebResourceData::check_native_interop_jsSize,
      "text/javascript" },
    { "/img/paper.jpg", WebResourceData::paper_jpg, WebResourceData::paper_jpgSize, "image/jpeg" },
    { "/img/flora.png", WebResourceData::flora_png, WebResourceData::flora_pngSize, "image/png" },
} };

juce::WebBrowserComponent::Resource copyOf (const WebResource& resource)
{
    const auto* bytes = reinterpret_cast<const std::byte*> (resource.data);
    // Copies size bytes into a new vector, so the caller's data is separate from the compiled
    // table.
    return { std::vector<std::byte> (bytes, bytes + resource.size), resource.mimeType };
}
} // namespace

std::optional<juce::WebBrowserComponent::Resource> provideResource (const juce::String& path)
{
    for (const auto& resource : webResources)
        if (path == resource.path)
            return copyOf (resource);

    // Logged only on a miss; found paths write nothing.
    juce::Logger::writeToLog ("Resource not found: " + path);
    return std::nullopt;
}
