#include "EditorWindow.h"

#include <unistd.h>

namespace
{
// This process's resident memory in MiB; WebKit's page processes are separate and not counted.
double residentMiB()
{
    long totalPages = 0, residentPages = 0;
    if (auto* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &totalPages, &residentPages) != 2)
            residentPages = 0;
        std::fclose (statm);
    }
    return double (residentPages) * double (sysconf (_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
} // namespace

TEST_F (EditorWindow, AHundredEditorsComeAndGoWithoutMemoryGrowing)
{
    double afterTen = 0.0;

    for (int cycle = 1; cycle <= 100; ++cycle)
    {
        SCOPED_TRACE ("editor " + std::to_string (cycle));
        ASSERT_TRUE (openEditor());
        ASSERT_TRUE (waitForPageLoaded());
        closeEditor();

        if (cycle == 10)
            afterTen = residentMiB();
    }

    const double afterHundred = residentMiB();
    std::cout << "resident memory after 10 editors: " << afterTen << " MiB, after 100: " << afterHundred << " MiB\n";

    // Seen here: 0.1 MiB over the 90 cycles; a leak of 91 KiB or more a cycle fails.
    EXPECT_LT (afterHundred - afterTen, 8.0);
}
