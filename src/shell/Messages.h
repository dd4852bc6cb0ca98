#pragma once
#include <QImage>
#include <QPointer>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "records/Getdata_db.h"

class GoBack;
class Screen_Controller;

// One read mark, kept on the device: the whole list is the save-file document "MessagesCache".
struct Messages_Read_Cache {
    Text messageID;
    Text messageStatus;  // "Read"
};
JSON_RECORD(Messages_Read_Cache, messageID, messageStatus)

// The school's message board: the notices downloaded at each start, one card each on
// Page_Messages, one notice at a time on Page_MessagesInbox, and a badge with the number of
// notices not yet opened on this device.
class Messages final : public Component {
public:
    static constexpr const char* kRead = "Read";

    List<Getdata_db::Messages> messages = List<Getdata_db::Messages>::Empty();
    List<Messages_Read_Cache> Messages_Read_Caches = List<Messages_Read_Cache>::Empty();
    Template cardTemplate;                    // one Message_Card
    Ref<Object> Content_Messages;             // holds the cards
    Ref<Object> NotifyIcon;                   // the unread badge
    QPointer<ui::Label> NotifyCount;          // its number
    QPointer<ui::Button> bnt_ScreenMessage;   // recounts the unread notices
    QPointer<ui::Label> body;                 // the notice view of Page_MessagesInbox
    QPointer<ui::Label> date;
    QPointer<ui::Label> sender;
    QPointer<ui::Label> title;
    int notifyCount = 0;

    void OnEnable() override;
    void Start() override;

    void OpenMessage(const std::string& sender, const std::string& body, const std::string& date,
                     const std::string& messageID, const std::string& title = {});
    void Populate_Messages_Cards();
    void ShowNotification();

    // The read mark of a notice, or null.
    const Messages_Read_Cache* ReadMark(std::string_view messageID) const;
    // The day of a notice as shown on its card: "dd/MM", or the text itself when it is no date.
    static std::string DayText(std::string_view date);

private:
    Routine Get_Messages();
};

// One notice on the board.
class Message_Card final : public Component {
public:
    std::string messageID;
    std::string sender;
    std::string messageStatus;
    QPointer<ui::Label> title;
    QPointer<ui::Label> body;
    QPointer<ui::Label> date;
    Ref<Messages> message;            // the board
    QPointer<ui::Image> iconReadOrNot;
    QImage iconRead;
    QImage iconNotRead;
    QPointer<ui::Button> button;
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;

    void Start() override;
    void ViewMessage();
};
