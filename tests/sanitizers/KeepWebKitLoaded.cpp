#include <dlfcn.h>

// Linked into the editor tests in the AddressSanitizer build only. JUCE loads WebKitGTK with
// dlopen and unloads it before the process ends, after which the blocks that WebKit's library
// initialisers keep in its statics look leaked. Holding WebKit loaded keeps them reachable,
// without hiding any leak of our own.
namespace
{
[[maybe_unused]] const auto* const webKit = dlopen ("libwebkit2gtk-4.1.so", RTLD_NOW | RTLD_NODELETE);
}
