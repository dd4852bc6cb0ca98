/*
 * Runs a small text chat over a WebSocket of its own. Start launches a routine that creates the
 * socket and waits for the connection attempt to end; from then on Update drains the socket's
 * events once per frame, announces the user when it opens and turns each pushed text into a left
 * bubble. Typed texts take the other direction: a right bubble first, then a JSON record through
 * Send, which checks the connection state. Both directions share the bubble builder, which fills a
 * template, sets its height and then has the content resized.
 */
#include "doubts/Chat_ProfessorArea.h"

#include <QString>
#include <algorithm>

#include "platform/runtime/RetryPacer.h"
#include "platform/services/Http.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/WebSocket.h"
#include "platform/ui/FindWidget.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/TextInput.h"
#include "ui/ResizeContent.h"

namespace {
std::string Trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

ui::Label* FirstLabel(Object* o) { return ui::FirstWidgetIn<ui::Label>(o); }
}  // namespace

void Chat_ProfessorArea::Start() { StartRoutine(Connect()); }

// Waits only until the state leaves Connecting, so a refused connection ends the wait as well. The
// user is announced from Update, on the Open event, not here.
Routine Chat_ProfessorArea::Connect() {
    if (!services().webSockets) {
        Log("Chat_ProfessorArea: no WebSocket client on this device");
        co_return;
    }
    websocket = services().webSockets->Create(services().backend.webSocketUrl);
    if (!websocket) co_return;
    websocket->Connect();
    WebSocket* ws = websocket.get();
    co_await Until([ws] { return ws->State() != WebSocketState::Connecting; });
    if (ws->State() != WebSocketState::Open) Log("Chat_ProfessorArea: could not connect");
}

void Chat_ProfessorArea::Update() {
    if (!websocket) return;
    for (const WebSocketEvent& e : websocket->Drain()) {
        switch (e.kind) {
            case WebSocketEvent::Kind::Open:
                Log("Connection open!");
                Log(std::string("State: ") + WebSocketStateName(websocket->State()));
                mensagem.action = "onMessage";
                mensagem.type = "updateconnectionid";
                mensagem.userid = services().prefs->GetString("UserID");
                SendWebSocketMessage();
                break;
            case WebSocketEvent::Kind::Error: Log("Error! " + e.text); break;
            case WebSocketEvent::Kind::Close: Log("Connection closed!"); break;
            case WebSocketEvent::Kind::Message:
                Log(e.text);
                // The frame's text is shown unparsed; only whitespace at its two ends is dropped.
                Create_Message_Card(Trimmed(e.text), "L");
                break;
        }
        // Checked after each event, because the Open case reads the state through this pointer.
        if (!websocket) break;
    }
}

void Chat_ProfessorArea::SendMessage(ui::TextInput* messageSend) {
    if (messageSend) SendMessage(messageSend->Text());
}

void Chat_ProfessorArea::SendMessage(const std::string& text) {
    const std::string userid = services().prefs->GetString("UserID");
    // The whole record is replaced, so nothing of the announcement or of an earlier text stays in
    // it.
    mensagem = Message{.action = "onMessage",
                       .type = "chat_message",
                       .message = text,
                       .userid = userid,
                       .fastdoubtid = subjectid_userid_date};
    historicMessage = HistoricMessage{.message = text, .subjectid = SubjectID, .userid = userid};
    Create_Message_Card(text, "R");
    Send(mensagem);
}

void Chat_ProfessorArea::SendWebSocketMessage() { Send(mensagem); }

void Chat_ProfessorArea::Send(const Message& record) {
    // Outside the Open state the record is neither sent nor queued.
    if (websocket && websocket->State() == WebSocketState::Open) websocket->Send(json::Write(record));
    Log("Connecting");
}

// Returns null, with no bubble made, for a side other than "L" or "R", a missing template or no
// content. Each side hides the child named after the opposite one.
Object* Chat_ProfessorArea::Create_Message_Card(const std::string& text, const std::string& sideCard) {
    Template tmpl;
    const char* decoration = nullptr;
    if (sideCard == "L") {
        tmpl = Chat_MessageCard_Left;
        decoration = "right";
    } else if (sideCard == "R") {
        tmpl = Chat_MessageCard_Right;
        decoration = "left";
    } else {
        return nullptr;
    }
    if (!tmpl || !Content_Chat) return nullptr;
    Object* bubble = engine().Instantiate(tmpl, *Content_Chat);
    if (!bubble) return nullptr;
    if (Object* first = bubble->child(0)) {
        if (ui::Label* label = FirstLabel(first)) label->SetText(text);
        if (Object* deco = first->Child(decoration)) deco->SetActive(false);
    }
    // The height is set before the content is asked to resize.
    SetHeightOfText(bubble, text, true);
    if (auto* resize = Content_Chat->GetComponent<ResizeContent>()) resize->InvokeResize();
    return bubble;
}

// With autoResizeRect, a text 20 high is raised to 35, the widget gets 40 and 35 is returned;
// without it, 20 is returned and the widget is untouched.
float Chat_ProfessorArea::SetHeightOfText(Object* goTextObject, const std::string& myString, bool autoResizeRect) {
    if (!goTextObject) return 0;
    ui::Label* label = FirstLabel(goTextObject->child(0));
    if (label && label->Text() != myString) label->SetText(myString);
    float height = 0;
    if (label) {
        // A label not laid out yet may have no width, so its size hint stands in.
        const int width = label->width() > 0 ? label->width() : label->sizeHint().width();
        height = float(label->PreferredHeight(width));
    }
    Log("height: " + QString::number(height).toStdString());
    if (autoResizeRect) {
        height = std::max(height, kMinTextHeight);
        if (QWidget* w = goTextObject->widget()) ui::SetPreferredHeight(w, int(height + kBubblePadding));
    }
    return height;
}

void Chat_ProfessorArea::CleanMessages_View() {
    if (!Content_Chat) return;
    for (Object* bubble : Content_Chat->children()) engine().Destroy(bubble);
}

// Reached from both quit and destroy; a socket already closing or closed is left alone.
void Chat_ProfessorArea::Close() {
    if (!websocket) return;
    const WebSocketState s = websocket->State();
    if (s == WebSocketState::Open || s == WebSocketState::Connecting) websocket->Close();
}

void Chat_ProfessorArea::OnApplicationQuit() { Close(); }

void Chat_ProfessorArea::OnDestroy() { Close(); }

// The body is written once, before the first attempt, so later changes to historicMessage do not
// reach the retries. Only an Ok reply ends the loop.
Routine Chat_ProfessorArea::Post_HistoricMessages() {
    const HttpRequest request = DeadlinedJson("POST", services().backend.Api("/prod/fastdoubt"), json::Write(historicMessage));
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        const HttpReply reply = co_await services().http->Send(request);
        if (reply.Ok()) {
            Log("Post Historic message: " + reply.text);
            co_return;
        }
        Log(reply.error);
    }
}
