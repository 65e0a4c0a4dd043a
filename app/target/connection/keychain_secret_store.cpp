#include "target/connection/keychain_secret_store.h"

#include "platform/debug_log.h"

#include <QCoroSignal>
#include <QPointer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace tarvex::target
{

namespace
{

constexpr const char* kKeychainSecretStoreTag = "SecretStore";

struct JobDeleter {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <typename J> using JobPtr = std::unique_ptr<J, JobDeleter>;

template <typename J> JobPtr<J> makeJob(const QString& service, const QString& key)
{
    JobPtr<J> job(new J(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Runs the job to its end; false when it failed or did not finish in time.
// The error text never holds the secret, so it is safe to print.
template <typename J> QCoro::Task<bool> run(J* job, std::chrono::milliseconds timeout, const char* what)
{
    QPointer<J> guard(job);
    auto finished = qCoro(job, &QKeychain::Job::finished, timeout);
    job->start();
    const auto result = co_await std::move(finished);
    if (!guard) {
        co_return false;
    }
    if (!result.has_value()) {
        debugLog(kKeychainSecretStoreTag, QString::fromLatin1(what) + QStringLiteral(" timed out"));
        co_return false;
    }
    if (job->error() != QKeychain::NoError) {
        if (job->error() != QKeychain::EntryNotFound) {
            debugLog(kKeychainSecretStoreTag, QString::fromLatin1(what) + QStringLiteral(" failed: ") + job->errorString());
        }
        co_return false;
    }
    co_return true;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(
    QString service, std::chrono::milliseconds jobTimeout, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_jobTimeout(jobTimeout)
{
}

KeychainSecretStore& KeychainSecretStore::instance()
{
    static KeychainSecretStore store;
    return store;
}

QCoro::Task<bool> KeychainSecretStore::writeSecret(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_return co_await run(job.get(), m_jobTimeout, "Storing a secret");
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::readSecret(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    if (!co_await run(job.get(), m_jobTimeout, "Reading a secret")) {
        co_return std::nullopt;
    }
    co_return job->textData();
}

QCoro::Task<bool> KeychainSecretStore::removeSecret(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    QPointer<QKeychain::DeletePasswordJob> guard(job.get());
    auto finished = qCoro(job.get(), &QKeychain::Job::finished, m_jobTimeout);
    job->start();
    const auto result = co_await std::move(finished);
    if (!guard || !result.has_value()) {
        co_return false;
    }
    co_return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}

} // namespace tarvex::target
