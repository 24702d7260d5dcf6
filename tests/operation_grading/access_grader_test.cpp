// The in-process Access grader: the plug-in library of the program folder gets the student folder,
// the convention and the full marks, and its score and error text come back as a part's.
#include "operation_paper.h"

namespace nv::test {
namespace {

void installPlugin(const OperationPaper& paper, const QString& name)
{
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(NV_STAND_IN_ACCESS_PLUGIN), paper.programDir + u'/' + name));
}

TEST(AccessGrader, PluginGradesInProcess)
{
    OperationPaper paper;
    installPlugin(paper, "libaccessping.so");

    const PartResult r =
        paper.runPart(QStringLiteral("check table"), QStringLiteral("AccessPing.exe"), 8, 1, 9);

    EXPECT_FLOAT_EQ(r.score, 5); // 4.5 rounded halves upward
    EXPECT_EQ(r.message, "path=" + paper.ksField() + " ans=check table");
    EXPECT_FLOAT_EQ(paper.ctx.ledger.RunningGotScore, 4.5f);
    EXPECT_TRUE(paper.calls().isEmpty());
}

TEST(AccessGrader, PluginNamedByTheSetting)
{
    OperationPaper paper(false, "[Grading]\nAccessGraderPlugin=mydb.so\n");
    installPlugin(paper, "mydb.so");
    const PartResult r = paper.runPart(QStringLiteral("c"), QStringLiteral("accessping"), 8, 1, 4);
    EXPECT_FLOAT_EQ(r.score, 2);
}

TEST(AccessGrader, PluginNameOutsideTheProgramFolderIsRefused)
{
    OperationPaper paper(false, "[Grading]\nAccessGraderPlugin=../libaccessping.so\n");
    installPlugin(paper, "../libaccessping.so");
    const PartResult r = paper.runPart(QStringLiteral("c"), QStringLiteral("accessping"), 8, 1, 4);
    EXPECT_FLOAT_EQ(r.score, 0);
    EXPECT_TRUE(r.message.startsWith("*错误：评分时出现错误！错误号为429错误内容："))
        << r.message.toStdString();
}

} // namespace
} // namespace nv::test
