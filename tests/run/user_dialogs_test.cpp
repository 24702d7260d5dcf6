// The dialogs start-up puts in front of a person: without a display no dialog opens (a silent run
// on a server must never wait for a click); the message goes to standard error instead.
#include "run/display.h"
#include "run/user_dialogs.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace nv {
namespace {

class RecordingDialogs : public UserDialogs {
public:
    QStringList shown;
    void showMessage(const QString& text, const QString&) override { shown << text; }
    std::optional<QString> askPassword(const QString& prompt) override
    {
        shown << prompt;
        return QStringLiteral("secret");
    }
};

TEST(UserDialogs, WithoutADisplayMessagesGoToStandardErrorNotToTheDialogs)
{
    ASSERT_FALSE(hasDisplay()); // the tests run on the offscreen platform without DISPLAY
    RecordingDialogs dialogs;
    setUserDialogs(&dialogs);
    testing::internal::CaptureStderr();
    showMessage(QStringLiteral("RunGradix.xml: 无法读取"), QStringLiteral("评分"));
    const std::string err = testing::internal::GetCapturedStderr();
    setUserDialogs(nullptr);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_EQ(QString::fromLocal8Bit(err), QStringLiteral("nvscore: RunGradix.xml: 无法读取\n"));
}

TEST(UserDialogs, TheWindowlessDialogsAnswerNoPrompt)
{
    RecordingDialogs dialogs;
    setUserDialogs(&dialogs);
    EXPECT_EQ(userDialogs().askPassword(QStringLiteral("请输入使用密码:")),
              QStringLiteral("secret"));
    setUserDialogs(nullptr); // back to the windowless ones
    EXPECT_EQ(userDialogs().askPassword(QStringLiteral("请输入使用密码:")), std::nullopt);
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("请输入使用密码:")});
}

} // namespace
} // namespace nv
