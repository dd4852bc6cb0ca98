#pragma once
#include <string>
#include <vector>

#include <QImage>
#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollView.h"
#include "records/Getdata_db.h"
#include "shell/SchoolReloadedPage.h"
#include "ui/SchoolYearTabs.h"

class ClassicSRIA_Classes;
class ClassicSRIA_Lives;

// The live-classes page: the page's school year, its subjects, the live classes and the recorded
// classes of the chosen subject and date range.
class Get_Lives final : public LiveYearPage, public SchoolReloadedPage {
public:
    Ref<ClassicSRIA_Lives> classicSRIA_Lives;
    Ref<ClassicSRIA_Classes> classicSRIA_Classes;
    std::string ProfileType;
    std::string SchoolID;
    std::string LevelID;
    std::string Custom_LevelID;
    QImage LevelSelected, LevelDesselected;
    Ref<RecordedYearPage> getSubjectUser;  // the recorded-classes page, handed to the tabs
    List<Getdata_db::SchoolLiveSubjects> schoolLiveSubjects = List<Getdata_db::SchoolLiveSubjects>::Empty();
    List<Getdata_db::SchoolLiveLevelSubjectClasses> schoolLiveLevelSubjectClasses;  // absent until answered
    List<Getdata_db::SchoolLiveLevelSubjectClasses> schoolLiveLevelSubjectClasses_AoVivo =
        List<Getdata_db::SchoolLiveLevelSubjectClasses>::Empty();
    List<Getdata_db::LevelsSchools> levelsSchools = List<Getdata_db::LevelsSchools>::Empty();
    QPointer<ui::Dropdown> date_drop;
    QPointer<ui::Dropdown> subjects_drop;
    int index = 0;
    Template levelsPrefab;
    Ref<Object> Content_Levels;
    QPointer<ui::ScrollView> scroll_Levels;
    Ref<Object> levelsStrip;  // the strip's own object, shown only to the kinds that pick a year
    List<Getdata_db::User> children = List<Getdata_db::User>::Empty();
    int CurrentChildSelected = 0;
    std::string urlToRequest;
    QImage spriteVideLoading;
    int Index = 0;
    std::vector<std::string> arr;
    std::vector<std::string> listC;

    void Start() override;

    void LoadOnStart() override;
    void UpdateView();
    void ShowInTabControl_Index(const std::string& index) override;
    void ReloadForYear() override { UpdateView(); }
    void Filter_Lives_LevelsSubjects();
    void Get_API_DropSubject();
    void Get_API_DropDate();

    void Populate_DropSubjects(bool resetDrop, bool Update_AoVivo);
    void Populate_ClassicSRIA_Classes();
    void Populate_ClassicSRIA_AoVivo();
    void SeeFilter(const std::string& filter);
    void Call_ReloadClasses_Crd_UI_View();
    // The loading card's picture, once the list has bound it.
    void ShowLoadingPicture();
    void Populate_Levels();
    void Invoke_ShowInTabControl_Index();
    void ShowInTabControl(int index);

    Routine Get_LivesSubjects(bool resetDrop, bool Update_AoVivo);
    Routine Get_SubjectsClasses();
    Routine Get_SubjectsClasses_AoVivo();
    Routine Get_Levels();

    // The page's school year for the profile kind: a student's own, else the live tab's.
    std::string PageLevel() const;
    // The address of a live request, or none (a parent without a stored child at the index).
    std::optional<std::string> LiveUrl(const char* path, const std::string* subject) const;

    std::vector<GetLevel*> Tabs() const;

private:
    void Reread();
    RoutineId subjects_ = 0, classes_ = 0, live_ = 0, levels_ = 0;
};
