#pragma once
#include <map>
#include <string>

#include "platform/services/Credentials.h"

// The credential store in memory. Like the real ones it registers secrets with the log's
// masking. Writes can be made to fail.
class FakeCredentials final : public Credentials {
public:
    std::optional<std::string> Read(std::string_view name) override;
    bool Write(std::string_view name, std::string_view secret) override;
    void Delete(std::string_view name) override;

    bool failWrites = false;
    int writeCount() const { return writes_; }
    int deleteCount() const { return deletes_; }
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

private:
    std::map<std::string, std::string, std::less<>> entries_;
    int writes_ = 0;
    int deletes_ = 0;
};
