/*
 * Turns the doubt records held by the teacher's or the student's area into row models for the
 * recycled lists. A ChangeModelsAndReset call fetches the owner's list, and Rebuild clears Data,
 * converts the records through ModelOf and ends with ResetToData. The record type picks the
 * ModelOf overload, and with it whose name and picture the row carries: the student's or the
 * teacher's. The records stay with the area, yet a rebuild writes to it twice over: image messages
 * get their fixed text, and lists with the badge flag raise the unread badge.
 */
#include "doubts/ClassicSRIA_Fastdoubts.h"

#include "doubts/StudentArea.h"
#include "platform/services/Prefs.h"

namespace {

// Without a Prefs service the ID is empty, so a message from a sender with a non-empty ID then
// counts as someone else's.
std::string UserID(Services& services) { return services.prefs ? services.prefs->GetString("UserID") : std::string(); }

template <class Doubt>
FastDoubtModel CommonModel(Doubt& doubt, const std::string& userID, const FastDoubtRowFlags& flags) {
    // One pass over the messages rewrites image texts, counts unread ones and leaves `last` on the
    // last non-null message. The rewrite comes before the text is copied below, so a closing
    // picture already shows its fixed text in the row.
    FastDoubtModel m;
    int unread = 0;
    const Getdata_db::FastDoubtMessage* last = nullptr;
    for (const auto& message : doubt.messages) {
        if (!message) continue;
        if (message->filetype == "image") message->message = "Imagem";
        // Anything but exactly "true" counts as not viewed, an empty value included. For user "7",
        // an unviewed message from "7", an unviewed one from "9" and a viewed one from "9" give 1.
        if (message->alreadyviewed != "true" && message->senderid.Str() != userID) ++unread;
        last = message.get();
    }
    m.subjectid_userid_date = doubt.subjectid_userid_date.Str();
    m.date = doubt.date.Str();
    m.userid = doubt.userid.Str();
    m.subjectid = doubt.subjectid.Str();
    m.status = doubt.status.Str();
    // With no usable message the file fields and the text keep the model's defaults.
    if (last) {
        m.filetype = last->filetype.Str();
        m.fileurl = last->fileurl.Str();
        m.txtLastQuestion = last->message.Str();
    }
    m.messagesDontRead = unread;
    m.isHistoric = flags.isHistoric;
    m.isHistoric_SeeAll = flags.isHistoric_SeeAll;
    return m;
}

// The other party: name line and picture.
template <class Person>
void SetParty(FastDoubtModel& m, const Shared<Person>& who) {
    if (!who) return;
    m.userName = m.txtUserID = who->fullname.Str();
    m.urlImageUser = who->imageurl.Str();
}

}  // namespace

FastDoubtModel FastDoubtsListAdapter::ModelOf(Getdata_db::FastDoubtSubjectId& doubt, const std::string& userID,
                                              const FastDoubtRowFlags& flags) {
    FastDoubtModel m = CommonModel(doubt, userID, flags);
    SetParty(m, doubt.studentinfo);
    return m;
}

FastDoubtModel FastDoubtsListAdapter::ModelOf(Getdata_db::FastDoubtUserId& doubt, const std::string& userID,
                                              const FastDoubtRowFlags& flags) {
    FastDoubtModel m = CommonModel(doubt, userID, flags);
    SetParty(m, doubt.teacherinfo);
    // SetParty leaves the model alone for a null teacher, so the waiting text stands in for the
    // name and the picture URL keeps its default.
    if (!doubt.teacherinfo) m.userName = m.txtUserID = "Aguardando professor";
    return m;
}

template <class Doubt>
void FastDoubtsListAdapter::Rebuild(std::vector<Shared<Doubt>>* doubts, int* badge, int listCount,
                                    const FastDoubtRowFlags& flags) {
    Data.clear();
    // The loop indexes the list without a check of its own, so count must not exceed the list's
    // size; a null list enters as size 0.
    const int count = CheckedCount(listCount, doubts ? doubts->size() : 0);
    Data.reserve(size_t(count));
    const std::string me = UserID(services());
    for (int i = 0; i < count; ++i) {
        Doubt* doubt = (*doubts)[size_t(i)].get();
        // Skipped null records make Data shorter than count, and later rows then sit at a lower
        // index than their doubt.
        if (!doubt) continue;
        FastDoubtModel m = ModelOf(*doubt, me, flags);
        // Counts doubts, not messages, on top of what the badge already holds: unread counts of 3,
        // 0 and 1 add 2.
        if (flags.badge && badge && m.messagesDontRead > 0) *badge += 1;
        Data.push_back(std::move(m));
    }
    // Marked after the loop, so a null record at the list's end does not cost the last real row
    // its mark.
    if (flags.markLast && !Data.empty()) Data.back().isLast = true;
    ResetToData();
}

