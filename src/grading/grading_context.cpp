/*
 * Constructor and destructor are defined where WriteTransaction is complete, as the unique_ptr
 * member needs.
 */
#include "grading/grading_context.h"
#include "data/write_transaction.h"

namespace nv {

GradingContext::GradingContext() = default;
GradingContext::~GradingContext() = default;

} // namespace nv
