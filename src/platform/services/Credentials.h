#pragma once
#include <optional>
#include <string>
#include <string_view>

// The protected credential store: keeps the user's password under a name, out of the plain
// preferences. Implementations register every secret they read or write with the log's masking.
class Credentials {
public:
    virtual ~Credentials() = default;
    virtual std::optional<std::string> Read(std::string_view name) = 0;
    // False when the secret could not be stored (it is then not kept anywhere).
    virtual bool Write(std::string_view name, std::string_view secret) = 0;
    virtual void Delete(std::string_view name) = 0;
};
