// Collects the windowing layer's exception reports for as long as it lives.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/Wnd.h"

class RecordedExceptions {
public:
    RecordedExceptions()
        : previous_(fw::SetExceptionReporter([this](const char* report) { reports.emplace_back(report); })) {}
    ~RecordedExceptions() { fw::SetExceptionReporter(std::move(previous_)); }
    RecordedExceptions(const RecordedExceptions&) = delete;
    RecordedExceptions& operator=(const RecordedExceptions&) = delete;

    std::vector<std::string> reports;

private:
    fw::ExceptionReporter previous_;
};
