/*
 * Hands the command line on and returns the chosen test's result.
 */
#include "tests/support/test_runner.h"

int main(int argc, char** argv)
{
    return tarvex::test::runRegisteredTest(argc, argv);
}
