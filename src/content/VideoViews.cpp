/*
 * Builds the video page, the quiz page and the video card, and wires their widgets to the
 * components that run them. In the video page a black stage stacks the picture, the loading ring
 * and the controls, and hands taps that reach it to DoubleClick and FullScreenMode. User input
 * then flows from widget listeners into PlayerVideo or FullScreenMode, which hold pointers back to
 * the widgets they update. Creation order matters throughout: it sets the stacking, the order of
 * the frame updates and which components exist when a callback is made.
 */
#include "content/VideoViews.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <functional>

#include "content/Card_Task.h"
#include "content/DoubleClick.h"
#include "content/FullScreenMode.h"
#include "content/Get_Exercises.h"
#include "content/PlayerVideo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Style.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/GoBack.h"
#include "shell/Page.h"
#include "ui/Icons.h"
#include "ui/ViewKit.h"

namespace {

namespace palette = ui::palette;

using icons::Glyph;
using icons::Icon;

// ---- Widgets --------------------------------------------------------------------------------

// The video area: every child fills it (the picture, the loading icon, the controls), and a
// tap that no control takes reaches the area itself.
class VideoStage final : public ui::Panel {
public:
    // The tap handler may be empty; it is tested before each call.
    explicit VideoStage(std::function<void()> onTap) : ui::Panel(ui::Color::Black()), onTap_(std::move(onTap)) {
        setObjectName("VideoArea");
    }

protected:
    // The base class handles the event first, then the children are fitted again. ChildPolished is
    // watched as well as ChildAdded because Qt can send the latter while the child is still being
    // constructed.
    bool event(QEvent* e) override {
        const bool handled = ui::Panel::event(e);
        if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildPolished || e->type() == QEvent::LayoutRequest ||
            e->type() == QEvent::ContentsRectChange)
            Fill();
        return handled;
    }
    void resizeEvent(QResizeEvent* e) override {
        ui::Panel::resizeEvent(e);
        Fill();
    }
    // Accepting the press makes Qt send the matching release here; an ignored press would pass to
    // the parent, and no tap would be seen.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    // A tap counts when the finger lifts inside the stage, so sliding off before letting go
    // cancels it.
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (rect().contains(e->position().toPoint()) && onTap_) onTap_();
    }
    QSize sizeHint() const override { return {390, 229}; }

private:
    // The children fill the stage inside its margins (the layout's corner offsets).
    void Fill() {
        // Children that are not widgets are skipped. A widget already in place is left alone,
        // which keeps a refit from causing another round of layout events.
        const QRect inside = contentsRect();
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o); w && w->geometry() != inside) w->setGeometry(inside);
    }
    std::function<void()> onTap_;
};

// The button is a fixed square of the given side, and the picture keeps its proportions inside it.
ui::Button* AddIconButton(Object* parent, const char* name, const QImage& picture, int side) {
    auto* button = parent->CreateChild(name)->SetWidget(new ui::Button);
    button->SetPicture(picture);
    button->SetPreserveAspect(true);
    button->SetColor(ui::Color::White());
    button->setFixedSize(side, side);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The player's buttons are a little less round than the app's.
ui::Button* AddTextButton(Object* parent, const char* name, std::string_view text, const ui::Color& fill,
                          const ui::Color& textColor, int height) {
    auto* button = viewkit::AddTextButton(parent, name, text, fill, textColor, height);
    button->SetCornerRadius(12);
    return button;
}

template <class Group>
Group* AddGroup(Object* parent, const char* name, ui::Padding padding = {}, int spacing = 0) {
    auto* group = parent->CreateChild(name)->SetWidget(new Group);
    group->SetPadding(padding);
    group->SetSpacing(spacing);
    return group;
}

// GoBack is searched for at each click rather than here, so it may be built after this page, and a
// click without one does nothing. The listener keeps a plain pointer to the engine, which must
// outlive the button.
void BackButton(Object* parent, Engine& engine) {
    auto* back = AddTextButton(parent, "bnt_Back", "‹ Voltar", ui::Color::Clear(), palette::Accent, 34);
    back->SetFontSize(ui::text_size::Body);
    back->setFixedWidth(96);
    Engine* e = &engine;
    back->SetListener([e] {
        if (GoBack* goBack = e->Find<GoBack>(true)) goBack->Back_ToScene();
    });
}

}  // namespace

// ---- The video page -------------------------------------------------------------------------

