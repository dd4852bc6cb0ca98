#pragma once
#include <string>
#include <string_view>

#include "platform/services/Http.h"
#include "platform/services/Services.h"

// The name under which the credential store keeps the user's password. Its presence beside the
// stored "UserID" is what enables the automatic login.
inline constexpr std::string_view kPasswordCredential = "Password";

// The REST address of a path, its query values percent-encoded.
inline std::string RestUrl(const Services& services, std::string_view path, const QueryParams& query = {}) {
    return BuildUrl(services.backend.restBase, path, query);
}

// A long answer for the log: its start and its size, so that a whole catalogue never floods it.
std::string LogExcerpt(std::string_view text, std::size_t keep = 600);

// Forgets the stored login: every preference but the push token, which is written back ("" when
// there was none) with "DEVICE_ID_REGISTERED" 0 so that the next main-scene start registers it
// again, and the stored password. Saves the preferences.
void ClearStoredLogin(Services& services);

// A data version for the cached-version keys: an empty or absent one reads as "0.0.0", so
// that remote configuration can always compare it.
std::string VersionOrZero(std::string_view version);
