// The runtime folder a silent run gives Qt when the session has none: its own, private folder;
// never one that someone else could have prepared.
#include "run/runtime_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace nv {
namespace {

// One case: the environment beforehand, what already stands at the private folder's path, and
// whether the run ends with XDG_RUNTIME_DIR naming that folder.
struct RuntimeCase {
    const char* name;
    const char* preset; // XDG_RUNTIME_DIR before, "" for unset
    int existingMode;   // mode of a folder already in place, 0 for none, -1 for a link
    bool used;          // XDG_RUNTIME_DIR names the private folder afterwards
};
// gtest shows the case by its name instead of by the struct's raw bytes.
void PrintTo(const RuntimeCase& c, std::ostream* os) { *os << c.name; }

// Of the five cases, only the first two end with XDG_RUNTIME_DIR set to the private folder.
const RuntimeCase kCases[] = {
    {"UnsetMakesThePrivateFolder", "", 0, true},
    {"UnsetReusesAPrivateFolder", "", 0700, true},
    {"FolderOpenToOthersIsNotUsed", "", 0777, false},
    {"LinkIsNotUsed", "", -1, false},
    {"SessionFolderIsKept", "/run/user/4242", 0, false},
};

class RuntimeFolder : public ::testing::TestWithParam<RuntimeCase> {
protected:
    void SetUp() override
    {
        // Both the value and whether it is set are saved, because an empty value and an unset
        // variable differ and TearDown restores the exact one.
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        savedTmp = qgetenv("TMPDIR");
        hadTmp = qEnvironmentVariableIsSet("TMPDIR");
        // TMPDIR points into this test's temporary folder, so the private folder is sought there
        // and not in the real temporary folder.
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
    }
    void TearDown() override
    {
        if (hadRuntime)
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        if (hadTmp)
            qputenv("TMPDIR", savedTmp);
        else
            qunsetenv("TMPDIR");
    }
    QTemporaryDir tmp;
    QByteArray savedRuntime, savedTmp;
    bool hadRuntime = false, hadTmp = false;
};

TEST_P(RuntimeFolder, OnlyAPrivateFolderIsUsed)
{
    const RuntimeCase& c = GetParam();
    // The private folder's expected path: under TMPDIR, named by the user's numeric id.
    const QString folder = tmp.path() + "/nvscore-runtime-" + QString::number(::getuid());
    if (c.existingMode > 0) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // chmod sets the mode exactly, whatever the umask made of it in mkpath.
        ASSERT_EQ(::chmod(folder.toLocal8Bit().constData(), mode_t(c.existingMode)), 0);
    } else if (c.existingMode < 0) {
        ASSERT_TRUE(QDir().mkpath(tmp.path() + "/elsewhere"));
        // A link at the private folder's path that points to a folder elsewhere.
        ASSERT_TRUE(QFile::link(tmp.path() + "/elsewhere", folder));
    }
    if (*c.preset)
        qputenv("XDG_RUNTIME_DIR", c.preset);
    else
        qunsetenv("XDG_RUNTIME_DIR");

    provideRuntimeFolder();

    const QString now = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A session folder that is already set is kept, and the private folder is not even created.
    if (*c.preset) {
        EXPECT_EQ(now, QString::fromUtf8(c.preset));
        EXPECT_FALSE(QFileInfo::exists(folder));
        return;
    }
    // When what stands at the path is refused, the variable stays unset instead of pointing
    // anywhere else.
    if (!c.used) {
        EXPECT_TRUE(now.isEmpty()) << now.toStdString();
        return;
    }
    EXPECT_EQ(now, folder);
    struct stat st;
    // lstat rather than stat, so a link at the path would show as a link and fail the directory
    // check.
    ASSERT_EQ(::lstat(folder.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(Folders, RuntimeFolder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nv
