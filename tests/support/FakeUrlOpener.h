#pragma once
#include <string>
#include <vector>

#include "platform/services/UrlOpener.h"

// Records the addresses it would open and the ones it refused (the checks are the real ones).
class FakeUrlOpener final : public UrlOpener {
public:
    bool succeed = true;  // false: as if no browser could be started

    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& refused() const { return refused_; }
    std::string last() const { return opened_.empty() ? std::string() : opened_.back(); }
    void Clear() {
        opened_.clear();
        refused_.clear();
    }

protected:
    bool OpenWebUrl(const QUrl& url) override {
        if (!succeed) return false;
        opened_.push_back(url.toString().toStdString());
        return true;
    }
    void OnRefused(std::string_view url) override { refused_.emplace_back(url); }

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};
