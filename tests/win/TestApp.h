// The test program's application object: the program's own kind, with a
// replaceable message pre-filter.
#pragma once

#include <functional>

#include "framework/Application.h"

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Pinboard Wall") {}
    BOOL PreTranslateMessage(MSG* msg) override { return preFilter && preFilter(msg); }

    std::function<bool(MSG*)> preFilter;
};

TestApp& TheTestApp();
