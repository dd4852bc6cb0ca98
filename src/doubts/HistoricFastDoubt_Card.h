#pragma once
#include <QPointer>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/CacheImage.h"

class Chat_WebSocket;
class GoBack;
class Screen_Controller;
class StudentArea;

// An older card of the student's historic doubts. Nothing in the app makes one: it works where
// a scene places it with its fields set, and opens the chat on its doubt.
class HistoricFastDoubt_Card final : public Component {
public:
    std::string subjectid_userid_date, status, userid, subjectId, teacherName, urlImageUser, filetype, fileurl;
    bool isHistoric = false;
    bool isHistoric_SeeAll = false;
    int messagesDontRead = 0;
    QPointer<ui::Label> SubjectID_TeacherID, txt_Badge_Notify, txt_TypingMode;
    QPointer<ui::Label> ShortMessage;  // rich
    Ref<Object> Badge_Notify;
    CacheImage cacheImage;
    QPointer<ui::Button> bnt_Card;
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;
    Ref<Chat_WebSocket> chat_WebSocket;
    Ref<StudentArea> studentArea;

    void Start() override;
    void OpenChat_HistoricFastDoubt();
    void GetMessage();
};
