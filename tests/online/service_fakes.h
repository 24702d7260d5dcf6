// What the score service's tests put around the controllers: boxes that record and answer
// without a modal loop, a password store in memory, a desktop without an exam client, and a
// program folder whose config.xml points at the test's score server.
#pragma once
#include "online/password_store.h"
#include "online/score_upload.h"
#include "online/service_dialogs.h"
#include "support/program_folder.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <functional>

namespace nv::test {

struct RecordedBox {
    QString title;
    QString text;
    bool retry = false; // a Retry/Cancel box
};

class RecordingDialogs : public ServiceDialogs {
public:
    QList<RecordedBox> boxes;
    // Answers of the Retry/Cancel boxes, in turn; Cancel when none is left. onRetry runs when one
    // is answered with Retry.
    QList<bool> retryAnswers;
    std::function<void()> onRetry;

    void inform(const QString& title, const QString& text) override
    {
        boxes << RecordedBox{title, text, false};
    }
    bool retryOrCancel(const QString& title, const QString& text) override
    {
        boxes << RecordedBox{title, text, true};
        const bool retry = !retryAnswers.isEmpty() && retryAnswers.takeFirst();
        if (retry && onRetry)
            onRetry();
        return retry;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const RecordedBox& b : boxes)
            out << b.text;
        return out;
    }
};

class MemoryPasswordStore : public PasswordStore {
public:
    std::optional<QString> stored;
    std::optional<QString> read() override { return stored; }
    bool write(const QString& password, QString&) override
    {
        stored = password;
        return true;
    }
};

class FakeDesktop : public UploadDesktop {
public:
    bool examClientRunning = false;
    int waitedMs = 0;
    bool endExamClient() override
    {
        const bool was = examClientRunning;
        examClientRunning = false;
        return was;
    }
    void waitResponsive(int milliseconds) override { waitedMs += milliseconds; }
};

// A program folder with nvscore.ini (short time-outs) and config.xml.
class ServiceProgramFolder {
public:
    ServiceProgramFolder()
    {
        folder.writeIni("[Service]\nConnectTimeoutMs=2000\nTransferTimeoutMs=1500\n");
    }
    void writeConfig(const QString& loadTime, const QString& services) const
    {
        QFile f(folder.path() + QStringLiteral("/config.xml"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QStringLiteral("<?xml version=\"1.0\"?><ws><Services>%1</Services>"
                               "<LoadTime>%2</LoadTime></ws>")
                    .arg(services.toHtmlEscaped(), loadTime.toHtmlEscaped())
                    .toUtf8());
    }
    // The records of sReturn.Log as "kind text" lines (time-stamp lines left out).
    QStringList returnLog() const
    {
        QFile f(folder.path() + QStringLiteral("/sReturn.Log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringDecoder gbk("GBK");
        const QString text = gbk(f.readAll());
        QStringList out;
        for (const QString& line : text.split(QStringLiteral("\r\n")))
            if (!line.startsWith(QLatin1Char('[')) && !line.isEmpty())
                out << line;
        return out;
    }
    void clearReturnLog() const { QFile::remove(folder.path() + QStringLiteral("/sReturn.Log")); }

    ProgramFolder folder;
};

} // namespace nv::test
