/*
 * Opens the meeting link of one appointment and marks that appointment as completed.
 * Finalize_Calendly raises the overlay and starts Post_CalendlyCompleted, which repeats unanswered
 * requests and may ask ReadCompleted what the lists say. finalising_ stays set along this whole
 * path and is released, together with the overlay, in two places: the success branch of the post,
 * or ShowScreenError after a failure. A new way out has to release both, or the viewer accepts no
 * further attempt.
 */
#include "appointments/Calendly_Viewer.h"

#include "appointments/Calendly.h"
#include "appointments/Calendly_Teacher.h"
#include "platform/json/Json.h"
#include "platform/runtime/RetryPacer.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/UrlOpener.h"
#include "records/Getdata_db.h"
#include "platform/ui/Image.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/StoredLogin.h"
#include "ui/Toast.h"

void Calendly_Viewer::Start() {
    if (ui::Button* link = LinkButton()) {
        Ref<Calendly_Viewer> self(this);
        link->SetListener([self] {
            if (self) self->NavigateToURL();
        });
    }
    if (Object* loading = Loading.get()) loading->SetActive(false);
    Lazy(calendly_Student, true);
    Lazy(calendly_Teacher, true);
    Lazy(goBack, true);
    Lazy(toast, true);
}

ui::Button* Calendly_Viewer::LinkButton() const {
    Object* o = bnt_Go_ToLink.get();
    return o ? o->widgetAs<ui::Button>() : nullptr;
}

ui::Button* Calendly_Viewer::FinishButton() const {
    Object* o = bnt_FinallySchedules.get();
    return o ? o->widgetAs<ui::Button>() : nullptr;
}

// Keeps only children that have an image, so the result holds no null and is empty when the link
// button or its first child is missing.
std::vector<ui::Image*> Calendly_Viewer::LinkIcons() const {
    std::vector<ui::Image*> out;
    Object* o = bnt_Go_ToLink.get();
    if (!o || o->childCount() == 0) return out;
    for (Object* icon : o->child(0)->children())
        if (auto* image = icon->widgetAs<ui::Image>()) out.push_back(image);
    return out;
}

void Calendly_Viewer::NavigateToURL() {
    if (urlMeet.empty()) return;
    // The text "null" stands for a room still being created, as the toast says. Both pages are
    // asked to reload so that a newer link can arrive; the teacher's returns at once for other
    // profiles.
    if (urlMeet == "null") {
        if (Toast* t = Lazy(toast, true)) t->ShowToast("Aguarde enquanto a sala está sendo criada.", ToastOptions::Timed(3));
        if (Calendly* student = Lazy(calendly_Student, true)) student->LoadOnStart();
        if (Calendly_Teacher* teacher = Lazy(calendly_Teacher, true)) teacher->LoadOnStart();
        return;
    }
    // The return mark only for a link that will really open.
    if (!OpenableWebUrl(urlMeet)) {
        Log("Calendly: meeting link not opened (only http and https are): " + UrlForLog(urlMeet));
        return;
    }
    // Saved before the link opens and taken back when nothing opened, so a failed attempt leaves
    // no mark behind.
    Prefs& prefs = *services().prefs;
    prefs.SetInt("GoToCalendly", 1);
    prefs.Save();
    if (!services().urlOpener || !services().urlOpener->Open(urlMeet)) {
        prefs.DeleteKey("GoToCalendly");
        prefs.Save();
    }
}

void Calendly_Viewer::Finalize_Calendly() {
    // The overlay is up until the answer is handled: a second tap sends nothing.
    if (finalising_) return;
    finalising_ = true;
    if (Object* loading = Loading.get()) loading->SetActive(true);
    StartRoutine(Post_CalendlyCompleted());
}

namespace {
template <class Records>
bool ListsAsCompleted(const Records& records, const std::string& key) {
    for (const auto& r : records)
        if (r && r->schoolid_subjectid_date == key && r->status == "Completed") return true;
    return false;
}
}  // namespace

// Without a page above this object the answer is false, and callers then leave navigation alone.
bool Calendly_Viewer::Shown() const {
    const Page* page = gameObject()->GetComponentInParent<Page>();
    return page && page->Shown();
}

