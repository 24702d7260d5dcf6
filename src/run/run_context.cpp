/*
 * Settles a run's inputs and creates its parameter object on first use.
 */
#include "run/run_context.h"
#include "platform/database.h"
#include "run/x_paras.h"

namespace nv {

RunContext::RunContext() = default;
RunContext::RunContext(RunInputs inputs) { setInputs(std::move(inputs)); }
RunContext::~RunContext() = default;

void RunContext::setInputs(RunInputs inputs)
{
    inputs_ = std::move(inputs);
    // logs holds a reference to logFolder_, so copying KsPath here redirects the student logs.
    logFolder_ = inputs_.KsPath;
}

ClsXParas& RunContext::XParas()
{
    if (!xParas_)
        xParas_ = std::make_unique<ClsXParas>();
    return *xParas_;
}

} // namespace nv
