/*
 * Keeps two lists side by side, the downloaded notices and the read marks stored on the device,
 * and joins them by message id. A download replaces the notices and rebuilds the cards. Clicking a
 * card shows the notice, adds its mark, saves the marks and rebuilds the cards again. Every
 * rebuild copies the marks onto the notices before the badge is counted, because the count looks
 * at the notices and not at the marks.
 */
#include "shell/Messages.h"

#include "platform/json/Json.h"
#include "platform/runtime/Requests.h"
#include "platform/services/Dates.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/StoredLogin.h"

void Messages::OnEnable() { Populate_Messages_Cards(); }

void Messages::Start() {
    StartRoutine(Get_Messages());
    // Loaded into a local list first, so the marks in memory are replaced only when the load
    // succeeds.
    List<Messages_Read_Cache> marks;
    if (LoadList(*services().saveFile, "MessagesCache", marks)) Messages_Read_Caches = marks;
    Ref<Messages> self(this);
    if (bnt_ScreenMessage)
        bnt_ScreenMessage->AddListener([self] {
            if (self) self->ShowNotification();
        });
}

Routine Messages::Get_Messages() {
    Prefs& prefs = *services().prefs;
    const std::string url = RestUrl(services(), "/prod/message",
                                    {{"userid", prefs.GetString("UserID")}, {"schoolid", prefs.GetString("SchoolID_User")}});
    // The answer is collected apart from `messages`, so a rebuild during the wait still shows the
    // previous notices.
    List<Getdata_db::Messages> read;
    co_await GetUntilRead(*services().http, url, "Messages", ReadsInto(read));
    messages = read;
    Populate_Messages_Cards();
}

std::string Messages::DayText(std::string_view text) {
    if (const auto when = ParseServerDateTime(text)) return FormatDayMonth(*when);
    return std::string(text);
}

// Linear search where the first match wins and null entries are passed over. The pointer refers to
// an element of `Messages_Read_Caches`, so use it before that list is replaced.
const Messages_Read_Cache* Messages::ReadMark(std::string_view messageID) const {
    for (const auto& mark : Messages_Read_Caches)
        if (mark && mark->messageID == messageID) return mark.get();
    return nullptr;
}

void Messages::Populate_Messages_Cards() {
    if (Object* content = Content_Messages.get()) {
        for (Object* card : content->children()) engine().Destroy(card);
        for (const auto& notice : messages) {
            if (!notice) continue;
            Object* made = cardTemplate ? engine().Instantiate(cardTemplate, *content) : nullptr;
            Message_Card* card = made ? made->GetComponent<Message_Card>() : nullptr;
            // Without a template, or with one that lacks a Message_Card, the next notice would
            // fare no better, so the loop ends. The marks and the badge below are still brought up
            // to date.
            if (!card) break;
            // The card's Start looks up its read mark through `messageID` and `message`, so both
            // have to be set before it runs.
            card->messageID = notice->messageid.Str();
            if (card->title) card->title->SetText(notice->title.Str());
            if (card->body) card->body->SetText(notice->message.Str());
            card->sender = notice->sender.Str();
            if (card->date) card->date->SetText(DayText(notice->date.Str()));
            card->message = this;
        }
    }
    // Must come before the count: with three notices and a mark for one of them, that one becomes
    // "Read" and the badge shows 2.
    for (auto& notice : messages)
        if (notice)
            if (const Messages_Read_Cache* mark = ReadMark(notice->messageid.Str()))
                notice->messageStatus = mark->messageStatus;
    ShowNotification();
}

void Messages::ShowNotification() {
    notifyCount = 0;
    // Any status other than "Read" counts as unread, an empty one included.
    for (const auto& notice : messages)
        if (notice && notice->messageStatus.Str() != kRead) ++notifyCount;
    if (Object* badge = NotifyIcon.get()) badge->SetActive(notifyCount > 0);
    if (NotifyCount) NotifyCount->SetText(std::to_string(notifyCount));
}

void Messages::OpenMessage(const std::string& from, const std::string& text, const std::string& day,
                           const std::string& messageID, const std::string& heading) {
    if (body) body->SetText(text);
    if (sender) sender->SetText(from);
    if (date) date->SetText(day);
    if (title) title->SetText(heading);
    // A mark is added only on the first opening, which keeps one mark per message id. The save
    // below runs on every opening, so marks that failed to save earlier get another try.
    if (ReadMark(messageID)) {
        Log("Mensagem ja lida!");
    } else {
        auto& mark = Messages_Read_Caches.Add();
        mark.messageID = messageID;
        mark.messageStatus = kRead;
    }
    if (!SaveList(*services().saveFile, "MessagesCache", Messages_Read_Caches))
        Log("Messages: the read marks could not be saved; they last until the app closes");
    // This destroys the clicked card, and `from` and `messageID` may refer to that card's own
    // strings, so nothing after this call may use them.
    Populate_Messages_Cards();
}

// ---- One card ------------------------------------------------------------------------------

void Message_Card::Start() {
    Ref<Message_Card> self(this);
    if (button)
        button->SetListener([self] {
            if (self) self->ViewMessage();
        });
    Lazy(screen_Controller, true);
    Lazy(goBack, true);
    const Messages* board = message.get();
    // A card without a mark keeps the icon it was made with and an empty `messageStatus`.
    if (const Messages_Read_Cache* mark = board ? board->ReadMark(messageID) : nullptr) {
        if (iconReadOrNot) iconReadOrNot->SetPicture(mark->messageStatus == Messages::kRead ? iconRead : iconNotRead);
        messageStatus = mark->messageStatus.Str();
    }
}

void Message_Card::ViewMessage() {
    Screen_Controller* sc = Lazy(screen_Controller, true);
    // Without a screen controller no page is opened, yet the notice is still filled in and marked
    // as read.
    if (sc) {
        if (GoBack* back = Lazy(goBack, true)) back->Open(&Actives_Pages::Page_MessagesInbox, &Actives_Pages::Page_Messages);
    }
    if (Messages* board = message.get())
        board->OpenMessage(sender, body ? body->Text() : std::string(), date ? date->Text() : std::string(), messageID,
                           title ? title->Text() : std::string());
}
