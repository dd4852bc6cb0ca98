#include "shell/StoredLogin.h"

std::string LogExcerpt(std::string_view text, std::size_t keep) {
    if (text.size() <= keep) return std::string(text);
    // Cut on a UTF-8 character boundary.
    std::size_t cut = keep;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

#include "platform/services/Credentials.h"
#include "platform/services/Prefs.h"

void ClearStoredLogin(Services& services) {
    Prefs& prefs = *services.prefs;
    // Written back whether or not there was one ("" when none), always as not registered.
    const auto token = prefs.Find("DEVICE_ID");
    prefs.DeleteAll();
    prefs.Put("DEVICE_ID", token ? *token : PrefValue(std::string()));
    prefs.SetInt("DEVICE_ID_REGISTERED", 0);
    prefs.Save();
    if (services.credentials) services.credentials->Delete(kPasswordCredential);
}

std::string VersionOrZero(std::string_view version) {
    return version.empty() ? std::string("0.0.0") : std::string(version);
}
