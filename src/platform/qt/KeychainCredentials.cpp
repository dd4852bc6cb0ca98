/*
 * Picks the credential store at start-up and mirrors the one keyring entry in memory.
 * OpenSystemCredentials builds the file store first and hands it to Probe, which waits a bounded
 * time for the entry and yields a store only if the keyring replied. From then on Read consults
 * entries_ before the file, while Write and Delete change entries_ first and then have StoreEntry
 * send off the full set. The job's callback, which needs a running event loop, updates the file
 * store.
 */
#include "platform/qt/KeychainCredentials.h"

#include "platform/services/Log.h"

#ifdef ESCOLA_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace {
// All secrets share this one key, so changing it would leave those already stored out of reach.
const QString kEntryKey = QStringLiteral("credentials");
}

std::unique_ptr<KeychainCredentials> KeychainCredentials::Probe(const QString& service,
                                                               std::shared_ptr<FileCredentials> file, int waitMs) {
    auto* job = new QKeychain::ReadPasswordJob(service);
    // Auto-delete stays off so that the error, data and message can still be read after the loop
    // ends.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(kEntryKey);

    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    job->start();
    // quit() does nothing to a loop that has not started, so a job that finished inside start()
    // must skip exec() or it would sit out the whole wait.
    if (!finished) loop.exec();

    if (!finished) {
        // Still waiting on the keyring: let the job end and free itself on its own.
        QObject::disconnect(job, nullptr, &loop, nullptr);
        job->setAutoDelete(true);
        Log("credentials: the keyring did not answer in time; using the file store");
        return nullptr;
    }
    const auto error = job->error();
    const QByteArray data = job->binaryData();
    const QString why = job->errorString();
    job->deleteLater();

    // EntryNotFound still means a working keyring, just one with nothing saved yet, as on a first
    // run.
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound) {
        Log("credentials: no keyring (" + why.toStdString() + "); using the file store");
        return nullptr;
    }
    int skipped = 0;
    auto entries = ParseCredentials(std::string_view(data.constData(), static_cast<std::size_t>(data.size())), &skipped);
    if (skipped) Log("credentials: keyring entry: " + std::to_string(skipped) + " unreadable entries skipped");
    for (const auto& [name, secret] : entries) RegisterLogSecret(secret);
    // The constructor is private, which make_unique cannot reach.
    return std::unique_ptr<KeychainCredentials>(new KeychainCredentials(service, std::move(file), std::move(entries)));
}

KeychainCredentials::KeychainCredentials(QString service, std::shared_ptr<FileCredentials> file,
                                         std::map<std::string, std::string, std::less<>> entries)
    : service_(std::move(service)), file_(std::move(file)), entries_(std::move(entries)),
      context_(std::make_unique<QObject>()) {}

KeychainCredentials::~KeychainCredentials() = default;

std::optional<std::string> KeychainCredentials::Read(std::string_view name) {
    const auto it = entries_.find(name);
    if (it != entries_.end()) return it->second;
    return file_ ? file_->Read(name) : std::nullopt;
}

// True says the secret is in memory and a job was started, not that the keyring took it; a refusal
// shows up later, in StoreEntry's callback.
bool KeychainCredentials::Write(std::string_view name, std::string_view secret) {
    if (name.empty()) return false;
    RegisterLogSecret(std::string(secret));
    entries_.insert_or_assign(std::string(name), std::string(secret));
    StoreEntry(std::string(name), std::string(secret));
    return true;
}

void KeychainCredentials::Delete(std::string_view name) {
    const auto it = entries_.find(name);
    if (it != entries_.end()) entries_.erase(it);
    StoreEntry(std::string(name), std::nullopt);
    if (file_) file_->Delete(name);  // or an old copy there would come back
}

// Call it after entries_ has changed, as the blob is built from the whole map: with A and B
// stored, writing C sends all three. `name` and `secret` only guide the callback; a missing secret
// marks a deletion, for which it leaves the file alone.
void KeychainCredentials::StoreEntry(std::string name, std::optional<std::string> secret) {
    const std::string blob = SerializeCredentials(entries_);
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setInsecureFallback(false);
    job->setKey(kEntryKey);
    job->setBinaryData(QByteArray(blob.data(), static_cast<qsizetype>(blob.size())));
    QObject::connect(job, &QKeychain::Job::finished, context_.get(),
                     [file = file_, name = std::move(name), secret = std::move(secret)](QKeychain::Job* done) {
                         if (done->error() == QKeychain::NoError) {
                             // Now in the keyring; an older copy in the file must not outlive it.
                             if (secret && file) file->Delete(name);
                             return;
                         }
                         Log("credentials: the keyring refused a change (" + done->errorString().toStdString() + ")");
                         if (secret && file && file->Write(name, *secret)) Log("credentials: kept in the file store instead");
                     });
    job->start();
}
#endif

std::shared_ptr<Credentials> OpenSystemCredentials(const QString& service, std::string filePath, bool askKeyring) {
    auto file = std::make_shared<FileCredentials>(filePath.empty() ? FileCredentials::DefaultPath() : std::move(filePath));
#ifdef ESCOLA_HAVE_KEYCHAIN
    if (askKeyring)
        if (auto keychain = KeychainCredentials::Probe(service, file)) return keychain;
#else
    (void)service;
    (void)askKeyring;
#endif
    return file;
}