Routine Calendly_Viewer::Post_CalendlyCompleted() {
    const PostCalendly body{.userid = services().prefs->GetString("UserID"),
                            .schoolid_subjectid_date = schoolid_subjectid_date};
    const HttpRequest request = WithDeadline("POST", RestUrl(services(), "/prod/calendly/status"), json::Write(body));
    // Tested only once an attempt has ended, so a request in flight is not cut short and the last
    // one may finish after this time.
    const double giveUpAt = engine().unscaledTime() + retrySeconds;
    HttpReply reply;
    bool retried = false;
    // The pause sits in the loop's step, so the first attempt goes out at once. Before jitter the
    // options give waits of 0.5, 1, 2 and then 4 seconds.
    for (RetryPacer pacer(RetryPacer::Options{.first = 0.5, .factor = 2.0, .cap = 4.0, .jitter = 0.2});;
         co_await pacer.Pause()) {
        reply = co_await services().http->Send(request);
        // Only a request that got no answer goes again; an answer is final.
        if (!reply.transportError || engine().unscaledTime() >= giveUpAt) break;
        retried = true;
        Log("Post Calendly: " + reply.error + "; trying again");
    }
    if (reply.transportError || reply.httpError) Log("Post Calendly: " + reply.error);
    else Log("Post Calendly: " + reply.text);

    // Success needs both a good reply and the exact body "OK". If the first attempt's answer is
    // lost and the second replies otherwise, the lists are read; after a single attempt, or when
    // the last one also got no answer, they are not.
    bool finalised = reply.Ok() && reply.text == "OK";
    // An attempt whose answer was lost may have finalised it already; the retry is then
    // answered otherwise, and only the lists tell.
    if (!finalised && retried && !reply.transportError) {
        co_await ReadCompleted(finalised);
        if (finalised) Log("Post Calendly: the appointment is already completed");
    }
    if (finalised) {
        if (isStudent) {
            if (Calendly* student = Lazy(calendly_Student, true)) student->LoadOnStart();
        } else if (Calendly_Teacher* teacher = Lazy(calendly_Teacher, true)) {
            teacher->LoadOnStart();
        }
        // A user who already went back must not be taken one page further.
        if (Shown())
            if (GoBack* back = Lazy(goBack, true)) back->Back_ToScene();
        if (Object* loading = Loading.get()) loading->SetActive(false);
        services().prefs->DeleteKey("GoToCalendly");
        services().prefs->Save();
        finalising_ = false;
        co_return;
    }
    if (Toast* t = Lazy(toast, true))
        t->ShowToast("Houve um problema na finalização! Tente novamente!", ToastOptions::Timed(3));
    // The overlay and finalising_ stay set for these 3 seconds, the same time the toast is given,
    // so no new attempt starts meanwhile.
    Invoke(&Calendly_Viewer::ShowScreenError, 3.0);
}

// completed refers to a variable of the awaiting routine, which stays alive during the wait. It is
// false from the start, so a failed request or unreadable answer leaves it false.
Routine Calendly_Viewer::ReadCompleted(bool& completed) {
    completed = false;
    const std::string key = schoolid_subjectid_date;
    Prefs& prefs = *services().prefs;
    // Null for a student and also when no teacher page is found; the user's own list is then read.
    // After the wait the pointer is only tested, not followed.
    const Calendly_Teacher* teacher = isStudent ? nullptr : Lazy(calendly_Teacher, true);
    const std::string url =
        teacher ? RestUrl(services(), "/prod/calendly/subject", {{"schoolid", teacher->schoolID}, {"subjectid", subjectid}})
                : RestUrl(services(), "/prod/calendly/user", {{"userid", prefs.GetString("UserID")}});
    // Once: the notice must not wait on a back end that keeps failing.
    const HttpReply reply = co_await services().http->Send(WithDeadline("GET", url));
    std::string error = reply.error;
    if (reply.Ok()) {
        bool read = false;
        if (teacher) {
            List<Getdata_db::CalendlySchoolidAndSubject> list;
            read = json::ReadList(reply.text, list, &error);
            completed = read && ListsAsCompleted(list, key);
        } else {
            Getdata_db::CalendlyByUser byUser;
            read = json::Read(reply.text, byUser, &error);
            completed = read && ListsAsCompleted(byUser.calendlyList, key);
        }
        if (read) co_return;
        error = "the lists are unreadable: " + error;
    }
    Log("Post Calendly: the lists could not be read again: " + error);
}

HttpRequest Calendly_Viewer::WithDeadline(std::string method, std::string url, std::string body) const {
    HttpRequest request{.method = std::move(method), .url = std::move(url), .body = std::move(body), .headers = JsonHeaders(), .timeoutSeconds = 0};
    // A connection that goes silent must end, or the overlay would take every tap for good.
    request.silenceTimeoutSeconds = silenceSeconds;
    return request;
}

// Runs after the failure notice. The overlay and the flag are released even when the viewer is no
// longer shown, so a later appointment can be finalised.
void Calendly_Viewer::ShowScreenError() {
    // Only out of the viewer: the user may have left it in the meantime.
    if (Shown())
        if (GoBack* back = Lazy(goBack, true)) back->Back_ToScene();
    if (Object* loading = Loading.get()) loading->SetActive(false);
    finalising_ = false;
}
