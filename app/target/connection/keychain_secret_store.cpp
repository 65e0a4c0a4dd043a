#include "target/connection/keychain_secret_store.h"

#include "platform/debug_log.h"
#include "platform/signal_wait.h"

#include <QPointer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace tarvex::target
{

namespace
{

constexpr const char* kKeychainSecretStoreTag = "SecretStore";

// A job whose wait gave up is still running inside the keyring's client, which answers into it
// later (a "new keyring" prompt can outlast any wait): it is left to delete itself once that
// answer came, and only a finished job is deleted here.
struct JobDeleter {
    void operator()(QKeychain::Job* job) const
    {
        if (!job->autoDelete()) {
            job->deleteLater();
        }
    }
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

// Waits for the job's end; false when it did not finish in time or the store went first (the
// store's end ends the wait at once, so a closing program frees the waiting frame). The flag is
// shared with the connection, so a job that finishes after the wait gave up touches nothing of
// the waiting frame.
template <typename J> QCoro::Task<bool> finishes(J* job, QObject* store, std::chrono::milliseconds timeout)
{
    auto done = std::make_shared<bool>(false);
    QPointer<J> alive(job);
    const QMetaObject::Connection connection
        = QObject::connect(job, &QKeychain::Job::finished, job, [done] { *done = true; });
    job->start();
    if (!*done) {
        co_await SignalWait(timeout).on(job, &QKeychain::Job::finished).on(store, &QObject::destroyed);
    }
    QObject::disconnect(connection);
    if (!*done && alive) {
        alive->setAutoDelete(true);
    }
    co_return *done;
}

// Runs the job to its end; false when it failed, did not finish in time or the store went.
// The error text never holds the secret, so it is safe to print.
template <typename J>
QCoro::Task<bool> run(J* job, QObject* store, std::chrono::milliseconds timeout, const char* what)
{
    QPointer<J> guard(job);
    QPointer<QObject> storeAlive(store);
    const bool finished = co_await finishes(job, store, timeout);
    if (!guard || !storeAlive) {
        co_return false;
    }
    if (!finished) {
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

QCoro::Task<bool> KeychainSecretStore::writeSecret(QString key, QString value)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_return co_await run(job.get(), this, m_jobTimeout, "Storing a secret");
}

QCoro::Task<std::optional<QString>> KeychainSecretStore::readSecret(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    if (!co_await run(job.get(), this, m_jobTimeout, "Reading a secret")) {
        co_return std::nullopt;
    }
    co_return job->textData();
}

QCoro::Task<SecretStore::Lookup> KeychainSecretStore::lookupSecret(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    QPointer<QKeychain::ReadPasswordJob> guard(job.get());
    const bool finished = co_await finishes(job.get(), this, m_jobTimeout);
    if (!guard) {
        co_return Lookup { std::nullopt, true };
    }
    if (!finished) {
        debugLog(kKeychainSecretStoreTag, QStringLiteral("Reading a secret timed out"));
        co_return Lookup { std::nullopt, true };
    }
    if (job->error() == QKeychain::EntryNotFound) {
        co_return Lookup { std::nullopt, false };
    }
    if (job->error() != QKeychain::NoError) {
        debugLog(kKeychainSecretStoreTag, QStringLiteral("Reading a secret failed: ") + job->errorString());
        co_return Lookup { std::nullopt, true };
    }
    co_return Lookup { job->textData(), false };
}

QCoro::Task<bool> KeychainSecretStore::removeSecret(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    QPointer<QKeychain::DeletePasswordJob> guard(job.get());
    const bool finished = co_await finishes(job.get(), this, m_jobTimeout);
    if (!guard || !finished) {
        co_return false;
    }
    co_return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
}

} // namespace tarvex::target

#include "moc_keychain_secret_store.cpp"
