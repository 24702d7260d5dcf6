// Tests settle a run's inputs the way start-up does, through RunContext::setInputs:
//   changeInputs(run, [](RunInputs& in) { in.KsPath = folder; });
#pragma once
#include "run/run_context.h"
#include <utility>

namespace nv {

template <class Change>
void changeInputs(RunContext& run, Change change)
{
    RunInputs inputs = run.inputs();
    change(inputs);
    run.setInputs(std::move(inputs));
}

} // namespace nv
