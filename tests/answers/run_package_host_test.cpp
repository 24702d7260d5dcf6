// The information message of answer generation
// ("生成数据过程中出现错误，请按F2键继续生成结果文档！"): a message box where the program has a
// display, the progress log without one.
#include "answers/package_host.h"
#include "package_fixture.h"

#include "run/logs.h"
#include "run/user_dialogs.h"

namespace nv::test {
namespace {

struct RecordingDialogs : UserDialogs {
    void showMessage(const QString& text, const QString&) override { shown << text; }
    std::optional<QString> askPassword(const QString&) override { return std::nullopt; }
    QStringList shown;
};

const QString kMessage = QStringLiteral("生成数据过程中出现错误，请按F2键继续生成结果文档！");

class RunPackageHostTest : public PackageFolders {
protected:
    // The student folder is known once the folders are made; the logs read it at every write.
    void SetUp() override
    {
        PackageFolders::SetUp();
        ks = ksPath();
    }
    QString ks;
    RunLogs logs{ks};
    RecordingDialogs dialogs;
};

TEST_F(RunPackageHostTest, WithADisplayTheMessageIsShownInABox)
{
    RunPackageHost(logs, &dialogs).showInformation(kMessage);
    EXPECT_EQ(dialogs.shown, QStringList{kMessage});
    EXPECT_EQ(readFile(student(QStringLiteral("pinglog.log"))), "<missing>");
}

TEST_F(RunPackageHostTest, WithoutADisplayTheMessageGoesToTheProgressLog)
{
    RunPackageHost(logs).showInformation(kMessage);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_NE(readFile(student(QStringLiteral("pinglog.log"))), "<missing>");
}

} // namespace
} // namespace nv::test
