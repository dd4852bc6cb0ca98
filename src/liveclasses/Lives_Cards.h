#pragma once
#include <string>

#include <QPointer>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextInput.h"
#include "ui/CacheImage.h"
#include "ui/RowModels.h"

class ClassVideoPlayer;
class Get_Lives;
class GetStudents_Atendence;
class GoBack;
class Screen_Controller;

// One row of the live and the recorded class lists. The list's row holder writes these fields
// (and the class's, whose `url` it writes with two leading blanks) every time the row is bound
// to a class; the card's own start runs once, after its first binding.
class Lives_Cards : public Component, public LiveClassFields {
public:
    int index = 0;                       // the class's position in its answer
    QPointer<ui::Label> Title;           // row number and title
    QPointer<ui::Label> Description;
    QPointer<ui::Label> txtVideoDuration;  // optional
    CacheImage cacheImage;               // the thumbnail slot
    // From the row template; each optional.
    QPointer<ui::Button> bnt_LiveCard, bnt_arrowDown, bnt_arrowUp, bnt_Attendence, bnt_SendToken;
    QPointer<ui::Image> arrowIcon;
    Ref<Object> imgLoadIcon;
    Ref<Object> presenceCardChild;
    QPointer<ui::TextInput> if_SendToken;
    Ref<Get_Lives> get_Lives;
    Ref<ClassVideoPlayer> _playerVideo;
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;
    Ref<GetStudents_Atendence> getStudents_Atendence;

    // Runs once, after the first binding: sets up the card's buttons, launch and roll-call
    // actions.
    void Start() override;

    void OpenURL();
    void ArrowDown();
    void Open_Attendence();
    void WatchCourse_Video();
    void SendToken(std::string text);
    void ShowClasses();

    // What the card shows now: a roll-call answer is applied only while the card still shows the
    // class that sent the code.
    std::string BindingKey() const;
    // The class the card shows, wherever it stands in its list.
    std::string ClassKey() const;
    // The send controls back after an answer or a failure.
    void UnlockSend();
    // Collapses the card when it is expanded.
    void Collapse();
    std::string TrimmedUrl() const;
};
