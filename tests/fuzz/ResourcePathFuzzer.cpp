// Any path through provideResource: one of the six table paths gives its resource, anything
// else nothing and one log line naming the path.
#include "FuzzSupport.h"

#include "webui/ResourceProvider.h"

namespace
{
struct Row
{
    const char* path;
    const char* mimeType;
};

// The six paths that must give a resource, each with the MIME type it must carry.
const Row table[] {
    { "/", "text/html" },
    { "/index.html", "text/html" },
    { "/js/juce/index.js", "text/javascript" },
    { "/js/juce/check_native_interop.js", "text/javascript" },
    { "/img/paper.jpg", "image/jpeg" },
    { "/img/flora.png", "image/png" },
};

// This is an exact, case-sensitive match, so any other spelling of a path counts as unknown.
const Row* findRow (const juce::String& path)
{
    for (const auto& row : table)
        if (path == row.path)
            return &row;

    return nullptr;
}

fuzz::Session* session = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    session = &fuzz::openSession();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Returning -1 tells libFuzzer not to keep the input, either because it is too long for the
    // int length fromUTF8 takes or because it is not strict UTF-8.
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()) || ! fuzz::isStrictUtf8 (data, size))
        return -1;

    const auto path = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size));
    const auto resource = provideResource (path);
    // Taking the log right after the call ties every line to this path alone.
    const auto lines = session->log.take();

    if (const auto* row = findRow (path))
    {
        fuzz::require (resource.has_value() && ! resource->data.empty(), "a table path gives its resource");
        // This line is reached only after the check above passed, because a failed require aborts,
        // so the resource can be dereferenced here.
        fuzz::require (resource->mimeType == row->mimeType, "with its MIME type");
        fuzz::require (lines.isEmpty(), "and no log line");
    }
    else
    {
        fuzz::require (! resource.has_value(), "any other path gives nothing");
        // Exactly one line is expected, naming the path as given.
        fuzz::require (lines == juce::StringArray ("Resource not found: " + path), "and one log line");
    }

    return 0;
}
