#pragma once
#include <QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "doubts/DoubtAreaKit.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"
#include "shell/StudentDoubtsView.h"

class Chat_WebSocket;
class FastDoubts_Card;
class FlexibleGridLayout;
class GoBack;
class ResizeContent;
class Screen_Controller;
class SizeContent;

// The student's side of fast doubts: the subjects open for doubts, the cards of the open and
// the historic doubts with their unread counts, the badges, and the see-all page of the whole
// history. The doubts live in memory as the last processed answer of the list request.
class StudentArea final : public Component, public StudentDoubtsView {
public:
    std::string UserID;
    Getdata_db::FastDoubtList fastDoubtLists;
    List<Getdata_db::FastDoubtUserId> fastdoubtuserid = List<Getdata_db::FastDoubtUserId>::Empty();
    std::vector<Shared<Getdata_db::FastDoubtUserId>> list_StudentAttendance;
    std::vector<Shared<Getdata_db::FastDoubtUserId>> list_HistoricCompleted;
    std::vector<Shared<Getdata_db::FastDoubtUserId>> list_HistoricSeeAll;
    int messagesBadge = 0;
    std::vector<Ref<ResizeContent>> allResizes;
    Ref<ResizeContent> Content_Root;
    Ref<Chat_WebSocket> chat_WebSocket;
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;

    // Scene data.
    Ref<Object> Content_SubjectsAvaliables_Doubts;
    Template Prefab_SubjectsAvaliables;
    Ref<Object> Content_Fastdoubts_Student_Attendance;
    Ref<Object> Content_Fastdoubts_Student_HistoricCompleted;
    Ref<Object> Content_Fastdoubts_Student_HistoricSeeAll;
    std::vector<Object*> ListsLaidOutOnBack() override {
        return {Content_Fastdoubts_Student_Attendance.get(), Content_Fastdoubts_Student_HistoricCompleted.get()};
    }
    Template Prefab_FastDoubts;
    Template WithoutFastDoubt_Prefab;
    Ref<Object> badge_Chat_Page;
    QPointer<ui::Label> badge_Chat_Page_Text;
    Ref<Object> badge_fastdoubtToggle;
    QPointer<ui::Label> badge_fastdoubtToggle_Text;
    QPointer<ui::Label> label_HistoricSeeAll_Loading;

    // The lists hold the whole year: on a weak link they may take long, and fail only when
    // nothing has come for this long.
    static constexpr double kSilenceSeconds = 15;
    static constexpr const char* kNoOpenDoubts = "Ainda nao existe agendamentos";
    static constexpr const char* kNoHistoricDoubts = "Ainda nao existe históricos";

    void Start() override;

    void Call_Coroutine_Doubts(bool UpdateChatScreen, bool CreateCardsUI, const std::string& fastdountID);
    Routine Get_Quetions_UserID(bool UpdateChatScreen, bool CreateCardsUI, std::string fastdountID);
    void Populate_SubjectsAvaliables();
    void Resize_All_Contents();
    void FlexibleLayout();
    void Populate_HistoricDoubts();
    void Reload_HistoricDoubts_WithoutInstantiate(const std::string& messageFastdoubt,
                                                  const std::string& resultFastdoubt);
    void Reload_Badge_UI(bool reset);
    void Open_Fastdoubt_SeeAll_Historic();
    Routine Get_Quetions_UserID_Historic_SeeAll();
    void Populate_HistoricDoubts_Historic_SeeAll();
    // Brings the open chat in step with the cached doubt.
    void Analize_ChatReload_Mode();
    void Chat_Reload();
    void Chat_Reload_WithoutInstantiate();

    // The open chat's header and buttons from the open doubt's status.
    void SetOpenChatHeader();
    // The cached doubt with this id; null when none.
    Getdata_db::FastDoubtUserId* CachedDoubt(const std::string& id);
    // Unread messages of a doubt: not read and not the user's own.
    static int Unread(const Getdata_db::FastDoubtUserId& doubt, const std::string& userid);
    // The cards under a list parent, in child order.
    static std::vector<FastDoubts_Card*> Cards(Object* parent);
    // How many list answers were processed.
    int answersProcessed() const { return answersProcessed_; }

private:
    void SortAndPartition();
    void FillCard(FastDoubts_Card& card, const Getdata_db::FastDoubtUserId& doubt, bool historic, bool last);
    void FillCardInPlace(FastDoubts_Card& card, const Getdata_db::FastDoubtUserId& doubt, bool historic, bool last);
    void ShowBadges();
    void HideBadges();
    void BindTap(FastDoubts_Card& card);
    void DestroyChildren(Object* parent);
    std::string Me() const;

    doubtarea::ListAsk listAsk_;
    doubtarea::ListAsk seeAllAsk_;
    int answersProcessed_ = 0;
};

// One subject tile of the student's doubts page.
class OpenChat final : public Component {
public:
    std::string SubjectID;
    std::string LevelID;
    std::string Status;
    int position = 0;
    QPointer<ui::Label> SubjectID_Text;
    std::vector<QPointer<QWidget>> tileParts;  // imageLeft, imageCenter, imageRight
    Ref<Chat_WebSocket> chat_WebSocket;
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;

    static constexpr const char* kUnavailable = "No momento, nenhum professor disponível para essa matéria!";

    void Start() override;
    void OpenChat_Click();
    void Show_Toast_Unavailable();
};
