#pragma once
#include <QPointer>
#include <cstdint>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/CacheImage.h"

class Chat_WebSocket;
class Screen_Controller;
class GoBack;
class ProfessorArea;
class StudentArea;

// One card of a fast-doubt list: the student's open, historic and see-all lists, the teacher's
// waiting, accepted, historic and see-all lists, and the placeholder of an empty list. The areas
// and the list row holders fill its fields.
class FastDoubts_Card final : public Component {
public:
    std::string subjectid_userid_date;  // the doubt id
    std::string date;
    std::string userid;                 // the student who opened the doubt
    std::string userName;               // the other party's name
    std::string subjectid;
    std::string status;                 // "Waiting Teacher", "Teacher Accepted", "Completed", "Canceled"
    std::string urlImageUser;           // the other party's picture address
    std::string allreadyRead;           // written by the row holders; nothing reads it
    std::string filetype;               // of the doubt's last message
    std::string fileurl;
    int messagesDontRead = 0;
    bool isHistoric = false;
    bool isHistoric_SeeAll = false;
    bool isLast = false;

    QPointer<ui::Label> txtUserID;
    QPointer<ui::Label> txtLastQuestion;  // rich
    QPointer<ui::Label> txt_TypingMode;
    Ref<Object> Badge_Notify;
    QPointer<ui::Label> txt_Badge_Notify;
    Ref<Object> lineSeparator;
    CacheImage cacheImage;
    QPointer<ui::Button> bnt_Card;  // the card's own button (the areas bind its tap)

    Ref<Chat_WebSocket> chat_WebSocket;
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;
    Ref<ProfessorArea> professorArea;
    Ref<StudentArea> studentArea;

    void Start() override;

    // The tap: opens the chat on this card's doubt.
    void OpenChat_HistoricFastDoubt();
    void GetMessage_Student();
    void GetMessage_Teacher();
    void SendAlreadyViewer_Actions(bool isTeacher);
    void SendAlready_Delay();

    // The unread badge's text: the number, or "99+" from 100 on.
    static std::string BadgeText(int unread);
    // Shows the badge with the number when there is something unread, hides it otherwise.
    void ShowUnread(int unread);
    // The typing notice in place of the last message, or the last message again.
    void ShowTyping(const std::string& text);
    void HideTyping();

private:
    // Empties the chat and builds it from the side's cached doubt, then shows it and reads it.
    void OpenFromCache(bool teacher);
    void LoadChatPicture(Chat_WebSocket& chat, bool pictureOrDefault);
};
