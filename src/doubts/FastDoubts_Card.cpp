#include "doubts/FastDoubts_Card.h"

#include <algorithm>
#include <cctype>

#include "doubts/Chat_WebSocket.h"
#include "doubts/StudentArea.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"

namespace {
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

std::string FastDoubts_Card::BadgeText(int unread) { return unread >= 100 ? "99+" : std::to_string(unread); }

void FastDoubts_Card::ShowUnread(int unread) {
    if (Object* badge = Badge_Notify.get()) badge->SetActive(unread > 0);
    if (unread > 0 && txt_Badge_Notify) txt_Badge_Notify->SetText(BadgeText(unread));
}

void FastDoubts_Card::ShowTyping(const std::string& text) {
    if (txt_TypingMode) {
        txt_TypingMode->SetText(text);
        txt_TypingMode->setVisible(true);
    }
    if (txtLastQuestion) txtLastQuestion->setVisible(false);
}

void FastDoubts_Card::HideTyping() {
    if (txt_TypingMode) {
        txt_TypingMode->SetText("");
        txt_TypingMode->setVisible(false);
    }
    if (txtLastQuestion) txtLastQuestion->setVisible(true);
}

void FastDoubts_Card::Start() {
    Lazy(chat_WebSocket, true);
    Lazy(screen_Controller, true);
    Lazy(studentArea, true);
    Lazy(goBack, true);
    // The teacher's area is looked up here once it is part of the scene.
    if (isLast)
        if (Object* line = lineSeparator.get()) line->SetActive(false);
    if (messagesDontRead > 0) ShowUnread(messagesDontRead);
    if (!Blank(urlImageUser)) cacheImage.ImageLoader_Cache(*this, urlImageUser);
}

void FastDoubts_Card::OpenChat_HistoricFastDoubt() {
    // Opening the chat rebuilt from the cached doubt joins with the card taps.
}
