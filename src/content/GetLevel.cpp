#include "content/GetLevel.h"

#include "content/GetSubjectUser.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Color.h"

void GetLevel::Start() {
    if (Title) Title->SetText(title);
    if (GetSubjectUser* page = subjectUser.get()) page->ShowInTabControl_Index(levelid);
    // The live-classes page highlights its strip here too, once it exists.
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
    // The live-classes page highlights its strip and reloads here once it exists.
}

void GetLevel::ShowSelected(bool selected, const QImage& background) {
    if (button) button->SetPicture(background);
    if (Title) Title->SetColor(selected ? ui::Color32(0, 0, 0, 255) : ui::Color32(255, 203, 0, 255));
}
