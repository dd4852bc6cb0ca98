/*
 * Gives a class row its behaviour. Start runs once to tidy the first bound texts, look up the
 * page's other components and attach the button listeners. The handlers read the card's fields
 * when pressed, so a row rebound to another class acts for the class it shows then. Opening a roll
 * call or a video hands the class's data to the component concerned and changes page through
 * GoBack. SendToken locks the send controls and UnlockSend releases them.
 */
#include "liveclasses/Lives_Cards.h"

#include "liveclasses/GetStudents_Atendence.h"
#include "liveclasses/Get_Lives.h"
#include "platform/services/Log.h"
#include "platform/services/Prefs.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/RecycledList.h"
#include "shell/ClassVideoPlayer.h"
#include "shell/GoBack.h"
#include "shell/Screen_Controller.h"

namespace {
// Empty or all-blank input gives an empty string, and past that check the second search must
// succeed. For "  Algebra " first is 2 and last is 8, so 7 characters are kept.
std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// Template buttons are optional, so an absent one is skipped. The listener tests its Ref on each
// click and does nothing when no card comes back.
template <class Fn>
void Bind(QPointer<ui::Button>& button, Lives_Cards* card, Fn fn) {
    if (!button) return;
    Ref<Lives_Cards> self(card);
    button->AddListener([self, fn] {
        if (Lives_Cards* c = self.get()) fn(*c);
    });
}
}  // namespace

std::string Lives_Cards::TrimmedUrl() const { return Trim(url); }

// Built from the trimmed link, so the key is the same whether url still has the holder's two
// leading blanks or Start has removed them.
std::string Lives_Cards::ClassKey() const {
    return schoolid + "|" + levelid + "|" + subjectid + "|" + roomid + "|" + TrimmedUrl();
}

std::string Lives_Cards::BindingKey() const { return std::to_string(index) + "|" + ClassKey(); }

void Lives_Cards::Start() {
    // Only the live-classes page's rows act; elsewhere a card just shows what it is given.
    if (!Lazy(get_Lives, true)) return;
    // This lasts only until the next binding, when the holder writes the blanks again; the other
    // methods therefore go through TrimmedUrl instead of reading url.
    url = TrimmedUrl();
    if (Title) Title->SetText(Trim(Title->Text()));
    if (Description) Description->SetText(Trim(Description->Text()));
    Bind(bnt_LiveCard, this, [](Lives_Cards& c) { c.OpenURL(); });
    Bind(bnt_arrowDown, this, [](Lives_Cards& c) { c.ArrowDown(); });
    // Both arrows share one handler, because ArrowDown flips the icon whichever way it points.
    Bind(bnt_arrowUp, this, [](Lives_Cards& c) { c.ArrowDown(); });
    Bind(bnt_Attendence, this, [](Lives_Cards& c) { c.Open_Attendence(); });
    // The results are ignored here; the handlers ask Lazy again and test what they get.
    Lazy(_playerVideo, true);
    Lazy(screen_Controller, true);
    Lazy(goBack, true);
    Lazy(getStudents_Atendence, true);
    Prefs& prefs = *services().prefs;
    UserID = prefs.GetString("UserID");
    Custom_LevelID = prefs.GetString("Custom_LevelID_live", prefs.GetString("LevelID"));
    if (!isLive) {
        if (txtVideoDuration) txtVideoDuration->SetText(videoDuration);
        if (auto* own = gameObject()->widgetAs<ui::Button>()) {
            Ref<Lives_Cards> self(this);
            own->AddListener([self] {
                // The list rebinds rows: a row that shows a live class now opens nothing here.
                if (self && !self->isLive) self->WatchCourse_Video();
            });
        }
    }
    if (Object* icon = imgLoadIcon.get()) icon->SetActive(false);
    if (prefs.GetString("ProfileType") == "Student" && bnt_SendToken) {
        Ref<Lives_Cards> self(this);
        // The code is read when the button is pressed, not when it was bound.
        bnt_SendToken->AddListener([self] {
            if (self) self->SendToken(self->if_SendToken ? self->if_SendToken->Text() : std::string());
        });
    }
}

void Lives_Cards::OpenURL() {
    if (!canOpenURL || TrimmedUrl().empty()) return;
    if (UrlOpener* opener = services().urlOpener.get()) opener->Open(TrimmedUrl());
}

