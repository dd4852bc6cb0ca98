/*
 * Fetches the version entries of the stored school, keeps them in the preferences and decides from
 * them which documents are stale and whether the app is too old. Load_Start takes the cached
 * versions into members and starts the download; once the answer is read, StoreEntry files each
 * entry and Compare_RemoteConfig sets the fetched versions against those members. The three
 * ToChange flags are only raised here, so a caller that needs a fresh verdict has to lower them
 * before Load_Start.
 */
#include "shell/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFile.h"
#include "platform/services/UrlOpener.h"
#include "shell/Caches.h"
#include "shell/StoredLogin.h"

namespace {
// The dotted parts of a version as numbers; a part without leading digits counts as 0.
std::vector<long long> VersionParts(std::string_view version) {
    std::vector<long long> parts;
    size_t start = 0;
    // The bound includes size() so that the empty text after a last dot still gives a part: ""
    // yields {0} and "1." yields {1, 0}.
    while (start <= version.size()) {
        // With no further dot, find returns npos, which min cuts to the end of the text.
        const size_t dot = std::min(version.find('.', start), version.size());
        long long value = 0;
        bool digits = false;
        for (size_t i = start; i < dot && std::isdigit(static_cast<unsigned char>(version[i])); ++i) {
            digits = true;
            // Capping after every digit keeps the next multiplication far from overflow; two parts
            // above the cap therefore compare as equal.
            value = std::min<long long>(value * 10 + (version[i] - '0'), 1'000'000'000LL);
        }
        // "1.x.3" is logged and read as {1, 0, 3}, while "2b" reads as 2 without a note; an empty
        // version is a normal case and stays silent.
        if (!digits && !version.empty()) Log("RemoteConfig: the version \"" + std::string(version) + "\" has a part that is no number; it counts as 0");
        parts.push_back(value);
        start = dot + 1;
    }
    return parts;
}
}  // namespace

int RemoteConfig::CompareVersions(std::string_view a, std::string_view b) {
    const auto pa = VersionParts(a), pb = VersionParts(b);
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const long long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

void RemoteConfig::Start() { Load_Start(); }

void RemoteConfig::Load_Start() {
    Ref<RemoteConfig> self(this);
    // Replacing the listener keeps one store page per press however often this runs.
    if (bntOpenStore)
        bntOpenStore->SetListener([self] {
            // The button may outlive this component, so the listener checks its Ref at each press.
            if (self) self->OpenStore();
        });
    Prefs& prefs = *services().prefs;
    SchoolID = prefs.GetString("SchoolID_User");
    Movie_RemoteConfig_Value_CACHE = prefs.GetString("Movie_RemoteConfig_Value_CACHE", "0.0.0");
    // The class version is kept per school, the movie version once for all schools. The "0.0.0"
    // default is older than any nonzero version, so a first run counts as stale.
    Class_RemoteConfig_Value_CACHE = prefs.GetString("Class_RemoteConfig_Value_CACHE_" + SchoolID, "0.0.0");
    BuildVersion = services().device ? services().device->AppVersion() : std::string();
    // A download for the school that was left would store its versions under the new one.
    if (download_ != 0) StopRoutine(download_);
    download_ = StartRoutine(Get_RemoteConfig(SchoolID));
    urlStore = storePage;
}

// The id is taken by value because it is used again after the await, when SchoolID may already
// name another school.
Routine RemoteConfig::Get_RemoteConfig(std::string schoolid) {
    const std::string url = RestUrl(services(), "/prod/remoteconfig", {{"schoolid", schoolid}});
    List<Getdata_db::Remote_Config> entries;
    co_await GetUntilRead(*services().http, url, "RemoteConfig", ReadsInto(entries));
    remote_Config = entries;
    for (const auto& entry : remote_Config)
        if (entry) StoreEntry(*entry, schoolid);
    services().prefs->Save();
    // This has to follow the stores, since the comparison reads the fetched versions back from the
    // preferences.
    Compare_RemoteConfig();
}

// Names must match exactly except for the class version, which is recognised by a fragment and so
// may carry any prefix; if several entries contain it, the last one wins. Unknown names are
// ignored.
void RemoteConfig::StoreEntry(const Getdata_db::Remote_Config& entry, const std::string& schoolid) {
    Prefs& prefs = *services().prefs;
    const std::string& name = entry.name.Str();
    const std::string& value = entry.value.Str();
    if (name == "app_current_version") prefs.SetString("App_RemoteConfig_Value_API", value);
    else if (name == "Varnotide_movie_current_version") prefs.SetString("Movie_RemoteConfig_Value_API", value);
    else if (name == "min_version_ios") prefs.SetString("MinVersionIOS_Value_API", value);
    else if (name == "min_version_android") prefs.SetString("MinVersionAndroid_Value_API", value);
    else if (name.find("_class_current_version") != std::string::npos)
        prefs.SetString("Class_RemoteConfig_Value_API_" + schoolid, value);
}

void RemoteConfig::Compare_RemoteConfig() {
    Prefs& prefs = *services().prefs;
    SaveFile& save = *services().saveFile;
    const std::string school = prefs.GetString("SchoolID_User");
    // A document missing from the save file (a download cut short at login, a full disk) is
    // stale whatever the versions say.
    const bool coursesMissing = !save.Exists("HomeCourses") || !save.Exists("AllCourses");
    // Without a school there is no tree to miss.
    const bool treeMissing = !school.empty() && !save.Exists("AllSchool_" + school);

    // A cached "1.2.9" against a fetched "1.2.10" gives -1 and is stale; equal or newer cached
    // versions are not. A version that was never fetched reads as 0 and makes nothing stale.
    if (CompareVersions(Movie_RemoteConfig_Value_CACHE, prefs.GetString("Movie_RemoteConfig_Value_API")) < 0 ||
        coursesMissing) {
        Movie_Remote_ToChange = true;
        prefs.SetString("Change_Data_Movie", "YES");
    }
    if (CompareVersions(Class_RemoteConfig_Value_CACHE, prefs.GetString("Class_RemoteConfig_Value_API_" + school, "0.0.0")) < 0 ||
        treeMissing) {
        Class_Remote_ToChange = true;
        prefs.SetString("Change_Data_Class", "YES");
    }
    prefs.Save();
    // The Android minimum holds on every platform.
    if (CompareVersions(BuildVersion, prefs.GetString("MinVersionAndroid_Value_API")) < 0) {
        App_Remote_ToChange = true;
        if (Object* panel = ScreenRemoteConfig.get()) panel->SetActive(true);
    }
    // The global qualifier is needed because the member of the same name hides the type.
    if (::AllSchool_Cache* tree = AllSchool_Cache.get(); tree && Class_Remote_ToChange && !school.empty())
        tree->GetCache(school);
    const std::string user = prefs.GetString("UserID");
    if (::HomeCourses_Cache* home = HomeCourses_Cache.get(); home && Movie_Remote_ToChange && !user.empty())
        home->GetCache(user);
}

void RemoteConfig::OpenStore() {
    if (services().urlOpener) services().urlOpener->Open(urlStore);
}