PlayerVideo* BuildVideoPage(Engine& engine, Page& page) {
    Object* content = viewkit::PageContent(page);
    // Null when the page's content is not laid out by a layout group; the spacing here and the
    // stretch of the notes further down are then skipped.
    auto* column = content->widgetAs<ui::LayoutGroup>();
    if (column) column->SetSpacing(0);

    Object* top = content->CreateChild("PanelTopVideo");
    auto* topRow = top->SetWidget(new ui::HorizontalLayout);
    topRow->SetPadding({12, 16, 4, 10});
    topRow->SetSpacing(8);
    BackButton(top, engine);
    auto* title = viewkit::AddText(top, "txtTitleCourseMovie", "", ui::text_size::Title, palette::Text, true);
    title->SetWordWrap(true);
    // The back button keeps its 96 width and the title takes the rest, wrapping when it is long.
    topRow->BoxLayout()->setStretchFactor(title, 1);

    // Two holders for the video area stand in the page, and a third, ScreenFull, is made outside
    // it further down. The area is created in the 16:9 one; the live holder starts hidden.
    // FullScreenMode receives all three.
    Object* aspect = content->CreateChild("With_Aspectio_Area");
    aspect->SetWidget(new ui::VerticalLayout)->SetColor(ui::Color::Black());
    Object* holder16x9 = aspect->CreateChild("Screen16x9");
    holder16x9->SetWidget(new ui::VerticalLayout);
    Object* holderLive = aspect->CreateChild("ScreenLive");
    holderLive->SetWidget(new ui::VerticalLayout);
    holderLive->SetActive(false);

    // The area itself: FullScreenMode comes first so that each frame it reads the orientation
    // before the page asks the screen to turn by itself again.
    Object* area = holder16x9->CreateChild("VideoArea");
    auto* layout = area->AddComponent<FullScreenMode>();
    auto* taps = area->AddComponent<DoubleClick>();
    Ref<FullScreenMode> layoutRef(layout);
    Ref<DoubleClick> tapsRef(taps);
    // The stage needs both components in its handler, so they are added to the area before its
    // widget. Each tap goes to DoubleClick first and then to ViewButtons, so a double tap reaches
    // ViewButtons twice.
    auto* stage = area->SetWidget(new VideoStage([layoutRef, tapsRef] {
        if (tapsRef) tapsRef->Click();
        if (layoutRef) layoutRef->ViewButtons();
    }));
    // The stage did not exist when DoubleClick was added, so its tap area is set afterwards.
    taps->tapArea = stage;

    // PlayerVideo sits on the page's object, while the layout and tap components sit on the video
    // area.
    auto* player = page.gameObject()->AddComponent<PlayerVideo>();
    // Without a video service the player is given null. mediaPlayer can then be null too, and the
    // Screen object stays without a widget while the rest of the page is still built.
    player->SetPlayer(engine.services().video ? engine.services().video->CreateStreamingPlayer() : nullptr);
    Object* screen = area->CreateChild("Screen");
    if (player->mediaPlayer) {
        QWidget* view = player->mediaPlayer->View();
        screen->SetWidget(view);
        // Taps on the picture pass through to the stage, which shows the controls.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Later children lie over earlier ones: the picture, then the ring, then the controls. The
    // ring also lets taps through, so it does not block the stage while a video loads.
    Object* loadObject = area->CreateChild("LoadIcon");
    auto* loadIcon = loadObject->SetWidget(new ui::Image);
    // A small ring in the middle of the video area.
    loadIcon->SetPicture(icons::Spinner(96, palette::Accent.ToQColor(), 0.36, 0.1));
    loadIcon->SetPreserveAspect(true);
    loadIcon->setAttribute(Qt::WA_TransparentForMouseEvents);

    Object* buttons = area->CreateChild("Buttons_Video");
    auto* controls = buttons->SetWidget(new ui::VerticalLayout);
    // The controls' group fills the whole stage like its siblings; the bottom alignment keeps the
    // two rows at the lower edge of the picture.
    controls->SetPadding({10, 10, 0, 8});
    controls->SetSpacing(2);
    controls->SetChildAlignment(Qt::AlignBottom);
    Object* seekRow = buttons->CreateChild("SeekRow");
    auto* seek = seekRow->SetWidget(new ui::Slider);
    seek->setObjectName("sliderSeek");
    Object* row = buttons->CreateChild("ControlsRow");
    auto* rowLayout = row->SetWidget(new ui::HorizontalLayout);
    rowLayout->SetSpacing(8);
    // The button itself has no picture and a clear colour. What the user sees is the child image
    // below, which PlayerVideo gets as PlayPause_Image and can switch between the play and pause
    // icons.
    auto* playPause = AddIconButton(row, "bnt_PlayPause", QImage(), 34);
    playPause->SetColor(ui::Color::Clear());
    auto* inner = new QVBoxLayout(playPause);
    // Margins of 4 on each side leave 26 of the button's 34 pixels for the image.
    inner->setContentsMargins(4, 4, 4, 4);
    Object* playImageObject = row->FindPath("bnt_PlayPause")->CreateChild("PlayPause_Image");
    auto* playImage = playImageObject->SetWidget(new ui::Image);
    playImage->SetPreserveAspect(true);
    // The image covers the button, so without this it could take the presses meant for it.
    playImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* current = viewkit::AddText(row, "txtCurrentTimeVideo", "00:00:00", ui::text_size::Small, palette::Text);
    row->FindPath("txtCurrentTimeVideo")->SetActive(false);   // the total text shows the position too
    auto* total = viewkit::AddText(row, "txtMaxTimeVideo", "00:00:00 / 00:00:00", ui::text_size::Small, palette::Text);
    // The time text takes the spare width and so pushes the speed, volume and full-screen controls
    // to the right.
    rowLayout->BoxLayout()->setStretchFactor(total, 1);
    auto* speed = row->CreateChild("SpeedTime_Dropdown")->SetWidget(new ui::Dropdown);
    speed->AddOptions({"0.5x", "1.5x", "2x", "3x", "1x"});
    // The default is the last option, "1x": index 4 of the five. An option appended after it would
    // become the default instead.
    speed->SetValueWithoutNotify(speed->OptionCount() - 1);
    speed->setFixedWidth(70);
    auto* volume = row->CreateChild("_audioVolumeSlider")->SetWidget(new ui::Slider);
    volume->setFixedWidth(64);
    // The same value as PlayerVideo's initial _setAudioVolumeSliderValue, so slider and field
    // agree before the user touches either.
    volume->SetValueWithoutNotify(0.5f);
    auto* full = AddIconButton(row, "bntFullScreen", Icon(Glyph::FullScreenOff), 30);
    auto* sizes = row->FindPath("bntFullScreen")->AddComponent<Video_ElementsSizes>();
    sizes->width = 24;
    sizes->height = 24;
    // Hidden at the start; the stage's tap handler leads to ViewButtons.
    buttons->SetActive(false);

    // BuildVideoNotes later finds this object and "Scroll_Notes" by name, and inserts its button
    // and panel at indexes 1 and 2. The title must therefore stay the first child, and the names
    // must not change on one side only.
    Object* notes = content->CreateChild("Notes_Objetcts");
    auto* notesColumn = notes->SetWidget(new ui::VerticalLayout);
    notesColumn->SetPadding({16, 16, 14, 0});
    notesColumn->SetSpacing(8);
    viewkit::AddText(notes, "txtNotes", "Anotações", ui::text_size::Title, palette::Text, true);
    auto* scroll = notes->CreateChild("Scroll_Notes")->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
    scroll->SetBackground(ui::Color::Clear());
    notesColumn->BoxLayout()->setStretchFactor(scroll, 1);
    // The notes take the height the title bar and the video leave free.
    if (column) column->BoxLayout()->setStretchFactor(notesColumn, 1);

    // Over everything in full screen, the tab bar included.
    Object* fullHolder = engine.CreateObject("ScreenFull");
    auto* fullColumn = fullHolder->SetWidget(new ui::VerticalLayout);
    fullColumn->SetColor(ui::Color::Clear());
    fullColumn->SetChildForceExpand(true, true);   // the video area fills the screen
    fullHolder->SetLayerEnabled(false);

    // FullScreenMode was added before most of these widgets existed, so its references are filled
    // here, once the whole tree is built. The Rect fields wrap the same holders' widgets, for code
    // that sizes them.
    layout->rectTransform.widget = stage;
    layout->screenCurse = &page;
    layout->Screen16x9 = holder16x9;
    layout->ScreenLive = holderLive;
    layout->ScreenFull = fullHolder;
    layout->Notes_Objetcts = notes;
    layout->bntFullScreen = full;
    layout->Buttons_Video = buttons;
    // The header is a child of the page object itself, not of its content.
    layout->panelTop = page.gameObject()->Child("Header");
    layout->FullScreenOn = Icon(Glyph::FullScreenOn);
    layout->FullScreenOff = Icon(Glyph::FullScreenOff);
    layout->With_Aspectio_Area.widget = aspect->widget();
    layout->PanelTopVideo.widget = topRow;
    layout->Scroll_Notes.widget = scroll;
    layout->Screen16x9Rect.widget = holder16x9->widget();
    layout->ScreenLiveRect.widget = holderLive->widget();
    // The listener holds a Ref and tests it, so a click after the component is gone does nothing.
    full->SetListener([layoutRef] {
        if (layoutRef) layoutRef->FullScreen(true);
    });

    // From here the player can reach its widgets. A field missed in this block stays null, so a
    // new control needs its line here as well as its listener below.
    player->txtTitleCourseMovie = title;
    player->fullScreenMode = layout;
    player->ScreenMovie = &page;
    player->ImgPlay = Icon(Glyph::Play);
    player->ImgPause = Icon(Glyph::Pause);
    player->PlayPause_Image = playImage;
    // Nothing is playing yet, so the button starts with the play icon.
    playImage->SetPicture(player->ImgPlay);
    player->sliderSeek = seek;
    player->_audioVolumeSlider = volume;
    player->SpeedTime_Dropdown = speed;
    player->txtCurrentTimeVideo = current;
    player->txtMaxTimeVideo = total;
    player->LoadIcon = loadObject;
    // Set last because DoubleClick was added before the player was.
    taps->playerVideo = player;

    // The listeners are attached after the starting values are set. They drop the value they are
    // passed, since PlayerVideo has its own pointers to the sliders and the dropdown. Pointer down
    // and up are reported apart from value changes, so the player knows when a scrub begins and
    // ends.
    Ref<PlayerVideo> pv(player);
    seek->AddListener([pv](float) {
        if (pv) pv->OnVideoSeekSlider();
    });
    seek->onPointerDown.AddListener([pv] {
        if (pv) pv->OnVideoSliderDown();
    });
    seek->onPointerUp.AddListener([pv] {
        if (pv) pv->OnVideoSliderUp();
    });
    volume->AddListener([pv](float) {
        if (pv) pv->OnAudioVolumeSlider();
    });
    speed->AddListener([pv](int) {
        if (pv) pv->SpeedIncrease_DropDown();
    });
    // The argument is how long the buttons stay up after the click, taken from FullScreenMode so
    // that both use the same time.
    playPause->SetListener([pv] {
        if (pv) pv->TogglePlayPauseVideo(FullScreenMode::kButtonsShownSeconds);
    });
    return player;
}

// ---- The quiz page --------------------------------------------------------------------------

Get_Exercises* BuildExercisesPage(Engine& engine, Page& page) {
    Object* content = viewkit::PageContent(page);
    Object* body = content->CreateChild("Exercises");
    auto* column = body->SetWidget(new ui::VerticalLayout);
    column->SetPadding({20, 20, 8, 20});
    column->SetSpacing(14);
    column->SetChildAlignment(Qt::AlignTop);
    // The quiz body takes all the height of the page, when the content is a layout group that can
    // give it.
    if (auto* group = content->widgetAs<ui::LayoutGroup>()) group->BoxLayout()->setStretchFactor(column, 1);

    BackButton(body, engine);
    auto* title = viewkit::AddText(body, "title_Season", "", ui::text_size::Title, palette::Text, true);
    title->SetWordWrap(true);
    // Left empty here; the marks come from the Counter_Exercises template set below.
    Object* marks = body->CreateChild("Content_CounterExercises");
    auto* marksRow = marks->SetWidget(new ui::HorizontalLayout);
    marksRow->SetSpacing(6);
    ui::SetPreferredHeight(marksRow, 14);
    auto* question = viewkit::AddText(body, "txt_Question", "", ui::text_size::Body, palette::Text);
    question->SetWordWrap(true);
    auto* answer = body->CreateChild("if_Answer")->SetWidget(new ui::TextInput);
    answer->SetPlaceholder("Digite sua resposta");
    ui::SetPreferredHeight(answer, 46);
    auto* send = AddTextButton(body, "bnt_SendAnswer", "Enviar resposta", palette::Accent, palette::TextOnAccent, 48);
    // One label serves for the answer's verdict; it starts empty, so nothing shows before an
    // answer is sent.
    auto* verdict = viewkit::AddText(body, "label_wrongAnswer", "", ui::text_size::Body, palette::Text, true);
    verdict->SetRich(true);
    verdict->SetWordWrap(true);

    auto* quiz = page.gameObject()->AddComponent<Get_Exercises>();
    quiz->title_Season = title;
    quiz->txt_Question = question;
    quiz->if_Answer = answer;
    quiz->label_wrongAnswer = verdict;
    quiz->bnt_SendAnswer = send;
    quiz->Content_CounterExercises = marks;
    quiz->Page_Exercises = &page;
    // Captures nothing, so it stays valid after this function returns. Each call adds one bar of
    // 28 by 8, in the neutral divider colour, which fits in the 14-high row.
    quiz->Counter_Exercises = [](Object& parent) {
        Object* o = parent.CreateChild("Counter_Exercises");
        auto* mark = o->SetWidget(new ui::Image);
        mark->SetColor(palette::Divider);
        mark->SetCornerRadius(4);
        mark->setFixedSize(28, 8);
        return o;
    };
    return quiz;
}

// ---- The video card -------------------------------------------------------------------------

Card_Task* BuildCardTask(Object& parent) {
    Object* o = parent.CreateChild("Card_Task");
    auto* card = o->SetWidget(new ui::HorizontalLayout);
    card->SetColor(palette::CardBackground);
    card->SetCornerRadius(14);
    card->SetPadding(ui::Padding::All(10));
    card->SetSpacing(10);
    // Nothing is stretched by force: the thumbnail keeps its 112 by 64, and only the text column,
    // through its stretch factor, grows with the card.
    card->SetChildForceExpand(false, false);
    card->SetChildAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* thumb = o->CreateChild("Thumb")->SetWidget(new ui::Image);
    thumb->SetColor(ui::Color::White());
    thumb->SetCornerRadius(10);
    thumb->setFixedSize(112, 64);

    Object* textsObject = o->CreateChild("Texts");
    auto* texts = textsObject->SetWidget(new ui::VerticalLayout);
    texts->SetSpacing(4);
    card->BoxLayout()->setStretchFactor(texts, 1);
    auto* title = viewkit::AddText(textsObject, "txtTitle", "", ui::text_size::Body, palette::Text, true);
    title->SetWordWrap(true);
    auto* description = viewkit::AddText(textsObject, "txtDescription", "", ui::text_size::Small, palette::TextMuted);
    description->SetWordWrap(true);
    // The duration, the check and the note button share one line under the description.
    Object* infoRow = textsObject->CreateChild("Info");
    auto* info = infoRow->SetWidget(new ui::HorizontalLayout);
    info->SetSpacing(6);
    auto* duration = viewkit::AddText(infoRow, "timeWatched", "", ui::text_size::Small, palette::TextMuted);
    auto* done = infoRow->CreateChild("checkTaskDone")->SetWidget(new ui::Image);
    done->SetPicture(Icon(Glyph::Check, 32));
    done->SetColor(palette::Accent);
    done->setFixedSize(16, 16);
    auto* noteButton = AddIconButton(infoRow, "bnt_TaskNote", Icon(Glyph::Note, 32), 18);
    noteButton->SetColor(palette::Accent);
    // Used as a progress bar: without a handle and not interactive, it shows how much was watched
    // but cannot be dragged.
    auto* slider = textsObject->CreateChild("timeClassSlider")->SetWidget(new ui::Slider);
    slider->SetShowHandle(false);
    slider->SetInteractable(false);
    slider->SetFillColor(palette::Accent);
    ui::SetPreferredHeight(slider, 8);
    auto* watch = AddTextButton(textsObject, "bnt_Class", "▶ Assistir", palette::Accent, palette::TextOnAccent, 32);
    watch->SetFontSize(ui::text_size::Small);

    // The task's text and button live in one object, handed to the card as PanelTask, so a single
    // switch hides both for a video without exercises.
    Object* panel = textsObject->CreateChild("PanelTask");
    auto* panelColumn = panel->SetWidget(new ui::VerticalLayout);
    panelColumn->SetSpacing(6);
    auto* taskText = viewkit::AddText(panel, "descriptionTask", "", ui::text_size::Small, palette::Text);
    taskText->SetWordWrap(true);
    auto* taskButton = AddTextButton(panel, "bnt_Task", "Fazer exercícios", palette::FieldBackground, palette::Text, 32);
    taskButton->SetFontSize(ui::text_size::Small);

    // The component is added last and given its widgets directly; the texts and the picture stay
    // blank until whoever fills the list sets them.
    auto* c = o->AddComponent<Card_Task>();
    c->txtTitle = title;
    c->txtDescription = description;
    c->timeWatched = duration;
    c->cacheImage.user = thumb;
    c->descriptionTask = taskText;
    c->checkTaskDone = done;
    c->timeClassSlider = slider;
    c->bnt_Task = taskButton;
    c->bnt_TaskNote = noteButton;
    c->bnt_Class = watch;
    c->PanelTask = panel;
    return c;
}

Template CardTaskTemplate() {
    return [](Object& parent) -> Object* {
        // BuildCardTask returns the component, while a Template must return the object that
        // carries it.
        Card_Task* card = BuildCardTask(parent);
        return card ? card->gameObject() : nullptr;
    };
}
