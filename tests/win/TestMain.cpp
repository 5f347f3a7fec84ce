// Test program entry: an application object like the program's, then GoogleTest.
#include <gtest/gtest.h>

#include "tests/win/TestApp.h"

namespace {

TestApp* g_testApp = nullptr;

}  // namespace

TestApp& TheTestApp() { return *g_testApp; }

int main(int argc, char** argv) {
    TestApp app;
    g_testApp = &app;
    app.InitInstance();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
