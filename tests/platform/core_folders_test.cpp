// The folders a Qt-free program finds: the desktop as QStandardPaths names it, the program folder
// as the program names it.
#include "platform/core/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace nv::core;

namespace {

// Sets an environment variable while it lives; the value before comes back after.
class ScopedVariable {
public:
    // Saves any existing value first. A null QByteArray unsets the variable instead of setting it
    // empty. Only the name pointer is kept, so it must outlive this object; the tests pass
    // literals.
    ScopedVariable(const char* name, const QByteArray& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = QByteArray(old);
        if (value.isNull())
            unsetenv(name);
        else
            setenv(name, value.constData(), 1);
    }
    // Puts the saved value back, or unsets the variable if it had none.
    ~ScopedVariable()
    {
        if (old_.isNull())
            unsetenv(name_);
        else
            setenv(name_, old_.constData(), 1);
    }

private:
    const char* name_;
    QByteArray old_;
};

TEST(CoreFolders, DesktopAsQtNamesIt)
{
    // A null userDirs means no user-dirs.dirs file is written. When configHomeSet is false, the
    // file goes into HOME/.config and XDG_CONFIG_HOME is unset, so the default location is what
    // gets read.
    const struct {
        const char* name;
        QByteArray userDirs; // null: no user-dirs.dirs
        bool configHomeSet;
    } cases[] = {
        {"no user folders file", QByteArray(), true},
        {"home-relative, quoted", "# comment\nXDG_DESKTOP_DIR=\"$HOME/桌面\"\n", true},
        {"absolute, trailing slash", "XDG_DESKTOP_DIR=\"/srv/desk/\"\n", true},
        {"unquoted", "XDG_DESKTOP_DIR=$HOME/Desk\n", true},
        {"later line wins", "XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"$HOME/B\"\n", true},
        {"other folders only", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", true},
        {"carriage returns", "XDG_DESKTOP_DIR=\"$HOME/CR\"\r\n", true},
        {"default config folder", "XDG_DESKTOP_DIR=\"$HOME/FromDefault\"\n", false},
    };
    // Each case has its own temporary home, so no file leaks from one case into the next.
    for (const auto& c : cases) {
        QTemporaryDir home;
        const QString config = c.configHomeSet ? home.filePath("cfg") : home.filePath(".config");
        ASSERT_TRUE(QDir().mkpath(config));
        if (!c.userDirs.isNull()) {
            QFile f(config + "/user-dirs.dirs");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.userDirs);
        }
        // HOME is given a trailing slash, so both Qt and desktopFolderPath must produce the same
        // path despite it.
        const ScopedVariable homeVariable("HOME", QFile::encodeName(home.path() + "/"));
        const ScopedVariable configVariable(
            "XDG_CONFIG_HOME", c.configHomeSet ? QFile::encodeName(config) : QByteArray());
        // Qt's answer is the reference value for each case, and it must also be an absolute path.
        const QString qt = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        EXPECT_EQ(QString::fromStdString(desktopFolderPath()), qt) << c.name;
        EXPECT_TRUE(qt.startsWith('/')) << c.name;
    }
}

// Qt 6.4 answers an empty text here; a desktop must be a folder, so the default one is taken.
TEST(CoreFolders, EmptyDesktopEntryGivesTheDefaultDesktop)
{
    // An empty XDG_DESKTOP_DIR must give home/Desktop. Unlike the table above, HOME has no
    // trailing slash here.
    QTemporaryDir home;
    ASSERT_TRUE(QDir().mkpath(home.filePath("cfg")));
    QFile f(home.filePath("cfg/user-dirs.dirs"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("XDG_DESKTOP_DIR=\n");
    f.close();
    const ScopedVariable homeVariable("HOME", QFile::encodeName(home.path()));
    const ScopedVariable configVariable("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("cfg")));
    EXPECT_EQ(QString::fromStdString(desktopFolderPath()), home.path() + "/Desktop");
}

// Without the variable, the program folder is the running executable's folder. With it, the path
// is cleaned: "//x/../ks/./" under folder becomes folder/ks.
TEST(CoreFolders, ProgramFolderFromTheEnvironmentOrTheExecutable)
{
    {
        const ScopedVariable unset("NVSCORE_PROGRAM_DIR", QByteArray());
        EXPECT_EQ(QString::fromStdString(programFolderPath()),
                  QCoreApplication::applicationDirPath());
    }
    QTemporaryDir folder;
    const ScopedVariable set("NVSCORE_PROGRAM_DIR",
                             QFile::encodeName(folder.path() + "//x/../ks/./"));
    EXPECT_EQ(QString::fromStdString(programFolderPath()), folder.path() + "/ks");
}

} // namespace
