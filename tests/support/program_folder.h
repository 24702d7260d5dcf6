// The program folder of one test: $NVSCORE_PROGRAM_DIR names a folder (a new temporary one, or
// one given) while the object lives; the variable's old value, or its absence, comes back after.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace nv::test {

// Sets or removes environment variables and puts every one back as it was on destruction.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    void set(const char* name, const QByteArray& value);
    void unset(const char* name);

private:
    void remember(const char* name);
    struct Saved {
        QByteArray name;
        std::optional<QByteArray> value;
    };
    QList<Saved> saved_;
};

class ProgramFolder {
public:
    ProgramFolder();                               // a new temporary folder
    explicit ProgramFolder(const QString& folder); // an existing folder (kept afterwards)
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString path() const { return path_; }
    // Writes nvscore.ini, the program's settings file, in the folder.
    void writeIni(const QByteArray& ini) const;

private:
    std::unique_ptr<QTemporaryDir> temporary_;
    QString path_;
    ScopedEnvironment environment_;
};

} // namespace nv::test
