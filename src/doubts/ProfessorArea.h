#pragma once
#include <QImage>
#include <QPointer>
#include <string>
#include <vector>

#include "doubts/DoubtAreaKit.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"
#include "shell/TeacherDoubtsView.h"
#include "ui/ListSources.h"

class Chat_WebSocket;
class FastDoubts_Card;
class GoBack;
class Screen_Controller;

// The teacher's side of fast doubts: the on-duty switch of the current subject, the subject
// chooser, the waiting, accepted and historic doubt cards with their unread counts, the badges,
// and the see-all page of the subject's history. The doubts live in memory as the last processed
// answer of the list request.
class ProfessorArea final : public Component, public TeacherDoubtListSource, public TeacherDoubtsView {
public:
    using Doubt = Getdata_db::FastDoubtSubjectId;
    using Doubts = TeacherDoubtListSource::Doubts;

    List<Getdata_db::FastDoubtTeacherStatus> fastDoubtTeacherStatuses = List<Getdata_db::FastDoubtTeacherStatus>::Empty();
    int Current_SubjectID_FastDoubts = 0;
    std::vector<std::string> SubjectID_FastDoubts;
    bool available = false;
    List<Doubt> fastDoubtSubjectId = List<Doubt>::Empty();
    List<Doubt> fastDoubtSubjectId_historic_seeAll = List<Doubt>::Empty();
    Doubts list_WaitingTeacher, list_TeacherAccepted, list_Completed, list_HistoricSeeAll;
    int messagesBadge = 0;
    Ref<Chat_WebSocket> chat_WebSocket;
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;

    // Scene data.
    QPointer<ui::Button> bnt_ToggleEnableDisableAnswers;
    QImage toggleOn, toggleOff;
    QPointer<ui::Label> toggle_Label;
    Ref<Object> DropDown_ChangeSubjects;  // its first child carries the dropdown
    Ref<Object> Content_Fastdoubts_WaitingTeacher;
    Ref<Object> Content_Fastdoubts_TeacherAccepted;
    Ref<Object> Content_Fastdoubts_HistoricCompleted;
    Ref<Object> Content_Fastdoubts_HistoricSeeAll;
    Template FastDoubt_Prefab;
    Template HistoricFastdoubt_Prefab;
    Template WithoutFastDoubt_Prefab;
    Ref<Object> badge_Chat_Page;
    QPointer<ui::Label> badge_Chat_Page_Text;
    Ref<Object> badge_fastdoubtToggle;
    QPointer<ui::Label> badge_fastdoubtToggle_Text;
    QPointer<ui::Label> label_HistoricSeeAll_Loading;

    // The lists hold the whole year: on a weak link they may take long, and fail only when
    // nothing has come for this long.
    static constexpr double kSilenceSeconds = 15;
    static constexpr const char* kOnline = "Você está on-line para atender os alunos";
    static constexpr const char* kOffline = "Alterne para ficar disponível para os alunos";
    static constexpr const char* kNoWaiting = "Ainda não existem novas dúvidas";
    static constexpr const char* kNoAccepted = "Ainda não existem dúvidas abertas";
    static constexpr const char* kNoHistoric = "Ainda não existe histórico";

    void Start() override;

    void Load_OnStart() override;
    void Reload_TeacherStatus() override;
    std::vector<Object*> ListsLaidOutOnBack() override {
        return {Content_Fastdoubts_WaitingTeacher.get(), Content_Fastdoubts_TeacherAccepted.get(),
                Content_Fastdoubts_HistoricCompleted.get()};
    }
    void Call_Coroutine_Doubts(bool UpdateChatScreen, bool CreateCardsUI, const std::string& fastdoubtid);
    Routine Get_Quetions_SubjectID(bool UpdateChatScreen, bool CreateCardsUI, std::string fastdoubtid);
    void EnableDisable_QuestionsList();
    void Invert_ToggleOnOff();
    void Change_Subject_DropdownValue();
    void Populate_FastDoubtSubjectId();
    void Reload_FastDoubtSubjectId_WhithoutInstantiate(const std::string& messageFastdoubt,
                                                       const std::string& resultFastdoubt);
    void Reload_Badge_UI(bool reset);
    void Open_Fastdoubt_SeeAll_Historic();
    Routine Get_Quetions_SubjectID_Historic_SeeAll();
    void Populate_FastDoubtSubjectId_Historic_SeeAll();
    // The open chat brought in step with the cached doubt.
    void Analize_ChatReload_Mode();
    void Chat_Reload();
    void Chat_Reload_WithoutInstantiate();

    // The open chat's header and buttons from the open doubt's status.
    void SetOpenChatHeader();
    // The cached doubt with this id; null when none.
    Doubt* CachedDoubt(const std::string& id);
    Doubt* CachedSeeAllDoubt(const std::string& id);
    ui::Dropdown* SubjectDropdown() const;
    // Unread messages of a doubt: not read and not the user's own.
    static int Unread(const Doubt& doubt, const std::string& userid);
    int answersProcessed() const { return answersProcessed_; }

    Lists TeacherDoubtLists() override;

private:
    void SortAndPartition();
    void SetSwitch(bool on);
    void FillCard(FastDoubts_Card& card, const Doubt& doubt, bool historic, bool last, bool inPlace, int unread);
    // Makes the parent hold one card per doubt (a placeholder when there is none), keeping the
    // cards it has; returns them in order.
    std::vector<FastDoubts_Card*> FitCards(Object* parent, size_t doubts, const Template& tmpl, const char* empty);
    void MakePlaceholder(Object* parent, const char* text);
    void ShowBadges();
    void HideBadges();
    void BindTap(FastDoubts_Card& card);
    void DestroyChildren(Object* parent);
    std::string CurrentSubject() const;
    std::string Me() const;

    doubtarea::ListAsk listAsk_;
    doubtarea::ListAsk seeAllAsk_;
    int answersProcessed_ = 0;
};