// ---- The teacher's lists --------------------------------------------------------------------

void TeacherDoubtsAdapter::Awake() {
    Lazy(professorArea, true);
    FastDoubtsListAdapter::Awake();
}

TeacherDoubtListSource::Lists TeacherDoubtsAdapter::Lists() {
    // The teacher's area offers its lists; tests offer theirs.
    TeacherDoubtListSource* source = Lazy(professorArea, true);
    return source ? source->TeacherDoubtLists() : TeacherDoubtListSource::Lists{};
}

void ClassicSRIA_Fastdoubts_WaitingTeacher::ChangeModelsAndReset(int listCount, bool) {
    const auto lists = Lists();
    Rebuild(lists.list_WaitingTeacher, lists.messagesBadge, listCount, {.badge = true});
}

void ClassicSRIA_Fastdoubts_TeacherAccepted::ChangeModelsAndReset(int listCount, bool) {
    const auto lists = Lists();
    Rebuild(lists.list_TeacherAccepted, lists.messagesBadge, listCount, {.badge = true});
}

void ClassicSRIA_Fastdoubts_TeacherAccepted::OnAddItemRequested(int index, std::string filetype, std::string fileurl,
                                                                 int messagesDontReaded, bool isLast) {
    const auto lists = Lists();
    const auto* doubts = lists.list_TeacherAccepted;
    // The index must name an existing doubt but may equal Data.size(), which appends. With 3
    // doubts and 2 rows, index 2 is accepted and index 3 refused.
    if (!doubts || index < 0 || size_t(index) >= doubts->size() || size_t(index) > Data.size() || !(*doubts)[size_t(index)]) {
        Log(gameObject()->name() + ": no accepted doubt " + std::to_string(index) + " to add");
        return;
    }
    FastDoubtModel m = ModelOf(*(*doubts)[size_t(index)], UserID(services()), {});
    // The caller's file, unread count and last mark replace what ModelOf read from the record; the
    // badge is not touched here.
    m.filetype = std::move(filetype);
    m.fileurl = std::move(fileurl);
    m.messagesDontRead = messagesDontReaded;
    m.isLast = isLast;
    Data.insert(Data.begin() + index, std::move(m));
    InsertItems(index, 1);
}

void ClassicSRIA_Fastdoubts_HistoricCompleted::ChangeModelsAndReset(int listCount, bool isHistoric, bool) {
    const auto lists = Lists();
    // The badge flag is off, so the badge pointer passed along goes unused.
    Rebuild(lists.list_Completed, lists.messagesBadge, listCount, {.isHistoric = isHistoric});
}

void ClassicSRIA_Fastdoubts_Historic_SeeAll::ChangeModelsAndReset(int listCount, bool isHistoric,
                                                                  bool isHistoricSeeAll, bool) {
    const auto lists = Lists();
    Rebuild(lists.list_HistoricSeeAll, lists.messagesBadge, listCount,
            {.isHistoric = isHistoric, .isHistoric_SeeAll = isHistoricSeeAll});
}

// ---- The student's lists --------------------------------------------------------------------

void StudentDoubtsAdapter::Awake() {
    Lazy(studentArea, true);
    FastDoubtsListAdapter::Awake();
}

void ClassicSRIA_Fastdoubts_Student_Attendance::ChangeModelsAndReset(int listCount, bool) {
    StudentArea* area = Lazy(studentArea, true);
    // Without an area Rebuild gets null pointers and leaves the list empty.
    Rebuild(area ? &area->list_StudentAttendance : nullptr, area ? &area->messagesBadge : nullptr, listCount,
            {.badge = true});
}

void ClassicSRIA_Fastdoubts_Student_HistoricCompleted::ChangeModelsAndReset(int listCount, bool isHistoric, bool) {
    StudentArea* area = Lazy(studentArea, true);
    // The one list here that turns markLast off, so its rows carry no last mark from Rebuild.
    Rebuild(area ? &area->list_HistoricCompleted : nullptr, nullptr, listCount,
            {.isHistoric = isHistoric, .markLast = false});
}

void ClassicSRIA_Fastdoubts_Student_HistoricSeeAll::ChangeModelsAndReset(int listCount, bool isHistoric,
                                                                       bool isHistoricSeeAll, bool) {
    StudentArea* area = Lazy(studentArea, true);
    Rebuild(area ? &area->list_HistoricSeeAll : nullptr, nullptr, listCount,
            {.isHistoric = isHistoric, .isHistoric_SeeAll = isHistoricSeeAll});
}

// The holder over the plain model: no list uses it, but it stays complete.
template class BaseClientViewsHolder_Fastdoubts<FastDoubtsCards>;
