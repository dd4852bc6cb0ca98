#pragma once
#include <memory>
#include <string>

#include "platform/json/Json.h"
#include "platform/runtime/Runtime.h"

class WebSocket;
namespace ui {
class TextInput;
}

// A simple text chat with a WebSocket connection of its own: it announces the user on open,
// sends typed texts as "chat_message" and shows every pushed text, as it is, as a bubble on the
// left. It does not reopen a dropped connection, sends no ping and keeps no marks.
class Chat_ProfessorArea final : public Component {
public:
    struct Message {
        Text action = "", type = "", message = "", userid = "", fastdoubtid = "";
    };
    // Body of POST "/prod/fastdoubt".
    struct HistoricMessage {
        Text message = "", subjectid = "", userid = "";
    };

    std::shared_ptr<WebSocket> websocket;
    Message mensagem;                  // the last record sent
    HistoricMessage historicMessage;
    Template Chat_MessageCard_Left;
    Template Chat_MessageCard_Right;
    Ref<Object> Content_Chat;          // parent of the bubbles, with a ResizeContent
    std::string SubjectID;
    std::string subjectid_userid_date;

    static constexpr float kMinTextHeight = 35;
    static constexpr float kBubblePadding = 5;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void SendMessage(ui::TextInput* messageSend);
    void SendMessage(const std::string& text);
    void SendWebSocketMessage();
    Object* Create_Message_Card(const std::string& text, const std::string& sideCard);
    float SetHeightOfText(Object* goTextObject, const std::string& myString, bool autoResizeRect);
    void CleanMessages_View();
    // Nothing starts it.
    Routine Post_HistoricMessages();

private:
    Routine Connect();
    // Writes this record and sends it now, so two sends in one frame each keep their text.
    void Send(const Message& record);
    void Close();
};

JSON_RECORD(Chat_ProfessorArea::Message, action, type, message, userid, fastdoubtid)
JSON_RECORD(Chat_ProfessorArea::HistoricMessage, message, subjectid, userid)
