#include "content/GetLevel.h"

#include "content/GetSubjectUser.h"
#include "liveclasses/Get_Lives.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Color.h"

void GetLevel::Start() {
    if (Title) Title->SetText(title);
    if (GetSubjectUser* page = subjectUser.get()) page->ShowInTabControl_Index(levelid);
    if (Get_Lives* lives = Lazy(get_Lives, true)) lives->ShowInTabControl_Index(levelid);
    if (button) {
        Ref<GetLevel> self(this);
        button->SetListener([self] {
            if (self) self->Apply_CustomLevelID(self->levelid);
        });
    }
}

void GetLevel::Apply_CustomLevelID(const std::string& /*levelID*/) {
    Prefs& prefs = *services().prefs;
    prefs.SetString("Custom_LevelID" + live, levelid);
    prefs.Save();
    if (GetSubjectUser* page = subjectUser.get()) {
        page->ShowInTabControl_Index(levelid);
        page->Load_Start();
    }
    if (Get_Lives* lives = Lazy(get_Lives, true)) {
        lives->ShowInTabControl_Index(levelid);
        lives->UpdateView();
    }
}

void GetLevel::ShowSelected(bool selected, const QImage& background) {
    if (button) button->SetPicture(background);
    if (Title) Title->SetColor(selected ? ui::Color32(0, 0, 0, 255) : ui::Color32(255, 203, 0, 255));
}

std::vector<GetLevel*> GetLevel::TabsOf(const Object* strip) {
    std::vector<GetLevel*> out;
    if (strip)
        for (Object* child : strip->children())
            if (GetLevel* tab = child->GetComponent<GetLevel>()) out.push_back(tab);
    return out;
}
