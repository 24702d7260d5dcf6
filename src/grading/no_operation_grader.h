// The operation grader in place until the operation graders are installed: it loads the grader
// table of gradix.mdb and logs, for every operation type, that no operation grader is installed;
// those questions keep the score they had.
#pragma once
#include "grading/operation_grader.h"

namespace nv {

class NoOperationGrader : public OperationGrader {
public:
    void gradeType(GradingContext& ctx, int16_t typeId, const QString& pingExe,
                   const QString& testStyle) override;
    PartResult runPartGrader(GradingContext& ctx, const QString& convention,
                             const QString& graderProgram, int16_t typeId, const QString& typeName,
                             int16_t questionNo, int16_t partTotal, int16_t partSum,
                             float fullMarks) override;
    void loadPingInfo(GradingContext& ctx) override;
};

// The log line of a type left ungraded.
QString NoOperationGraderText(int16_t typeId, const QString& testStyle);

} // namespace nv
