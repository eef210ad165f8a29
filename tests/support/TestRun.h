#pragma once
// The body of every test program's main: an offscreen QApplication (test discovery and CI have no
// display), GoogleTest, and a watchdog for modal windows nobody closes. A test folder that needs
// another screen gives its own main and passes the platform it wants.

namespace pel::test {

// platform: the QT_QPA_PLATFORM to use when the environment sets none ("offscreen" when null).
int RunTests(int argc, char** argv, const char* platform = nullptr);

}  // namespace pel::test
