#include "liveclasses/GetStudents_Atendence.h"

// The roll call's code: the teacher's code request, a student's typed code, and the pushed
// confirmations that move a student online.
#include "liveclasses/ClassicSRIA_Attendence.h"
#include "liveclasses/Confirmation.h"
#include "liveclasses/Lives_Cards.h"
#include "liveclasses/RollCallWidgets.h"
#include "platform/runtime/RetryPacer.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Image.h"
#include "shell/StoredLogin.h"
#include "ui/Toast.h"

using namespace rollcall;

namespace {

constexpr const char* kTokenQuestion =
    "Você já tem um token gerado, se gerar outro, o antigo será invalidado. \nDeseja continuar?";
constexpr const char* kTokenNoAnswer = "Sem resposta do servidor. Tente gerar o código novamente.";

bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

void GetStudents_Atendence::CodeState(const std::string& token) {
    if (IsBlank(token)) {
        Show(Token_Panel, false);
        TokenInUse.clear();
        SetText(txtToken, "");
        Token_Generated = false;
    } else {
        Show(Token_Panel, true);
        SetText(txtToken, token);
        TokenInUse = token;
        Token_Generated = true;
    }
}

void GetStudents_Atendence::StopCodeRequest() {
    if (!IsRoutineRunning(tokenLoad_)) return;
    StopRoutine(tokenLoad_);
    // The stopped request no longer answers, so its busy looks are undone here.
    tokenAsking_ = false;
    CodeButtonLook(false);
    RefreshOverlay();
}

void GetStudents_Atendence::Token_Confirmation(bool Token_Generate) {
    if (Token_Generate) {
        if (Confirmation* dialog = Lazy(confirmation, true)) dialog->Token_Confirmation(kTokenQuestion);
        return;
    }
    Generate_Token();
}

void GetStudents_Atendence::Generate_Token() {
    if (date.empty()) return;
    // One code request at a time: a new press replaces a retry still waiting.
    StopRoutine(tokenLoad_);
    tokenAsking_ = false;
    tokenLoad_ = StartRoutine(Get_GenerateToken());
}

void GetStudents_Atendence::CodeButtonLook(bool busy) {
    Object* o = bntGenerateToken.get();
    if (!o) return;
    if (auto* b = o->widgetAs<ui::Button>()) b->SetInteractable(!busy);
    for (Object* child : o->children()) {
        if (auto* img = child->widgetAs<ui::Image>()) img->SetColor(ui::Color32(174, 199, 255, busy ? 50 : 10));
        if (auto* l = child->widgetAs<ui::Label>()) l->SetColor(ui::Color32(255, 255, 255, busy ? 50 : 255));
    }
}

Routine GetStudents_Atendence::Get_GenerateToken() {
    const std::string key = schoolid_levelid_subjectid_date;
    tokenKey_ = key;
    const HttpRequest request =
        DeadlinedJson("GET", RestUrl(services(), "/prod/school/level/subject/class/calendar/token",
                                     {{"schoolid", schoolID}, {"levelid", levelID}, {"subjectid", subjectID},
                                      {"date", date}, {"userid", services().prefs->GetString("UserID")}}));
    HttpReply reply;
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        tokenAsking_ = true;
        RefreshOverlay();
        CodeButtonLook(true);
        reply = co_await services().http->Send(request);
        tokenAsking_ = false;
        if (reply.Ok()) break;
        Log("Get GenerateToken: " + reply.error);
        if (key == schoolid_levelid_subjectid_date) {
            SetText(txtToken, "Tente novamente");
            Show(Token_Panel, true);
            if (reply.timedOut)
                if (Toast* t = Notices()) t->ShowToast(kTokenNoAnswer, ToastOptions().Upper(true).Tint(kRed));
        }
        CodeButtonLook(false);
        RefreshOverlay();
    }
    const std::string code = reply.text;
    CodeButtonLook(false);
    for (const auto& e : classCalendarBySchoolidLevelidSubjectid)
        if (e && e->schoolid_levelid_subjectid_date == key) e->attendancetoken = code;
    // The open class takes its new code even when the calendar shown lacks it; a code that lands
    // after another class was opened only updates its own calendar entry.
    if (key == schoolid_levelid_subjectid_date) {
        SetText(txtToken, code);
        Show(Token_Panel, true);
        TokenInUse = code;
        Token_Generated = true;
    }
    Populate_TeacherSubjectsAttendence();
    RefreshOverlay();
    if (auto subject = SelectedSubjectKey()) GetTeacherSubjectsAttendence(*subject);
}

