// The operation grader of the program: operation types (Windows, Word, Excel, PowerPoint,
// Outlook, Internet, Access) graded by the grader programs of the program folder. It keeps the
// report window's grader state, so one object should live as long as the report window.
#pragma once
#include "grading/operation_grader.h"
#include "operation_grading/grader_environment.h"
#include "operation_grading/grader_state.h"

namespace nv {

class OfficeOperationGrader : public OperationGrader {
public:
    explicit OfficeOperationGrader(GraderEnvironment environment = {});

    // PingTypeScore
    void gradeType(GradingContext& ctx, int16_t typeId, const QString& pingExe,
                   const QString& testStyle) override;
    // RunPartGrader
    PartResult runPartGrader(GradingContext& ctx, const QString& convention,
                             const QString& graderProgram, int16_t typeId, const QString& typeName,
                             int16_t questionNo, int16_t partTotal, int16_t partSum,
                             float fullMarks) override;
    // LoadPingInfo
    void loadPingInfo(GradingContext& ctx) override;

    GraderState& state() { return state_; }

private:
    GraderEnvironment environment_;
    GraderState state_;
};

} // namespace nv
