#pragma once
// The recorded-classes page: the school-year tabs of the current school, a subject and a season
// dropdown remembered by their texts, and one card per recorded class of the chosen season with
// the user's progress and notes. The school tree comes from the save file; the user's class
// progress and notes are downloaded here at every reload and saved per school.
#include <QImage>
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollView.h"
#include "records/Getdata_db.h"
#include "shell/SchoolProgressView.h"
#include "ui/SchoolYearTabs.h"

class Get_Notes;

class GetSubjectUser final : public RecordedYearPage, public SchoolProgressView {
public:
    static constexpr const char* kProgressPath = "/prod/school/all/user";
    // The first children of Content_Classes belong to the page; cards come after them.
    static constexpr size_t kFixedClassChildren = 3;

    List<Getdata_db::AllSchool> getallschool = List<Getdata_db::AllSchool>::Empty();
    Getdata_db::AllSchoolUser allSchoolUser = EmptyProgress();
    List<Getdata_db::SchoolLevelSubjects> levelsClasses = List<Getdata_db::SchoolLevelSubjects>::Empty();
    std::string SchoolID;
    std::string My_LevelID;
    std::string Custom_LevelID;
    std::string UserID;
    int Index = 0;
    std::vector<std::string> arr;
    Ref<Get_Notes> get_Notes;
    // The live-classes page shares the tabs; `GetLevel` finds it itself.

    // Scene references.
    QPointer<ui::Dropdown> classes_subjects;
    QPointer<ui::Dropdown> classes_Seasons;
    Template classesPrefab;
    Ref<Object> Content_Classes;
    Template levelsPrefab;
    Ref<Object> Content_Levels;
    QPointer<ui::ScrollView> scroll_Levels;
    QImage LevelSelected;
    QImage LevelDesselected;
    Template Counter_Notes;
    Ref<Object> Content_CounterNotes;

    void Start() override;

    // Re-reads the school and years, downloads the class progress again and shows the stored tree.
    void Load_Start() override;
    // The stored tree (and the stored progress of its school) becomes the page: tabs, dropdowns, cards.
    void Get_AllSchool_Cache() override;
    void Populate_Classes();
    void Populate_Notes(const std::string& schoolid, const std::string& levelid, const std::string& subjectid,
                        const std::string& classid, const std::string& seasonid);
    void ShowInTabControl_Index(const std::string& index) override;
    void ReloadForYear() override { Load_Start(); }
    void ShowInTabControl(int index);

    // Internal steps, public for the page's own tabs and the tests.
    Routine Get_AllSchoolUser_Video(std::string schoolid, std::string userid, int generation);
    void Get_AllSchoolUser_Note_Videos_Cache();
    void Populate_Levels();
    void Update_LevelClasses();
    void PopulateNotes();
    void ClearNotesBeforeAdd();
    void Populate_Subjects_User();
    void Create_Cards();
    void Invoke_ShowInTabControl_Index();

    // The tabs of the strip, in order.
    std::vector<GetLevel*> Tabs() const;
    // The subject and the season the dropdowns show (null when there is none).
    Shared<Getdata_db::SchoolLevelSubjects> SelectedSubject() const;
    Shared<Getdata_db::SchoolLevelSubjectSeasons> SelectedSeason() const;

    static Getdata_db::AllSchoolUser EmptyProgress();
    static std::string ProgressDocument(const std::string& schoolid) { return "AllSchoolUsrNtV_" + schoolid; }
    static std::string TreeDocument(const std::string& schoolid) { return "AllSchool_" + schoolid; }

private:
    void BindDropdowns();
    bool bound_ = false;
    int downloads_ = 0;               // the generation of the latest progress download
    RoutineId download_ = 0;
};
