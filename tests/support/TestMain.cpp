// Test entry of every test program that does not give its own.
#include "support/TestRun.h"

int main(int argc, char** argv) { return pel::test::RunTests(argc, argv); }
