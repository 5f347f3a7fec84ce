// Test program entry: an application object like the program's, then GoogleTest.
#include <gtest/gtest.h>

#include "framework/Application.h"

namespace {

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Pinboard Wall") {}
};

}  // namespace

int main(int argc, char** argv) {
    TestApp app;
    app.InitInstance();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
