/*
 * Reads and writes the remembered password through blocking QtKeychain jobs under one fixed
 * service name and key.
 */
#include "online/password_store.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace nv {

namespace {

const QString Service = QStringLiteral("nvscore");
const QString Key = QStringLiteral("norvo/winks/pwd");

// Runs a keychain job to its end on the calling thread.
void runJob(QKeychain::Job& job)
{
    // The job lives on the caller's stack, so it must not delete itself once finished.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(Key);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    // Blocks until the job finishes while still dispatching non-input events; user input waits
    // until the job ends.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

std::optional<QString> KeychainPasswordStore::read()
{
    QKeychain::ReadPasswordJob job(Service);
    runJob(job);
    // Any keychain error, including no stored entry, reads as nothing remembered.
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool KeychainPasswordStore::write(const QString& password, QString& problem)
{
    QKeychain::WritePasswordJob job(Service);
    job.setTextData(password);
    runJob(job);
    if (job.error() == QKeychain::NoError)
        return true;
    problem = job.errorString();
    return false;
}

} // namespace nv
