#pragma once
#include <QPointer>
#include <string>
#include <string_view>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "records/Getdata_db.h"

class AllSchool_Cache;
class HomeCourses_Cache;

// The remote configuration of the current school: the data versions of the course documents
// and of the school's class documents, and the minimum app version. Stale documents are
// downloaded again by the data caches; an app older than the minimum shows the update panel.
class RemoteConfig final : public Component {
public:
    // The app's page in the store (a setting of the build).
    static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=br.com.redeescolar.app";

    List<Getdata_db::Remote_Config> remote_Config = List<Getdata_db::Remote_Config>::Empty();
    std::string SchoolID;
    std::string Movie_RemoteConfig_Value_CACHE;
    std::string Class_RemoteConfig_Value_CACHE;
    std::string BuildVersion;
    bool Movie_Remote_ToChange = false;
    bool Class_Remote_ToChange = false;
    bool App_Remote_ToChange = false;
    std::string urlStore;
    std::string storePage = kStorePage;
    Ref<::AllSchool_Cache> AllSchool_Cache;      // scene data
    Ref<::HomeCourses_Cache> HomeCourses_Cache;  // scene data
    QPointer<ui::Button> bntOpenStore;           // scene data; may be absent
    Ref<Object> ScreenRemoteConfig;              // the update panel; may be absent

    void Start() override;
    // The start step: the stored school and cached versions, then a new download. The school
    // and child switches run it again.
    void Load_Start();
    void Compare_RemoteConfig();
    void OpenStore();

    // Versions compare part by part as whole numbers ("1.2.10" is newer than "1.2.9" and older
    // than "1.3.0"); missing parts count as 0, so "" and "1" read as 0.0.0 and 1.0.0. Negative
    // when a is older than b.
    static int CompareVersions(std::string_view a, std::string_view b);

private:
    Routine Get_RemoteConfig(std::string schoolid);
    void StoreEntry(const Getdata_db::Remote_Config& entry, const std::string& schoolid);

    RoutineId download_ = 0;
};
