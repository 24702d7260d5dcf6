// The operation grading seam: operation question types (Office, Outlook, Internet, Windows) and
// flagged convention parts are graded by external grader programs, which live in a higher layer.
// The grading pass and the part dispatcher call through this interface; until a real operation
// grader is installed, NoOperationGrader logs that none is installed.
#pragma once
#include <QString>
#include <cstdint>

namespace nv {

struct GradingContext;

// Result of grading one convention or convention part.
struct PartResult {
    float score = 0;
    QString message;
};

class OperationGrader {
public:
    virtual ~OperationGrader() = default;
    // Grades every question of an operation type (PingTypeScore).
    virtual void gradeType(GradingContext& ctx, int16_t typeId, const QString& pingExe,
                           const QString& testStyle) = 0;
    // Runs one grader program on one convention part (RunPartGrader).
    virtual PartResult runPartGrader(GradingContext& ctx, const QString& convention,
                                     const QString& graderProgram, int16_t typeId,
                                     const QString& typeName, int16_t questionNo, int16_t partTotal,
                                     int16_t partSum, float fullMarks) = 0;
    // Reloads the grader table of the pass (LoadPingInfo).
    virtual void loadPingInfo(GradingContext& ctx) = 0;
};

} // namespace nv
