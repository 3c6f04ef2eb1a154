// Linked into JUCE's WebKit host process in the AddressSanitizer build only. That process runs
// JUCE's and WebKitGTK's code and none of ours, and LeakSanitizer's tracer crashes among
// WebKit's threads when it stops them at exit.
extern "C" int __lsan_is_turned_off()
{
    return 1;
}
