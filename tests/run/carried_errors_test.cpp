// Errors carried on past leave a trace in the debug category "nvscore.carried" with their place;
// the category is off until QT_LOGGING_RULES or the setting Debug/CarriedErrors switches it on.
#include "platform/carried_errors.h"
#include "platform/run_error.h"
#include "run/attempt.h"
#include "run/program_exit.h"
#include "run/run_context.h"
#include "run_folders.h"
#include "support/run_inputs_change.h"

#include <QLoggingCategory>
#include <stdexcept>

namespace nv::test {
namespace {

// Messages of the "nvscore.carried" category seen since SetUp; keepMessage fills it and SetUp
// empties it, so each test starts with none.
QStringList g_messages;

// Installed as the Qt message handler, it keeps only messages of the carried category and passes
// nothing on to the handler it replaced.
void keepMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (QLatin1String(context.category) == QLatin1String("nvscore.carried"))
        g_messages << text;
}

class CarriedErrors : public RunFolders {
protected:
    void SetUp() override
    {
        RunFolders::SetUp();
        g_messages.clear();
        // The previous handler is kept so TearDown can put it back, which it does before clearing
        // the filter rules; a category switched on here then stays off for later tests.
        previous_ = qInstallMessageHandler(keepMessage);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
        RunFolders::TearDown();
    }
    // Switches on only the carried category's debug level, replacing any filter rules set before.
    static void switchOn() { QLoggingCategory::setFilterRules("nvscore.carried.debug=true"); }

private:
    QtMessageHandler previous_ = nullptr;
};

TEST_F(CarriedErrors, OffByDefault)
{
    // A rule from the environment could switch the category on, so the default can only be checked
    // without one.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        GTEST_SKIP() << "QT_LOGGING_RULES decides here";
    EXPECT_FALSE(lcCarried().isDebugEnabled());
    EXPECT_FALSE(attempt([] { throw RunError(53, QStringLiteral("文件未找到")); }));
    EXPECT_TRUE(g_messages.isEmpty());
}

TEST_F(CarriedErrors, DroppedErrorsShowWithTheirPlace)
{
    switchOn();
    const RunError notFound(53, QStringLiteral("文件未找到"));
    // __LINE__ + 1 is the line of the next call, which is the place the trace must name.
    const int attemptLine = __LINE__ + 1;
    EXPECT_FALSE(attempt([&] { throw notFound; }));
    const int carryOnLine = __LINE__ + 1;
    EXPECT_FALSE(carryOn([] { throw std::runtime_error("disk full"); }));
    // There is one message for each failed step: the RunError through attempt and the
    // std::runtime_error through carryOn.
    ASSERT_EQ(g_messages.size(), 2);
    const QString place = QStringLiteral("tests/run/carried_errors_test.cpp:");
    EXPECT_TRUE(g_messages[0].contains(place + QString::number(attemptLine)))
        << g_messages[0].toStdString();
    EXPECT_TRUE(g_messages[0].contains(QStringLiteral("run-time error 53: 文件未找到")))
        << g_messages[0].toStdString();
    EXPECT_TRUE(g_messages[1].contains(place + QString::number(carryOnLine)))
        << g_messages[1].toStdString();
    EXPECT_TRUE(g_messages[1].contains(QStringLiteral("disk full"))) << g_messages[1].toStdString();

    g_messages.clear();
    EXPECT_TRUE(attempt([] {}));
    EXPECT_TRUE(g_messages.isEmpty()); // nothing to trace when nothing failed
}

// A log line that cannot be written is carried on past (pinglog.log is best effort), and says so.
TEST_F(CarriedErrors, LogLineNotWrittenShows)
{
    switchOn();
    RunContext run;
    // A KS path that does not exist leaves PingLog unable to write its line; no exception is
    // expected, only a trace whose place lies in src/run/logs.cpp.
    changeInputs(run, [&](RunInputs& in) { in.KsPath = root.path() + QStringLiteral("/missing"); });
    run.logs.PingLog(QStringLiteral("x"));
    ASSERT_FALSE(g_messages.isEmpty());
    EXPECT_TRUE(g_messages[0].contains(QStringLiteral("src/run/logs.cpp:")))
        << g_messages[0].toStdString();
}

TEST_F(CarriedErrors, SwitchedOnBySetting)
{
    programFolder->writeIni("[Debug]\nCarriedErrors=true\n");
    applyCarriedErrorSetting();
    EXPECT_TRUE(lcCarried().isDebugEnabled());
    // Clearing the rules leaves the category off, so the second half checks that
    // CarriedErrors=false does not switch it on.
    QLoggingCategory::setFilterRules(QString());
    programFolder->writeIni("[Debug]\nCarriedErrors=false\n");
    applyCarriedErrorSetting();
    EXPECT_FALSE(lcCarried().isDebugEnabled());
}

// An end of the program is never carried on past: it leaves attempt and carryOn as it came.
TEST_F(CarriedErrors, ProgramExitPassesThrough)
{
    switchOn();
    // Both wrappers take the step the same way, so the one loop checks attempt and carryOn alike.
    const std::function<void(std::function<void()>)> wrappers[] = {
        [](std::function<void()> step) { attempt(step); },
        [](std::function<void()> step) { carryOn(step); },
    };
    for (const auto& wrap : wrappers) {
        try {
            wrap([] { throw ProgramExit{exitcode::LogUnwritable}; });
            ADD_FAILURE() << "the ProgramExit was swallowed";
        } catch (const ProgramExit& exit) {
            EXPECT_EQ(exit.code, exitcode::LogUnwritable);
        }
    }
    // Even with the category switched on, a ProgramExit that passes through leaves no trace.
    EXPECT_TRUE(g_messages.isEmpty());
}

} // namespace
} // namespace nv::test
