/*
 * Makes one chooser card for each child and shows the selected child's data in a panel. The
 * selection is kept in the prefs as an index into the children list. Both populate methods read it
 * again through SelectedIndex and copy it to CurrentChildSelected, so a newly stored choice shows
 * at the next call. Nothing is downloaded here except the picture: the list must be filled before
 * either method is called.
 */
#include "shell/Children_Screen.h"

#include <algorithm>

#include "platform/services/Device.h"
#include "platform/services/Prefs.h"
#include "shell/Caches.h"
#include "shell/Card_SelectChild.h"
#include "shell/GetUserData.h"
#include "shell/GoBack.h"
#include "shell/Parents_ChangeChild.h"
#include "shell/Screen_Controller.h"
#include "shell/User_Screen.h"
#include "ui/ResizeContent.h"

void Children_Screen::Start() {
    Lazy(screen_Controller, true);
    Lazy(goBack, true);
    Lazy(user_Screen, true);
    Lazy(allSchool_Cache, true);
    Lazy(parents_ChangeChild, true);
    if (txtVersionApp) txtVersionApp->SetText("Versão: " + services().device->AppVersion());
    Ref<Children_Screen> self(this);
    if (bnt_OpenScreenChildrenInfos)
        bnt_OpenScreenChildrenInfos->SetListener([self] {
            if (self) self->Open_Screen();
        });
}

int Children_Screen::SelectedIndex() const {
    const int i = services().prefs->GetInt("CurrentChildSelected", 0);
    // With three children a stored 2 is kept, while 3 or -1 gives 0. An empty list also gives 0,
    // so the caller has to test for that before indexing.
    return i >= 0 && static_cast<size_t>(i) < children.size() ? i : 0;
}

void Children_Screen::Populate_DropChildres() {
    CurrentChildSelected = SelectedIndex();
    Object* content = Content_Childs.get();
    if (!content) return;
    for (Object* card : content->children()) engine().Destroy(card);
    int index = 0;
    for (const auto& child : children) {
        Object* made = cardTemplate ? engine().Instantiate(cardTemplate, *content) : nullptr;
        Card_SelectChild* card = made ? made->GetComponent<Card_SelectChild>() : nullptr;
        // A missing template or card component would fail the same way for the next child, so the
        // loop ends instead of skipping one.
        if (!card) break;
        made->SetActive(false);
        if (card->namechildren) card->namechildren->SetText(child->fullname.Str());
        if (card->txt_LevelID) card->txt_LevelID->SetText(child->levelid.Str());
        card->LevelID = child->levelid.Str();
        card->SchoolID = child->schoolid.Str();
        card->imgURL = child->imageurl.Str();
        // The card's index is its child's position in the list, the same numbering that
        // SelectedIndex reads.
        card->index = index++;
        card->children_Screen = this;
        card->Invoke(&Card_SelectChild::EnableCard, kCardDelaySeconds);
    }
    if (ResizeContent* resize = content->GetComponent<ResizeContent>()) resize->ResizeDelta();
}

void Children_Screen::Populate_UserData_Screen() {
    CurrentChildSelected = SelectedIndex();
    const auto set = [](const QPointer<ui::TextInput>& field, const std::string& text) {
        if (field) field->SetTextWithoutNotify(text);
    };
    // With no children the fields keep their earlier text, and the index 0 is never used.
    if (children.empty()) return;
    const Getdata_db::User& child = *children[static_cast<size_t>(CurrentChildSelected)];
    set(if_Nickname, child.username.Str());
    set(if_Fullname, child.fullname.Str());
    if (txt_NameChildSelected) txt_NameChildSelected->SetText("Selecionado: " + child.fullname.Str());
    set(if_Class, child.levelid.Str());
    set(if_Email, child.email.Str());
    if (!NoPicture(child.imageurl.Str())) {
        cacheImage.ImageLoader_Cache(*this, child.imageurl.Str());
        return;
    }
    // A picture still loading for the child shown before could otherwise arrive late and replace
    // the default icon.
    cacheImage.CancelPending();
    const User_Screen* profile = Lazy(user_Screen, true);
    if (!profile || profile->defaultIcon.isNull()) return;
    if (IconProfile) IconProfile->SetPicture(profile->defaultIcon);
    if (cacheImage.user && cacheImage.user != IconProfile) cacheImage.user->SetPicture(profile->defaultIcon);
}

void Children_Screen::Open_Screen() {
    Populate_UserData_Screen();
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (Page* panel = Page_ChildrenInfos.get()) {
        // A panel that is a page of the kind's list replaces the chooser; any other is laid over it.
        const auto& pages = sc ? sc->CurrentPages() : std::vector<Page*>{};
        // Without a screen controller the page list is empty, so the search fails and sc is not
        // dereferenced.
        if (std::find(pages.begin(), pages.end(), panel) != pages.end()) sc->NavigateToPage(panel);
        else panel->Show();
    }
    if (GoBack* back = Lazy(goBack, true)) back->Push(&Actives_Pages::Page_SelectChild);
}

// Only refills the fields from the stored selection; it hides no page and records no step back.
void Children_Screen::Close_Screen() { Populate_UserData_Screen(); }
