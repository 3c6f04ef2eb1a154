/*
 * Entry point; all work happens in runTestsWithTemporaryHome.
 */
#include "RunTests.h"

int main (int argc, char** argv)
{
    return runTestsWithTemporaryHome (argc, argv);
}
