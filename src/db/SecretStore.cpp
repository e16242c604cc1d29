#include "SecretStore.h"

#ifdef JXC_HAVE_KEYCHAIN
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>
#endif

namespace jxc {

#ifdef JXC_HAVE_KEYCHAIN
namespace {

constexpr auto kService = "jxc";
// A locked keyring may ask the user to unlock it, so allow time for that; a store that never answers
// must not hang start-up.
constexpr int kTimeoutMs = 60000;

// QtKeychain's jobs are asynchronous; the callers here need an answer before they go on.
bool runJob(QKeychain::Job& job) {
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    if (!finished) loop.exec();
    return finished && job.error() == QKeychain::NoError;
}

class KeychainSecretStore : public SecretStore {
public:
    std::optional<QString> read(const QString& key) override {
        QKeychain::ReadPasswordJob job(QString::fromLatin1(kService));
        job.setKey(key);
        if (!runJob(job)) return std::nullopt;
        return job.textData();
    }

    bool write(const QString& key, const QString& secret) override {
        QKeychain::WritePasswordJob job(QString::fromLatin1(kService));
        job.setKey(key);
        job.setTextData(secret);
        return runJob(job);
    }

    bool remove(const QString& key) override {
        QKeychain::DeletePasswordJob job(QString::fromLatin1(kService));
        job.setKey(key);
        return runJob(job) || job.error() == QKeychain::EntryNotFound;
    }
};

} // namespace
#endif

std::unique_ptr<SecretStore> SystemSecretStore() {
#ifdef JXC_HAVE_KEYCHAIN
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return std::make_unique<KeychainSecretStore>();
#endif
    return nullptr;
}

} // namespace jxc
