/*
 * Loads the Access grading plugin named in the program settings from the program folder and grades
 * one test with it. pluginApi resolves the plugin's entry function and checks its ABI and every
 * function pointer. GradeWithAccessPlugin then creates a grader, sets its inputs, reads the score
 * and error text, and releases it. Each failure to load or create becomes a RunError naming the
 * reason.
 */
#include "operation_grading/access_grader.h"
#include "operation_grading/access_grader_plugin.h"
#include "platform/paths.h"
#include "platform/run_error.h"
#include "platform/settings.h"

#include <QFileInfo>
#include <QLibrary>

namespace nv {

namespace {

constexpr int CannotCreateObject = 429;

[[noreturn]] void cannotCreate(const QString& why)
{
    throw RunError(CannotCreateObject,
                   QStringLiteral("ActiveX 部件不能创建对象（Access 评分插件") + why
                       + QStringLiteral("）"));
}

const NvAccessGraderApi& pluginApi()
{
    const QString name = programSetting(setting::AccessGraderPlugin);
    // The setting must be a bare file name: separators and ".." are refused, so the library is
    // looked for only in the program folder.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\')
        || name.contains(QStringLiteral("..")))
        cannotCreate(QStringLiteral("名“") + name + QStringLiteral("”不是程序文件夹中的文件名"));
    const QString path = nativePath(programFolder() + u'\\' + name);
    if (!QFileInfo(path).isFile())
        cannotCreate(QStringLiteral(" ") + path + QStringLiteral(" 没有安装"));
    // The library object persists across calls and is unloaded and repointed only when the setting
    // names a different path.
    static QLibrary library;
    if (library.fileName() != path) {
        library.unload();
        library.setFileName(path);
    }
    auto entry =
        reinterpret_cast<NvAccessGraderApiFunction>(library.resolve(NV_ACCESS_GRADER_API_SYMBOL));
    if (!entry)
        cannotCreate(QStringLiteral(" ") + path + QStringLiteral(" 不能加载: ")
                     + library.errorString());
    const NvAccessGraderApi* api = entry();
    if (!api || api->abi != NV_ACCESS_GRADER_ABI || !api->create || !api->set_test_path
        || !api->set_ans_cont || !api->set_total_score || !api->ping || !api->show_err
        || !api->release)
        cannotCreate(QStringLiteral(" ") + path + QStringLiteral(" 的接口版本不对"));
    return *api;
}

} // namespace

AccessGrade GradeWithAccessPlugin(const QString& testPath, const QString& ansCont, float totalScore)
{
    const NvAccessGraderApi& api = pluginApi();
    void* grader = api.create();
    if (!grader)
        cannotCreate(QStringLiteral("没有给出评分对象"));
    // Each UTF-8 buffer is a temporary that lives only until the end of its statement, so the
    // plugin must copy any string it keeps.
    api.set_test_path(grader, testPath.toUtf8().constData());
    api.set_ans_cont(grader, ansCont.toUtf8().constData());
    api.set_total_score(grader, totalScore);
    AccessGrade grade;
    grade.score = api.ping(grader);
    // The error text is copied into a QString before the grader is released.
    const char* err = api.show_err(grader);
    grade.showErr = err ? QString::fromUtf8(err) : QString();
    api.release(grader);
    return grade;
}

} // namespace nv
