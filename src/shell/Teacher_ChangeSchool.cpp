/*
 * Builds a list with one card per saved school and shows the selected school's name above it.
 * Awake reads that name and the saved list, and Start then makes the cards from what Awake left in
 * allSchoolID, so the order of the two matters. Each card gets a pointer back to this component.
 * Going back and logging out are handed to other components.
 */
#include "shell/Teacher_ChangeSchool.h"

#include "platform/services/Prefs.h"
#include "platform/services/SaveFileRecords.h"
#include "shell/Caches.h"
#include "shell/Card_SchoolID.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"
#include "shell/WarningBallow.h"
#include "ui/ResizeContent.h"

std::string Teacher_ChangeSchool::Title(std::string_view schoolName) {
    return "Ecolha uma das unidades:\nSelecionada: " + std::string(schoolName);
}

void Teacher_ChangeSchool::SetTitle(std::string_view schoolName) {
    if (labelTitle) labelTitle->SetText(Title(schoolName));
}

void Teacher_ChangeSchool::Awake() {
    Lazy(goBack, true);
    Lazy(screen_Controller, true);
    Lazy(warningBaloow, true);
    Lazy(allSchool_Cache, true);
    SetTitle(services().prefs->GetString("Name_School"));
    LoadList(*services().saveFile, "Schools_List", allSchoolID);
}

void Teacher_ChangeSchool::Start() { LoadOnStart(); }

void Teacher_ChangeSchool::LoadOnStart() {
    Object* content = Content_SchoolID.get();
    if (!content) return;
    // The old cards go first, so another call rebuilds the list instead of adding to it.
    for (Object* card : content->children()) engine().Destroy(card);
    for (const auto& school : allSchoolID) {
        Object* made = cardTemplate ? engine().Instantiate(cardTemplate, *content) : nullptr;
        Card_SchoolID* card = made ? made->GetComponent<Card_SchoolID>() : nullptr;
        // A missing template would fail for each school alike, so the loop ends here; the resize
        // below still runs.
        if (!card) break;
        // Switched on again only when its fields are filled, so code run by that activation finds
        // the school set.
        made->SetActive(false);
        card->SchoolID = school->schoolid.Str();
        card->SchoolName = school->name.Str();
        if (card->txt_schoolID) card->txt_schoolID->SetText(card->SchoolName);
        card->ScreenSelectSchool = gameObject();
        card->teacher_ChangeSchool = this;
        card->goBack = goBack;
        made->SetActive(true);
    }
    if (ResizeContent* resize = content->GetComponent<ResizeContent>()) resize->InvokeResize();
}

void Teacher_ChangeSchool::BackButton() {
    if (GoBack* back = Lazy(goBack, true)) back->Back_ToScene();
}

void Teacher_ChangeSchool::Teacher_Loggout() {
    // Only opens the question; what yes does is up to the panel.
    if (WarningBallow* question = Lazy(warningBaloow, true)) question->Activate();
}
