#pragma once
#include <vector>

#include "platform/runtime/Runtime.h"
#include "shell/Page.h"

class ChatView;
class Screen_Controller;
struct Actives_Pages;

// The back stack: a screen that leaves its page opens the next one through it (`Open`), or
// pushes the page to return to before it navigates itself; a back step (the device back key or
// a screen's back button) returns to the last pushed page. On the nine root pages the back key
// quits the app. Screens go through the operations; `BackToPage` is the stack they keep.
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

    // A page of the switcher's `actives_Pages`, named by its field.
    using PageSlot = Page* Actives_Pages::*;
    // The switcher's page in `slot` (null while there is no switcher).
    Page* PageIn(PageSlot slot);
    // The next back step returns to `page`.
    void Push(Page* page);
    void Push(PageSlot slot);
    // Shows the page in `to`; the next back step returns to `from`.
    void Open(PageSlot to, PageSlot from);
    void Open(PageSlot to, Page* from);
    // Whether `page` waits on the stack, to be returned to by a later back step.
    bool Holds(const Page* page) const;

    // The nine root pages of the switcher's `actives_Pages`.
    std::vector<Page*> RootPages();
};
