// Checks that a step stops with the program's run-time error of a given number.
#pragma once
#include <QString>
#include <functional>
#include <string>

namespace nv::test {

// Runs the step and expects a RunError with the number (a test failure otherwise, naming
// `what`); returns the error's description for further checks, empty when none was thrown.
QString expectRunError(const std::function<void()>& step, int number, const std::string& what = {});

} // namespace nv::test
