// Where the upload window remembers the password between runs: the desktop's secret store
// (Secret Service or KWallet) through QtKeychain, never a settings file or a log. Where no secret
// store runs the password is simply not remembered.
#pragma once
#include <QString>
#include <optional>

namespace nv {

class PasswordStore {
public:
    virtual ~PasswordStore() = default;
    // The remembered password; nullopt when none is (or no secret store answers).
    virtual std::optional<QString> read() = 0;
    // Remembers the password; false with the store's complaint (never the password) in problem.
    virtual bool write(const QString& password, QString& problem) = 0;
};

// QtKeychain under the service name "nvscore", key "norvo/winks/pwd", with no plain-text fallback.
class KeychainPasswordStore : public PasswordStore {
public:
    std::optional<QString> read() override;
    bool write(const QString& password, QString& problem) override;
};

} // namespace nv
