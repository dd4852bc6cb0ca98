#pragma once
#include <vector>

#include "platform/runtime/Runtime.h"
#include "shell/Page.h"

class ChatView;
class Screen_Controller;

// The back stack: a screen pushes the page to return to before it navigates away; a back step
// (the device back key or a screen's back button) returns to the last pushed page. On the nine
// root pages the back key quits the app.
class GoBack final : public Component {
public:
    std::vector<Page*> BackToPage;  // the last element is the top
    bool isClassesHome = false;
    Ref<Screen_Controller> screen_Controller;
    Ref<ChatView> chat_WebSocket;

    void Start() override;
    void Update() override;

    void Back_ToScene();
    void Back_ToScene_Delay(double delay);
    void GoBack_Screen(Page* page);

    // The nine root pages of the switcher's `actives_Pages`.
    std::vector<Page*> RootPages();
};
