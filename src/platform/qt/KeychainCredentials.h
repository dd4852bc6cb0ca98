#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QObject>
#include <QString>

#include "platform/qt/FileCredentials.h"
#include "platform/services/Credentials.h"

#ifdef ESCOLA_HAVE_KEYCHAIN
// Secrets in one entry of the system keyring (Secret Service or KWallet through Qt Keychain).
// The entry is read once, by Probe(); reads come from memory, and each change rewrites the
// entry in the background (the keyring runs jobs in order). A name the keyring lacks is looked
// up in the file store, so secrets kept there on an earlier run are still found; a change that
// the keyring refuses is kept in the file store instead.
class KeychainCredentials final : public Credentials {
public:
    // Null when no keyring answers within waitMs (a headless machine fails at once). Runs a
    // local event loop: for start-up only.
    static std::unique_ptr<KeychainCredentials> Probe(const QString& service, std::shared_ptr<FileCredentials> file,
                                                      int waitMs = 1000);
    ~KeychainCredentials() override;

    std::optional<std::string> Read(std::string_view name) override;
    bool Write(std::string_view name, std::string_view secret) override;
    void Delete(std::string_view name) override;

private:
    KeychainCredentials(QString service, std::shared_ptr<FileCredentials> file,
                        std::map<std::string, std::string, std::less<>> entries);
    void StoreEntry(std::string name, std::optional<std::string> secret);

    QString service_;
    std::shared_ptr<FileCredentials> file_;
    std::map<std::string, std::string, std::less<>> entries_;
    std::unique_ptr<QObject> context_;  // job callbacks die with this store
};
#endif

// The credential store for this machine: the system keyring when one answers a short probe at
// start-up (at most about a second), else a FileCredentials at `filePath` (empty:
// FileCredentials::DefaultPath()). `service` names the keyring entry; without `askKeyring` the
// keyring is never touched (tests).
std::shared_ptr<Credentials> OpenSystemCredentials(const QString& service = "EscolaApp", std::string filePath = {},
                                                   bool askKeyring = true);
