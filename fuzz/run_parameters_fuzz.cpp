// The run parameters: "RunGradix.xml" (XML, possibly declared GBK) read into the run's parameters,
// and an INI file ("nvscore.ini") read by the Qt-free reader and by QSettings. The first input
// byte chooses which file the rest is.
#include "fuzz_input.h"
#include "platform/core/ini_file.h"
#include "run/logs.h"
#include "run/x_paras.h"

#include <QFile>
#include <QSettings>

namespace {

QString writeScratch(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = nv::fuzz::scratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        const QString path = writeScratch(QStringLiteral("RunGradix.xml"), data + 1, size - 1);
        QString student = nv::fuzz::scratchFolder();
        nv::RunLogs logs(student);
        nv::ClsXParas paras;
        paras.setXmlFile(path);
        QString error;
        if (!paras.GetParasValue(error, logs) && error.isEmpty())
            (void)0; // read errors go to the student's log instead
    } else {
        const QString path = writeScratch(QStringLiteral("nvscore.ini"), data + 1, size - 1);
        const std::string native = path.toStdString();
        (void)nv::core::readIniValue(native, "Grading", "MaxAnswerFileBytes");
        (void)nv::core::readIniGroup(native, "Drives");
        (void)nv::core::readIniGroup(native, "General");
        QSettings settings(path, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            (void)settings.value(key);
    }
    return 0;
}
