#pragma once
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "shell/SchoolSwitch.h"
#include "ui/CacheImage.h"

class Children_Screen;
class GoBack;
class GetUserData;
class Toast;

// One child card of the child chooser; pressing it switches the current child.
class Card_SelectChild final : public Component {
public:
    static constexpr const char* kNotice = "Aguarde, carregando filho!.";

    QPointer<ui::Label> namechildren;
    QPointer<ui::Label> txt_LevelID;     // the child's school year under the name
    QPointer<ui::Button> bnt_Card;       // the card's button
    QPointer<ui::Image> imgChild;        // where cacheImage puts the picture
    std::string imgURL;
    std::string SchoolID;
    std::string LevelID;
    int index = 0;
    CacheImage cacheImage;
    Ref<Children_Screen> children_Screen;

    Ref<GoBack> goBack;
    Ref<Toast> toast;
    std::vector<Ref<GetUserData>> allHeaders;

    void Start() override;
    void SelectChildren();
    void EnableCard();

private:
    SwitchGuard ownGuard_;  // when the card has no chooser
    void LookUp();
};
