#include "grading/no_operation_grader.h"
#include "grading/grading_context.h"
#include "platform/database.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "run/logs.h"

namespace nv {

QString NoOperationGraderText(int16_t typeId, const QString& testStyle)
{
    return "[PingTypeScore] 没有安装操作题评分程序: 题型 " + QString::number(typeId) + " " + testStyle;
}

void NoOperationGrader::gradeType(GradingContext& ctx, int16_t typeId, const QString&,
                                  const QString& testStyle)
{
    ctx.log().createlog(0, NoOperationGraderText(typeId, testStyle));
}

PartResult NoOperationGrader::runPartGrader(GradingContext& ctx, const QString&, const QString&,
                                            int16_t typeId, const QString& typeName, int16_t,
                                            int16_t, int16_t, float)
{
    ctx.log().createlog(0, NoOperationGraderText(typeId, typeName));
    return {};
}

void NoOperationGrader::loadPingInfo(GradingContext& ctx)
{
    ctx.PingInfo.clear();
    const QString file = programFolder() + "/gradix.mdb";
    if (!fileExists(file))
        return;
    try {
        auto db = Database::open(file);
        auto rs = db->openRecordset("select * from tbl_pinginfo");
        for (; !rs->eof(); rs->moveNext())
            ctx.PingInfo.append({rs->text("c_pingflag"), rs->text("c_pingexe")});
    } catch (const RunError&) {
    }
}

} // namespace nv
