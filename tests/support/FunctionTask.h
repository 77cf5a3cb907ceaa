#pragma once

#include "include/cef_task.h"

#include <functional>
#include <utility>

namespace hovtest {

// A CEF task that runs a function, for posting work to CEF's threads from the
// tests and the benchmarks (header only: the benchmarks do not link the test
// support library).
class FunctionTask : public CefTask {
public:
    explicit FunctionTask(std::function<void()> fn) : fn(std::move(fn)) {}
    void Execute() override { fn(); }

private:
    std::function<void()> fn;
    IMPLEMENT_REFCOUNTING(FunctionTask);
};

} // namespace hovtest
