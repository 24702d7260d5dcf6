/*
 * ScopedEnvironment records each variable's earlier value, or its absence, before changing it. On
 * destruction it puts them back. Every change and every restore calls resetProgramFolderCache, so
 * a program-folder lookup reads the current variable again. ProgramFolder points
 * NVSCORE_PROGRAM_DIR at a new temporary folder or at a given one while the object lives.
 */
#include "program_folder.h"
#include "platform/paths.h"

#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>

namespace nv::test {

ScopedEnvironment::~ScopedEnvironment()
{
    // Restoring newest first means a variable set twice ends with the value saved by its first
    // set, its state before the object.
    for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
        if (it->value)
            setenv(it->name.constData(), it->value->constData(), 1);
        else
            unsetenv(it->name.constData());
    }
    resetProgramFolderCache();
}

void ScopedEnvironment::remember(const char* name)
{
    const char* old = std::getenv(name);
    saved_.append(
        {QByteArray(name), old ? std::optional<QByteArray>(QByteArray(old)) : std::nullopt});
}

void ScopedEnvironment::set(const char* name, const QByteArray& value)
{
    remember(name);
    setenv(name, value.constData(), 1);
    resetProgramFolderCache();
}

void ScopedEnvironment::unset(const char* name)
{
    remember(name);
    unsetenv(name);
    resetProgramFolderCache();
}

ProgramFolder::ProgramFolder() : temporary_(std::make_unique<QTemporaryDir>())
{
    EXPECT_TRUE(temporary_->isValid());
    path_ = temporary_->path();
    environment_.set("NVSCORE_PROGRAM_DIR", QFile::encodeName(path_));
}

ProgramFolder::ProgramFolder(const QString& folder) : path_(folder)
{
    environment_.set("NVSCORE_PROGRAM_DIR", QFile::encodeName(path_));
}

// Members are destroyed in reverse order, so environment_ restores the variable before temporary_
// removes the folder.
ProgramFolder::~ProgramFolder() = default;

void ProgramFolder::writeIni(const QByteArray& ini) const
{
    QFile f(path_ + QStringLiteral("/nvscore.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << f.fileName().toStdString();
    f.write(ini);
}

} // namespace nv::test
