#pragma once
#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class GetUserData;

// The yes/no panel of the logout: "Deseja realmente sair?". Where the scene marks it with
// `justQuit`, yes quits the app instead. Each showing hides itself again after 6 s.
class WarningBallow final : public Component {
public:
    static constexpr const char* kQuestion = "Deseja realmente sair?";
    static constexpr double kShowSeconds = 6;

    QPointer<ui::Label> _txtHeader;
    QPointer<ui::Button> _bntYes;
    QPointer<ui::Button> _bntNo;
    Ref<Object> Child_Hide;   // the panel that is shown and hidden
    bool justQuit = false;    // scene data: yes quits instead of logging out
    Ref<GetUserData> getUserData;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows the panel for 6 s; a new call starts the 6 s again.
    void Activate();
    void Cancel();
    // The delayed hide.
    void Show_Message();
    void Loggout();
    void QuitGame();

    bool PanelShown() const { return Child_Hide && Child_Hide->activeSelf(); }

private:
    void BindYes();
    void Hide();
};
