// The run-time error of the score service's SOAP calls: the original surfaced every failure of
// its SOAP toolkit as an automation error (440) with the toolkit's text.
#pragma once
#include "platform/run_error.h"

namespace nv {

constexpr int SoapErrorNumber = 440;

class SoapError : public RunError {
public:
    explicit SoapError(const QString& text) : RunError(SoapErrorNumber, text) {}
};

} // namespace nv
