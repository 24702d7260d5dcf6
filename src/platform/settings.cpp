/*
 * Answers setting lookups from nvscore.ini in the program folder and keeps per-user values in a
 * separate INI file. On every call, programSetting compares the file's identity with the last one
 * seen. When the path or the stamp changed, it rereads all keys into a lower-cased cache. Keys
 * absent from the file fall back to built-in defaults. The cache is one function-local object
 * guarded by its mutex, so concurrent lookups run one at a time. The per-user functions open the
 * user store afresh on each call.
 */
#include "platform/settings.h"

#include "platform/core/ini_file.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

#include <mutex>

namespace nv {

namespace {

// What the program had built in; a missing nvscore.ini or a missing key gives these.
QString builtInDefault(const QString& key)
{
    // Keys are matched here with their exact case, unlike the file cache. A key that is neither
    // listed nor under Drives/ gives an empty string.
    static const QHash<QString, QString> defaults{
        {QString::fromLatin1(setting::ManualPassword), QStringLiteral("KS4471")},
        {QString::fromLatin1(setting::BankPassword), QStringLiteral("mgfqz944380")},
        {QString::fromLatin1(setting::ClientPassword), QStringLiteral("hhrxsk950567")},
        {QString::fromLatin1(setting::EncipherKey), QStringLiteral("PelMarTuka")},
        {QString::fromLatin1(setting::DecipherKey), QStringLiteral("PelMarTuko")},
        {QString::fromLatin1(setting::ServiceKey), QStringLiteral("NV")},
        {QString::fromLatin1(setting::ShowUpload), QStringLiteral("false")},
        {QString::fromLatin1(setting::ServiceConnectMs), QStringLiteral("15000")},
        {QString::fromLatin1(setting::ServiceTransferMs), QStringLiteral("30000")},
        {QString::fromLatin1(setting::CodePage), QStringLiteral("GBK")},
        {QString::fromLatin1(setting::Edition), QString()},
        {QString::fromLatin1(setting::WordClass), QStringLiteral("libreoffice-writer")},
        {QString::fromLatin1(setting::ExcelClass), QStringLiteral("libreoffice-calc")},
        {QString::fromLatin1(setting::PowerPointClass), QStringLiteral("libreoffice-impress")},
        {QString::fromLatin1(setting::DemoPlayer), QString()},
        {QString::fromLatin1(setting::MultimediaRunner), QStringLiteral("runa5w32.exe")},
        {QString::fromLatin1(setting::GraderTimeoutMs), QStringLiteral("240000")},
        {QString::fromLatin1(setting::MaxAnswerFileBytes), QStringLiteral("4194304")},
        {QString::fromLatin1(setting::WindowsLauncher), QStringLiteral("wine")},
        {QString::fromLatin1(setting::AccessGraderPlugin), QStringLiteral("libaccessping.so")},
    };
    // Every drive letter maps to the root unless the file names a folder for it, so "Drives/D"
    // gives "/" by default.
    if (key.startsWith(QLatin1String("Drives/"), Qt::CaseInsensitive))
        return QStringLiteral("/");
    return defaults.value(key);
}

// The identity of the file as last read, so an edited nvscore.ini is read again.
struct FileStamp {
    // present is false when stat failed, so a file that appears or disappears also counts as a
    // change.
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const FileStamp& o) const
    {
        return present == o.present && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileStamp stampOf(const QString& path)
{
    FileStamp s;
    struct stat st;
    // On failure every field keeps its zero value, and all missing-file stamps compare equal.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        s.present = true;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        // The nanosecond part also catches a rewrite within the same second that kept the same
        // size and inode.
        s.modified = st.st_mtim;
    }
    return s;
}

struct ProgramSettingsCache {
    std::mutex mutex;
    QString path;
    FileStamp stamp;
    QHash<QString, QString> values; // keys in lower case: the file's keys ignore letter case
};

ProgramSettingsCache& cache()
{
    static ProgramSettingsCache c;
    return c;
}

// The text after "=" on the key's line, for values QSettings splits at commas: a password or
// a class name holding a comma is meant whole, blanks included.
QString rawLineValue(const QString& path, const QString& key)
{
    // A key with no slash lives in the General group. For "Security/ManualPassword" the group is
    // "Security" and the name is "ManualPassword". When slash is -1, mid(slash + 1) gives the
    // whole key.
    const qsizetype slash = key.lastIndexOf(QLatin1Char('/'));
    const QString group = slash < 0 ? QStringLiteral("General") : key.left(slash);
    const std::optional<std::string> value =
        core::readIniValue(QFile::encodeName(path).toStdString(), group.toStdString(),
                           key.mid(slash + 1).toStdString());
    return value ? QString::fromStdString(*value) : QString();
}

void reload(ProgramSettingsCache& c)
{
    // The cache is cleared first so that keys removed from the file fall back to their defaults. A
    // missing file leaves the cache empty.
    c.values.clear();
    if (!c.stamp.present)
        return;
    QSettings ini(c.path, QSettings::IniFormat);
    for (const QString& key : ini.allKeys()) {
        const QVariant v = ini.value(key);
        // QSettings turns an unquoted value with commas into a QStringList. Such values are read
        // again from the raw line, so "a, b" stays one string.
        c.values.insert(key.toLower(),
                        v.typeId() == QMetaType::QStringList ? rawLineValue(c.path, key)
                                                             : v.toString());
    }
}

QString userStorePath()
{
    // Falls back to ~/.config when Qt reports no configuration location. The folder is created so
    // that the first write can succeed.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/nvscore-user.ini");
}

QString userKey(const QString& group, const QString& name)
{
    QString g = group;
    // Backslashed group paths become INI groups: group "Software\NV" with name "X" gives
    // "Software/NV/X". An empty group puts the key at top level.
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return g.isEmpty() ? name : g + QLatin1Char('/') + name;
}

} // namespace

QString programSetting(const QString& key)
{
    ProgramSettingsCache& c = cache();
    // The lock covers the stat, the reload and the lookup, so no thread reads the cache while
    // another refills it.
    std::lock_guard lock(c.mutex);
    const QString path = programFolder() + QStringLiteral("/nvscore.ini");
    const FileStamp stamp = stampOf(path);
    // A changed program folder forces a reload just as an edited file does.
    if (path != c.path || !(stamp == c.stamp)) {
        c.path = path;
        c.stamp = stamp;
        reload(c);
    }
    const auto it = c.values.constFind(key.toLower());
    // A key found in the file, in any letter case, wins over the built-in default.
    return it != c.values.constEnd() ? *it : builtInDefault(key);
}

QString drivePath(QChar driveLetter)
{
    // The letter is upper-cased, so "c" and "C" read the same key and get the same default.
    return programSetting(QStringLiteral("Drives/") + driveLetter.toUpper());
}

QVariant userSetting(const QString& group, const QString& name, const QVariant& def)
{
    QSettings store(userStorePath(), QSettings::IniFormat);
    return store.value(userKey(group, name), def);
}

void setUserSetting(const QString& group, const QString& name, const QVariant& value)
{
    QSettings store(userStorePath(), QSettings::IniFormat);
    store.setValue(userKey(group, name), value);
    // sync writes at once, since the QSettings object is discarded when the function returns.
    store.sync();
}

} // namespace nv
