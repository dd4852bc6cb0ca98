/*
 * Holds the steps that move a scene's pages and caches over to another school. They find their
 * targets in the scene and read the school from the preferences or from the id passed in, so the
 * new school must be stored first. ClearStaleFlags belongs before ReloadForNewSchool, whose
 * configuration run only raises flags.
 */
#include "shell/SchoolSwitch.h"

#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFile.h"
#include "shell/SchoolProgressView.h"
#include "shell/SchoolReloadedPage.h"
#include "shell/Screen_Controller.h"
#include "shell/Caches.h"
#include "shell/GetUserData.h"
#include "shell/Reload_Dashboard.h"
#include "shell/RemoteConfig.h"

void TakeSchoolTree(Component& from, const std::string& schoolid) {
    Services& s = from.services();
    if (s.saveFile->Exists("AllSchool_" + schoolid)) {
        if (SchoolProgressView* page = from.Find<SchoolProgressView>(true)) page->Get_AllSchool_Cache();
        if (AllSchool* current = from.Find<AllSchool>(true)) current->Load_Start();
        return;
    }
    // The download is the fallback for a tree that was never saved.
    if (AllSchool_Cache* cache = from.Find<AllSchool_Cache>(true)) cache->GetCache(schoolid);
    else Log("school switch: no school-tree cache in this scene; the tree of " + schoolid + " is not fetched");
}

void TakeClassProgress(Component& from, const std::string& schoolid) {
    Services& s = from.services();
    // A saved copy is what the recorded-classes page reads itself.
    if (s.saveFile->Exists("AllSchoolUsrNtV_" + schoolid)) return;
    // The page takes precedence; the cache is asked directly only in a scene without one.
    if (SchoolProgressView* page = from.Find<SchoolProgressView>(true)) {
        page->Load_Start();
        return;
    }
    if (GetSubjectUser_Cache* cache = from.Find<GetSubjectUser_Cache>(true))
        cache->GetCache(schoolid, s.prefs->GetString("LevelID"), s.prefs->GetString("UserID"));
}

// Headers are held as Refs so that one destroyed between collecting and refreshing is skipped by
// RefreshHeaders.
std::vector<Ref<GetUserData>> CollectHeaders(const Component& from) {
    std::vector<Ref<GetUserData>> out;
    for (GetUserData* h : from.FindAll<GetUserData>(true)) out.emplace_back(h);
    return out;
}

void RefreshHeaders(const std::vector<Ref<GetUserData>>& headers) {
    for (const auto& h : headers)
        if (GetUserData* header = h.get()) header->Update_Data();
}

// A class flag left from the previous school would make the next comparison download the new
// school's tree even when its versions match.
void ClearStaleFlags(Component& from) {
    if (RemoteConfig* config = from.Find<RemoteConfig>(true)) {
        config->Movie_Remote_ToChange = false;
        config->Class_Remote_ToChange = false;
        config->App_Remote_ToChange = false;
    }
}

void ReloadForNewSchool(Component& from) {
    // The live-classes page reloads with its drawing layer off; the layer is given back as it
    // was, so that a page not shown is not drawn over the chooser.
    Screen_Controller* sc = from.Find<Screen_Controller>(true);
    Page* live = sc ? sc->actives_Pages.Page_Live_Classes : nullptr;
    // Read before the layer goes off, as this is the state given back after the reload.
    const bool liveShown = live && live->Shown();
    if (live) live->gameObject()->SetLayerEnabled(false);
    for (SchoolReloadedPage* page : from.FindAll<SchoolReloadedPage>(true)) page->LoadOnStart();
    if (live) live->gameObject()->SetLayerEnabled(liveShown);
    // Load_Start also stops a download still running for the previous school.
    if (RemoteConfig* config = from.Find<RemoteConfig>(true)) config->Load_Start();
    if (Reload_Dashboard* dashboard = from.Find<Reload_Dashboard>(true)) dashboard->Load_OnStart();
}