void Lives_Cards::ArrowDown() {
    if (!arrowIcon) return;
    // The exact float comparison works because this method sets only 0 and 180; any other starting
    // angle goes to 180 first.
    arrowIcon->SetRotation(arrowIcon->Rotation() == 180.f ? 0.f : 180.f);
}

void Lives_Cards::Open_Attendence() {
    // A parent's rows use the teacher's template; only teachers open a roll call.
    Prefs& prefs = *services().prefs;
    // A substring match, so any profile type that contains "Teacher" passes.
    if (prefs.GetString("ProfileType").find("Teacher") == std::string::npos) return;
    GetStudents_Atendence* roll = Lazy(getStudents_Atendence, true);
    if (!roll) return;
    const std::string user = prefs.GetString("UserID");
    roll->OpenRoom(schoolid, levelid, roomid, user);
    if (roll->txt_RoomID)
        roll->txt_RoomID->SetText("Sala: " + levelid + " - " + roomid + "\nEscola: " + prefs.GetString("Name_School"));
    roll->SimulateLoading_Today_Next_Historic();
    roll->Get_TeacherAttendence_Subjects(schoolid, levelid, roomid, user);
    // Only tested, not used: without a screen controller the page does not change, although the
    // roll call calls above have already run.
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!sc) return;
    if (GoBack* back = Lazy(goBack, true)) back->Open(&Actives_Pages::Page_SubjectsAttendences, &Actives_Pages::Page_Live_Classes);
}

void Lives_Cards::WatchCourse_Video() {
    // A card without a link (the loading card) plays nothing.
    if (TrimmedUrl().empty()) return;
    ClassVideoPlayer* page = Lazy(_playerVideo, true);
    Screen_Controller* sc = Lazy(screen_Controller, true);
    if (!page || !sc) return;
    if (GoBack* back = Lazy(goBack, true)) back->Open(&Actives_Pages::Page_Video, &Actives_Pages::Page_Live_Classes);
    ClassVideo video;
    video.isClasses = isClasses;
    video.isCourses = isCourses;
    video.ClassID = ClassID;
    video.SeasonID = SeasonID;
    video.SubjectID = SubjectID;
    video.videoWatchedFull = videoWatchedFull;
    // The label's text carries the row number, so the third row's "Algebra" is passed on as "3.
    // Algebra".
    if (Title) video.title = Title->Text();
    video.link = TrimmedUrl();
    page->PlayLiveClass(video);
}

// The level and school come from the class bound now, and the user is read afresh from the
// preferences, not from the copy Start made. Without a roll call nothing is sent and the controls
// stay usable.
void Lives_Cards::SendToken(std::string text) {
    GetStudents_Atendence* roll = Lazy(getStudents_Atendence, true);
    if (!roll) return;
    Getdata_db::Post_SendTokenGenerated post;
    post.levelid = levelid;
    post.schoolid = schoolid;
    post.userid = services().prefs->GetString("UserID");
    post.token = text;  // as typed, blanks included
    roll->Send_TokenStudent(post, this);
    if (Object* icon = imgLoadIcon.get()) icon->SetActive(true);
    if (bnt_SendToken) bnt_SendToken->setVisible(false);
    if (if_SendToken) if_SendToken->SetInteractable(false);
}

// Reverses the three locking steps of SendToken. The typed code is left in the input.
void Lives_Cards::UnlockSend() {
    if (Object* icon = imgLoadIcon.get()) icon->SetActive(false);
    if (if_SendToken) if_SendToken->SetInteractable(true);
    if (bnt_SendToken) bnt_SendToken->setVisible(true);
}

void Lives_Cards::Collapse() {
    auto* expander = gameObject()->GetComponent<ui::ExpandCollapseOnClick>();
    // The check keeps a collapsed card from receiving a click that is meant only to close an open
    // one.
    if (expander && expander->expanded) expander->OnClicked();
}

void Lives_Cards::ShowClasses() {
    if (Get_Lives* page = Lazy(get_Lives, true)) {
        // The filter call takes no argument, so the card's position has to be on the page before
        // it.
        page->index = index;
        page->Filter_Lives_LevelsSubjects();
    }
}