void GetStudents_Atendence::Send_TokenStudent(Getdata_db::Post_SendTokenGenerated postToken, Lives_Cards* card) {
    // One post per class: a new press for a class replaces that class's retry still waiting;
    // another class's post goes on, even from the same recycled row, until its own answer.
    std::string binding = card ? card->BindingKey() : std::string();
    std::string cls = card ? card->ClassKey() : std::string();
    if (const auto it = studentPosts_.find(cls); it != studentPosts_.end()) StopRoutine(it->second);
    const RoutineId id = StartRoutine(Post_SendToken(std::move(postToken), Ref<Lives_Cards>(card), std::move(binding)));
    if (IsRoutineRunning(id)) studentPosts_[std::move(cls)] = id;
}

void GetStudents_Atendence::UnlockUnlessSending(Lives_Cards& card) {
    // The row may show another class by now, whose own post keeps its lock.
    if (!studentPosts_.contains(card.ClassKey())) card.UnlockSend();
}

Routine GetStudents_Atendence::Post_SendToken(Getdata_db::Post_SendTokenGenerated postToken, Ref<Lives_Cards> card,
                                              std::string binding) {
    const HttpRequest request = DeadlinedJson(
        "POST", RestUrl(services(), "/prod/school/level/subject/class/attendance/user/token"), json::Write(postToken));
    const std::string cls = card ? card->ClassKey() : std::string();
    // The card is a recycled row: it is collapsed only while it still shows the class that sent;
    // the lock this post put on it is lifted either way (or a rebound row would stay locked),
    // unless the class it shows now has a post of its own on the way.
    const auto bound = [&]() -> Lives_Cards* {
        Lives_Cards* c = card.get();
        return c && c->BindingKey() == binding ? c : nullptr;
    };
    HttpReply reply;
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        reply = co_await services().http->Send(request);
        if (reply.Ok()) break;
        Log("Post SendToken: " + reply.error);
        if (Lives_Cards* c = bound()) c->UnlockSend();
        else if (Lives_Cards* c = card.get()) UnlockUnlessSending(*c);
    }
    const std::string& answer = reply.text;
    Toast* t = Notices();
    if (answer == "token not found") {
        if (t) t->ShowToast("Código de chamada inválido", ToastOptions().Upper(true).Tint(kRed));
    } else if (answer == "attendance not open") {
        if (t) t->ShowToast("Esta chamada ja foi encerrada", ToastOptions().Upper(true).Tint(kRed));
    } else if (answer == "OK") {
        if (t) t->ShowToast("Código de chamada enviado com sucesso", ToastOptions().Upper(true));
        if (Lives_Cards* c = bound()) c->Collapse();
    }
    studentPosts_.erase(cls);
    if (Lives_Cards* c = bound()) c->UnlockSend();
    else if (Lives_Cards* c = card.get()) UnlockUnlessSending(*c);
}

void GetStudents_Atendence::ApplyPushedConfirmation(const std::string& token, const std::string& userid) {
    if (TokenInUse.empty() || token != TokenInUse || userid.empty()) return;
    if (useridPresentOnlineList.Add(userid)) Populate_StudentsOnline_UI();
    useridPresentList.Remove(userid);
    useridNotPresentList.Remove(userid);
    Remove_ToggleOfList_ByWebSocket(userid);
    Show_PresenceCounter_UI();
}
