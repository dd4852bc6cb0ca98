// The developer scene: every test and demo component on one long scrolled page, each section
// with the controls and keys that stand for its scene data. Only the app's "--devtools" option
// opens it; no flow of the app reaches it.
#include <QBoxLayout>
#include <functional>
#include <string>

#include "app/SceneKit.h"
#include "app/Scenes.h"
#include "content/MoveCamera_360.h"
#include "content/PanoramaView.h"
#include "content/PlayerInput.h"
#include "content/PlayerView.h"
#include "content/Video.h"
#include "devtools/DebugDisplays.h"
#include "devtools/ListExperiments.h"
#include "devtools/MyVertical.h"
#include "devtools/OldSwitchers.h"
#include "devtools/PictureExperiments.h"
#include "devtools/ReadJson.h"
#include "devtools/Texture2D.h"
#include "doubts/Chat_ProfessorArea.h"
#include "platform/runtime/AnimationTriggers.h"
#include "platform/runtime/Transform3D.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Style.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/VerticalLayout.h"
#include "shell/Page.h"
#include "ui/CallBackScroll.h"
#include "ui/ClassicSRIA_ApplyScrollRect.h"
#include "ui/ResizeContent.h"
#include "ui/ScreenOrientationScriptLandscape.h"
#include "ui/ScrollActions.h"
#include "ui/SimpleRotate.h"
#include "ui/StatusBar_Custom.h"
#include "ui/TimerSince.h"
#include "ui/UI_OutSideArea.h"

namespace {

// Base for the two widths worked out by hand: the carousel slots and the label a chat bubble's
// text is measured in both take kWidth - 40, that is 320 px. Changing it moves both.
constexpr int kWidth = 360;

// Like the other Add helpers, makes a named child object, puts the widget on it and returns the
// widget, not the object, so a caller can go on styling it or hand it to a component. Wrapping is
// switched on for every label made here, so a long text grows downwards instead of widening its
// section.
ui::Label* AddLabel(Object& parent, const std::string& name, const std::string& text, int size = ui::text_size::Body) {
    auto* label = parent.CreateChild(name)->SetWidget(new ui::Label(text));
    label->SetFontSize(size);
    label->SetWordWrap(true);
    return label;
}

// The handler is moved into the button and runs long after the Build function has returned.
// Whatever it captures must therefore still be valid at click time, which is why most callers
// capture a Ref and test it before use.
ui::Button* AddButton(Object& parent, const std::string& name, const std::string& text, std::function<void()> onClick) {
    auto* button = parent.CreateChild(name)->SetWidget(new ui::Button(text));
    button->SetColor(ui::palette::Accent);
    button->SetTextColor(ui::palette::TextOnAccent);
    button->SetFontSize(ui::text_size::Small);
    ui::SetPreferredHeight(button, 34);
    button->AddListener(std::move(onClick));
    return button;
}

// Returns the object rather than its layout, because AddButton and CreateChild need the object as
// the parent of what goes into the row.
Object* Row(Object& parent, const std::string& name) {
    Object* row = parent.CreateChild(name);
    row->SetWidget(new ui::HorizontalLayout)->SetSpacing(6);
    return row;
}

// The title is created first, so whatever a Build function adds later stands below it. The
// returned object also serves as the host for components that belong to the whole section, such as
// Video, Chat_ProfessorArea and OLD_Screen_Page.
Object* Section(Object& page, const std::string& name, const std::string& title) {
    Object* section = page.CreateChild(name);
    auto* layout = section->SetWidget(new ui::VerticalLayout);
    layout->SetColor(ui::palette::CardBackground);
    layout->SetCornerRadius(10);
    layout->SetPadding(ui::Padding::All(10));
    layout->SetSpacing(8);
    AddLabel(*section, "Title", title, ui::text_size::Title)->SetBold(true);
    return section;
}

// A panel of a fixed height whose children stand in a column.
Object* FixedPanel(Object& parent, const std::string& name, int height, ui::Color color = ui::palette::FieldBackground) {
    Object* o = parent.CreateChild(name);
    auto* panel = o->SetWidget(new ui::VerticalLayout);
    panel->SetColor(color);
    panel->SetPadding(ui::Padding::All(6));
    ui::SetPreferredHeight(panel, height);
    return o;
}

// Unlike the helpers above, this dresses an object the caller has already made, so components that
// work on the scroll can be added to that same object. The fixed preferred height keeps a long
// list scrolling inside its own box instead of stretching the page.
ui::ScrollView* FixedScroll(Object& o, ui::ScrollView::Scroll scroll, int height) {
    auto* view = o.SetWidget(new ui::ScrollView(scroll));
    view->SetBackground(ui::palette::FieldBackground);
    ui::SetPreferredHeight(view, height);
    return view;
}

// ---- scene widgets -----------------------------------------------------------------------------

void BuildSceneWidgets(Engine& e, Object& page) {
    Object* s = Section(page, "SceneWidgets", "Widgets de cena");
    Object* bar = s->CreateChild("StatusBar");
    auto* status = bar->AddComponent<StatusBar_Custom>();
    // Made before the landscape object because its row takes three buttons: the two for the status
    // bar and, further down, the one that activates that object.
    Object* buttons = Row(*s, "StatusButtons");
    AddButton(*buttons, "ShowStatusBar", "Mostrar barra", [status] { status->Show(); });
    AddButton(*buttons, "HideStatusBar", "Esconder barra", [status] { status->Hide(); });
    Object* landscape = s->CreateChild("Landscape");
    landscape->AddComponent<ScreenOrientationScriptLandscape>();
    // Switched off once its component is in place, so the landscape object waits for the button.
    // The button only switches it on; no control in this section switches it off again.
    landscape->SetActive(false);
    // The click handler outlives this function, so it holds a Ref and checks it instead of relying
    // on a plain pointer to the object.
    Ref<Object> landscapeRef(landscape);
    AddButton(*buttons, "Landscape", "Paisagem", [landscapeRef] {
        if (landscapeRef) landscapeRef->SetActive(true);
    });

    Object* spinner = s->CreateChild("Spinner");
    auto* image = spinner->SetWidget(new ui::Image);
    image->SetPicture(icons::Spinner(40, ui::palette::Accent.ToQColor()));
    image->SetPreserveAspect(true);
    ui::SetPreferredHeight(image, 40);
    // x and y stay 0, so the turn is about z alone and the flat picture spins in its own plane;
    // the negative sign sets the direction.
    spinner->AddComponent<SimpleRotate>()->rot = {0, 0, -0.4f};

    Object* later = s->CreateChild("TimerSince");
    later->SetWidget(new ui::VerticalLayout);
    for (int i = 1; i <= 3; ++i)
        AddLabel(*later, "Later" + std::to_string(i), "Mostrado 1 s depois (" + std::to_string(i) + ")");
    // Hides the labels before TimerSince is added, so they start out of sight. The component is
    // given no reference to them, and the loop takes whatever children exist by now: a child added
    // after it would start visible.
    for (Object* c : later->children()) c->SetActive(false);
    later->AddComponent<TimerSince>();

    // The header is a sibling of the list, not one of its rows, so it does not scroll away with
    // them; ScrollActions reaches it through ObjsFade instead.
    Object* header = s->CreateChild("FadeHeader");
    header->SetWidget(new ui::Label("Cabeçalho que some no topo da lista"));
    Object* list = s->CreateChild("FadeList");
    auto* view = FixedScroll(*list, ui::ScrollView::Scroll::Vertical, 140);
    // Twelve rows in a box 140 px high would leave less than 12 px each, so the list overflows and
    // there is something to scroll for the two components below.
    for (int i = 1; i <= 12; ++i) AddLabel(*list, "Item" + std::to_string(i), "Linha " + std::to_string(i));
    auto* actions = list->AddComponent<ScrollActions>();
    actions->ObjsFade = {Ref<Object>(header)};
    list->AddComponent<CallBackScroll>()->scrollRect = view;

    Object* carousel = s->CreateChild("Carousel");
    auto* bar2 = FixedScroll(*carousel, ui::ScrollView::Scroll::Horizontal, 90);
    for (int i = 0; i < 6; ++i) {
        Object* slot = FixedPanel(*carousel, "Slot" + std::to_string(i), 80, ui::palette::Divider);
        // Each slot is 320 px wide, so the six come to 1920 px before spacing, far beyond one page
        // width, and the carousel has to scroll. Their height of 80 stays below the 90 of the
        // scroll view.
        ui::SetPreferredWidth(slot->widget(), kWidth - 40);
        AddLabel(*slot, "Badge", "Cartão " + std::to_string(i + 1));
    }
    // Despite its name, Scrollbar receives the carousel object itself, while myScrollRect on the
    // next component receives that object's ScrollView widget.
    carousel->AddComponent<UI_OutSideArea>()->Scrollbar = carousel;
    carousel->AddComponent<ClassicSRIA_ApplyScrollRect>()->myScrollRect = bar2;
    (void)e;
}

// ---- simple video and 360-degree viewers -------------------------------------------------------

void BuildViewers(Engine&, Object& page) {
    Object* s = Section(page, "Viewers", "Vídeo simples e 360°");
    Object* screen = s->CreateChild("VideoScreen");
    ui::SetPreferredHeight(screen->SetWidget(new ui::Panel(ui::Color::Black())), 200);
    // Constructing the layout with the widget installs it there and gives the widget ownership, so
    // it needs no delete. With the margins at zero, a widget put into it fills the black panel
    // edge to edge.
    new QVBoxLayout(screen->widget());
    screen->widget()->layout()->setContentsMargins(0, 0, 0, 0);
    Object* overlay = s->CreateChild("VideoControls");
    overlay->SetWidget(new ui::VerticalLayout)->SetSpacing(4);
    // The component sits on the section and is merely handed the screen, the overlay and its
    // controls, so it does not depend on the overlay object being active.
    auto* video = s->AddComponent<Video>();
    video->renderTexture = screen->widget();
    video->UI_Viwer = overlay;
    // The click handler is empty on purpose of wiring: the button reaches the player through
    // bntPlayPause, and a click does nothing by way of this lambda.
    video->bntPlayPause = AddButton(*overlay, "PlayPause", "Play / Pausa", [] {});
    auto* slider = overlay->CreateChild("Frames")->SetWidget(new ui::Slider);
    video->frameViwer = slider;
    Ref<Video> v(video);
    // The value can also change without the user, for instance when code moves the slider to
    // follow playback. ChangedByUser() keeps such changes from being passed on as if someone were
    // seeking.
    slider->AddListener([v, slider](float) {
        if (v && slider->ChangedByUser()) v->changeSliderValue(true);
    });
    // Seeking has two steps: each user change during the drag is reported through
    // changeSliderValue(true), and the release of the pointer calls ApplyTimeAvanced once.
    slider->onPointerUp.AddListener([v] {
        if (v) v->ApplyTimeAvanced();
    });
    // This button belongs to the section, not to the overlay it controls, so it stays within reach
    // whatever state the overlay is in.
    AddButton(*s, "Overlay", "Controles", [v] {
        if (v) v->PreviewUI_Viwer();
    });

    Object* look = s->CreateChild("Panorama");
    auto* view = look->SetWidget(new PanoramaView);
    ui::SetPreferredHeight(view, 160);
    look->AddComponent<Transform3D>();
    look->AddComponent<PlayerView>();
    look->AddComponent<PanoramaCamera>()->view = view;
    Object* eye = look->CreateChild("Eye");
    eye->AddComponent<CameraMarker>();
    look->AddComponent<PlayerInput>();

    // The second viewer has its own PanoramaView and Transform3D, so the two turn independently.
    // MoveCamera_360 stands here in place of the PlayerView, PlayerInput and Eye child of the
    // first.
    Object* mouse = s->CreateChild("PanoramaMouse");
    auto* view2 = mouse->SetWidget(new PanoramaView);
    ui::SetPreferredHeight(view2, 120);
    mouse->AddComponent<Transform3D>();
    mouse->AddComponent<MoveCamera_360>();
    mouse->AddComponent<PanoramaCamera>()->view = view2;
}

// ---- simple chat -------------------------------------------------------------------------------

Template ChatBubble(const char* name, bool right) {
    // Returns a builder that is run later, once for each bubble wanted. It keeps `name` as a bare
    // pointer, so the text must outlive the template; the string literals passed in do.
    return [name, right](Object& parent) {
        Object* row = parent.CreateChild(name);
        auto* panel = row->SetWidget(new ui::Panel(right ? ui::palette::Accent : ui::palette::Divider));
        panel->SetCornerRadius(8);
        new QVBoxLayout(panel);
        Object* balloon = row->CreateChild("Balloon");
        auto* text = balloon->SetWidget(new ui::Label);
        text->SetWordWrap(true);
        text->SetColor(right ? ui::palette::TextOnAccent : ui::palette::Text);
        text->resize(kWidth - 40, 20);   // the width the bubble's text is measured at
        balloon->CreateChild("left")->SetWidget(new ui::Panel);
        balloon->CreateChild("right")->SetWidget(new ui::Panel);
        // Both decorations are children of the balloon but left out of layout, so they claim no
        // room beside the text. Each bubble gets both of them, whichever side it stands on.
        for (Object* deco : balloon->children()) ui::SetIgnoreLayout(deco->widget(), true);
        return row;
    };
}

// The scroll view and the column of bubbles are separate objects: ResizeContent sits on
// Content_Chat, inside the scroll, so it works on the growing content and not on the fixed
// viewport. The chat component gets that content and one template for each side.
void BuildSimpleChat(Engine&, Object& page) {
    Object* s = Section(page, "SimpleChat", "Chat simples");
    Object* scroll = s->CreateChild("ChatScroll");
    FixedScroll(*scroll, ui::ScrollView::Scroll::Vertical, 160);
    Object* content = scroll->CreateChild("Content_Chat");
    content->SetWidget(new ui::VerticalLayout)->SetSpacing(4);
    auto* resize = content->AddComponent<ResizeContent>();
    resize->isVertical = true;
    resize->sizeMultiplier = 4;
    auto* chat = s->AddComponent<Chat_ProfessorArea>();
    chat->Content_Chat = content;
    chat->Chat_MessageCard_Left = ChatBubble("Left", false);
    chat->Chat_MessageCard_Right = ChatBubble("Right", true);
    Object* row = Row(*s, "ChatInput");
    auto* input = row->CreateChild("Message")->SetWidget(new ui::TextInput);
    input->SetPlaceholder("Mensagem");
    Ref<Chat_ProfessorArea> c(chat);
    // Passes the input widget itself, not its text, so SendMessage can read the field at the
    // moment of the click.
    AddButton(*row, "Send", "Enviar", [c, input] {
        if (c) c->SendMessage(input);
    });
}

// ---- test recycled list ------------------------------------------------------------------------

Object* TestCardRow(Object& parent) {
    // Builds one empty card for the recycled list. The labels start without text because CardTest
    // holds pointers to them, through which a card can be filled for one item and later for
    // another. The row is itself a button, so the whole card takes the click that expands or
    // collapses it.
    Object* row = parent.CreateChild("TestCard");
    auto* button = row->SetWidget(new ui::Button);
    button->SetColor(ui::palette::Divider);
    button->SetCornerRadius(6);
    ui::SetPreferredHeight(button, 60);
    auto* box = new QVBoxLayout(button);
    // The margins of 4 above and below leave 52 of the card's 60 px for the title and the
    // description.
    box->setContentsMargins(8, 4, 8, 4);
    auto* card = row->AddComponent<CardTest>();
    card->title = AddLabel(*row, "Title", "");
    card->title->SetBold(true);
    card->title->SetColor(ui::palette::Text);
    card->description = AddLabel(*row, "Description", "", ui::text_size::Small);
    card->description->SetColor(ui::palette::TextMuted);
    card->presenceCard = row->CreateChild("Presence");
    row->AddComponent<ui::ExpandCollapseOnClick>();
    return row;
}

void BuildTestList(Engine&, Object& page) {
    Object* s = Section(page, "TestList", "Lista reciclada de teste");
    Object* listObject = s->CreateChild("MyVertical");
    FixedScroll(*listObject, ui::ScrollView::Scroll::Vertical, 240);
    auto* list = listObject->AddComponent<MyVertical>();
    list->itemPrefab = TestCardRow;
    // Twelve sample lessons numbered from 1; isLive is true where the number divides by 3, so
    // lessons 3, 6, 9 and 12 are live and the other eight are not.
    for (int i = 1; i <= 12; ++i)
        list->exampleLists.push_back({.title = "Aula " + std::to_string(i),
                                      .desc = "Descrição da aula " + std::to_string(i),
                                      .urlLive = "https://escola.test/aula/" + std::to_string(i),
                                      .isLive = i % 3 == 0});
    Ref<MyVertical> l(list);
    // Turns an action on the list into a click handler. The returned lambda holds its own copies
    // of the Ref and the action and skips the action when the list is gone, so the buttons below
    // need no check of their own.
    auto call = [l](auto fn) {
        return [l, fn] {
            if (l) fn(*l);
        };
    };
    Object* row1 = Row(*s, "ListButtons1");
    AddButton(*row1, "AddEnd", "+ fim", call([](MyVertical& m) { m.OnAddItemRequested(true); }));
    AddButton(*row1, "AddStart", "+ início", call([](MyVertical& m) { m.OnAddItemRequested(false); }));
    AddButton(*row1, "RemoveEnd", "− fim", call([](MyVertical& m) { m.OnRemoveItemRequested(true); }));
    AddButton(*row1, "RemoveStart", "− início", call([](MyVertical& m) { m.OnRemoveItemRequested(false); }));
    Object* row2 = Row(*s, "ListButtons2");
    AddButton(*row2, "ScrollTo", "Ir para a 8", call([](MyVertical& m) {
                  // The index counts from 0: entry 7 of exampleLists is "Aula 8", as the button
                  // says. It has to be set before the request, which takes no argument.
                  m.ScrollToValue = 7;
                  m.OnScrollToRequested();
              }));
    AddButton(*row2, "Recount", "Recontar", call([](MyVertical& m) { m.OnItemCountChangeRequested(); }));
}

// ---- tools and displays ------------------------------------------------------------------------

void BuildTools(Engine& e, Object& page) {
    Object* s = Section(page, "Tools", "Ferramentas e medidas");
    Object* json = s->CreateChild("ReadJson");
    auto* result = json->SetWidget(new ui::Label);
    result->SetWordWrap(true);
    result->SetFontSize(ui::text_size::Small);
    // Caps the label, so a long JSON text is cut off at 120 px instead of pushing the rest of the
    // page down.
    result->setMaximumHeight(120);
    json->AddComponent<ReadJson>()->_result = result;

    // Created directly on the engine, not under the section, so this display is no part of the
    // scrolled page.
    e.CreateObject("FPSDisplay")->AddComponent<FPSDisplay>();

    Object* log = s->CreateChild("LOG");
    log->SetWidget(new ui::Label("Cronômetro rodando"));
    auto* watch = log->AddComponent<LOG>();
    Ref<LOG> w(watch);
    AddButton(*s, "StopTime", "Parar cronômetro", [w] {
        if (w) w->StopTime();
    });

    Object* clock = s->CreateChild("ConvertTimeSpan");
    clock->SetWidget(new ui::Label);
    clock->AddComponent<ConvertTimeSpan>();
    Object* ms = s->CreateChild("ClockText");
    auto* msLabel = ms->SetWidget(new ui::Label);
    auto* convert = ms->AddComponent<TESTE_DELETE_THIS>();
    Ref<TESTE_DELETE_THIS> cv(convert);
    // The conversion leaves its result in the component, so it must run before totalMilliseconds
    // is read. Taken as hours, minutes and seconds, 1:8:35 is 3600 + 480 + 35 = 4115 s, or 4115000
    // ms. The cast to long drops any fraction.
    AddButton(*s, "Convert", "Converter 1:8:35", [cv, msLabel] {
        if (!cv) return;
        cv->Convert_TimeToMS("1:8:35");
        msLabel->SetText("1:8:35 = " + std::to_string(long(cv->totalMilliseconds)) + " ms");
    });
    s->CreateChild("GetIP")->AddComponent<GetIP>();
}

// ---- pictures, camera and browser --------------------------------------------------------------

void BuildPictures(Engine&, Object& page) {
    Object* s = Section(page, "Pictures", "Imagens, câmera e navegador");
    Object* pictures = Row(*s, "CompressedPictures");
    auto* compressed = pictures->AddComponent<Compressed>();
    // A plain swatch shown until a real picture arrives, shared by the three images of this
    // section. A QImage built from a size starts with uninitialised pixels, so it must be filled
    // before use.
    QImage waiting(8, 8, QImage::Format_RGB32);
    waiting.fill(ui::palette::FieldBackground.ToQColor());
    // The name decides which field of Compressed gets the image. It is compared as a std::string
    // because comparing two char pointers would compare addresses. Any name other than "ImgDft"
    // lands in imgNew, so a third name would replace the second image there.
    for (const char* name : {"ImgDft", "ImgNew"}) {
        auto* image = pictures->CreateChild(name)->SetWidget(new ui::Image);
        image->SetPicture(waiting);
        image->SetPreserveAspect(true);
        ui::SetPreferredHeight(image, 80);
        ui::SetPreferredWidth(image, 120);
        (std::string(name) == "ImgDft" ? compressed->imgDft : compressed->imgNew) = image;
    }

    Object* fit = s->CreateChild("FitImageTest");
    auto* sprite = fit->SetWidget(new ui::Image);
    sprite->SetPicture(waiting);
    sprite->SetPreserveAspect(true);
    ui::SetPreferredHeight(sprite, 60);
    auto* fitter = fit->AddComponent<FitImageTest>();
    fitter->sprite = sprite;
    // The sample is twice as wide as it is high, unlike the square swatch the image starts with,
    // so a change of shape is easy to see: at a height of 60 with its aspect kept, it is 120 wide.
    fitter->texture = Texture2D::FromImage(PanoramaView::SamplePicture({1000, 500}), true, "FitImageTest");
    AddLabel(*s, "FitHint", "Tecla c: mostrar a textura", ui::text_size::Small);

    Object* camera = s->CreateChild("Camera_Viewer");
    camera->AddComponent<Camera_Viewer>();
    // Starts inactive; the camera button below flips the object's own active flag, so it serves
    // for both on and off.
    camera->SetActive(false);
    Object* opener = s->CreateChild("OpenVideo");
    opener->AddComponent<OpenVideo>();
    // Also starts inactive, but its button only ever sets it active, unlike the camera's toggle.
    opener->SetActive(false);
    auto* pageVideo = s->AddComponent<Page_Video>();
    Ref<Object> cam(camera), open(opener);
    Ref<Page_Video> pv(pageVideo);
    Object* row1 = Row(*s, "CameraButtons");
    AddButton(*row1, "CameraToggle", "Câmera (liga/desliga)", [cam] {
        if (cam) cam->SetActive(!cam->activeSelf());
    });
    AddButton(*row1, "OpenVideo", "Vídeo no navegador", [open] {
        if (open) open->SetActive(true);
    });
    Object* row = Row(*s, "BrowserButtons");
    AddButton(*row, "LocalPage", "Página local", [pv] {
        if (pv) pv->OnButtonClicked();
    });
    AddButton(*row, "Html", "HTML", [pv] {
        if (pv) pv->OnHTMLClicked();
    });
}

// ---- lists, threads and sorting ----------------------------------------------------------------

Object* NameRow(Object& parent) {
    // The label is left empty: this is the row template for Lista_NovaLib, whose sample names are
    // supplied separately.
    Object* row = parent.CreateChild("Name");
    row->SetWidget(new ui::Label);
    return row;
}

void BuildListExperiments(Engine&, Object& page) {
    Object* s = Section(page, "ListExperiments", "Listas, threads e ordenação");
    AddLabel(*s, "Keys", "Teclas: i uma linha, o dez, p apagar, l refazer, r ordenar", ui::text_size::Small);
    Object* names = s->CreateChild("Lista_NovaLib");
    names->SetWidget(new ui::VerticalLayout);
    auto* maker = names->AddComponent<Lista_NovaLib>();
    maker->itemPrefab = NameRow;
    maker->sampleFirstNames = {"Ana", "Bruno", "Carla", "Diego", "Elisa"};
    maker->SetValue = 5;

    auto* sorter = s->AddComponent<Sort_Test>();
    sorter->nome = "Aluno";
    sorter->data = "04/03/2024";
    sorter->mensagem = "Olá";

    Object* threads = s->CreateChild("PARALEL_FOR");
    auto* counts = threads->SetWidget(new ui::Label("Registros: 0 / 0"));
    auto* worker = threads->AddComponent<PARALEL_FOR>();
    // The two content objects are bare, without a widget, so the label above is what shows the
    // outcome of a run.
    worker->Content_For = s->CreateChild("Content_For");
    worker->Content_ParalellFor = s->CreateChild("Content_ParalellFor");
    Ref<PARALEL_FOR> p(worker);
    // Nothing refreshes the label on its own. Each button runs its action first and then calls
    // this, and the "Contar" button calls it alone, to pick up records that have been added since
    // the last click.
    auto show = [p, counts] {
        if (p) counts->SetText("Registros: " + std::to_string(p->ForList.size()) + " / " + std::to_string(p->ParalelCount()));
    };
    Object* row = Row(*s, "ThreadButtons");
    AddButton(*row, "Paralell", "Thread", [p, show] {
        if (p) p->Paralell();
        show();
    });
    AddButton(*row, "Normal", "Normal", [p, show] {
        if (p) p->Normal();
        show();
    });
    AddButton(*row, "Clear", "Limpar", [p, show] {
        if (p) p->Clear();
        show();
    });
    AddButton(*row, "Count", "Contar", show);

    Object* chat = s->CreateChild("TESTE_CHAT_LOD");
    FixedScroll(*chat, ui::ScrollView::Scroll::Vertical, 120);
    auto* lod = chat->AddComponent<TESTE_CHAT_LOD>();
    // The scroll object itself serves as the content, so cards made by prefabCard with it as
    // parent stand directly in the list.
    lod->contentChat = chat;
    lod->prefabCard = [](Object& parent) {
        Object* card = parent.CreateChild("ChatCard");
        card->SetWidget(new ui::VerticalLayout);
        AddLabel(*card, "Body", "Cartão de conversa");
        card->AddComponent<Card_GetPos_TESTE>();
        return card;
    };
}

// ---- older switchers and inert components ------------------------------------------------------

void BuildOldSwitchers(Engine& e, Object& page) {
    Object* s = Section(page, "OldSwitchers", "Páginas antigas");
    Object* tabs = Row(*s, "OldTabs");
    Object* names = Row(*s, "OldTabNames");
    Object* host = s->CreateChild("OldPages");
    host->SetWidget(new ui::VerticalLayout);
    auto* switcher = s->AddComponent<OLD_Screen_Page>();
    // ChangePage is called with the loop index, so the position of an entry in screenPage must
    // equal the i its tab captured. Each pass therefore pushes exactly one entry, in order;
    // skipping or reordering one would make tabs open the wrong page.
    for (int i = 0; i < 3; ++i) {
        Object* p = FixedPanel(*host, "OldPage" + std::to_string(i), 40, ui::palette::Divider);
        AddLabel(*p, "Text", "Página antiga " + std::to_string(i + 1));
        OLD_Screen_Page::ScreenPage entry;
        entry.namePage = "OldPage" + std::to_string(i);
        entry.page = p->AddComponent<Page>(entry.namePage);
        p->AddComponent<AnimationTriggers>();
        // All three pages start with their layer off; none is picked here, that is left to the
        // switcher and the tabs.
        p->SetLayerEnabled(false);
        // True for the third page alone, although all three carry AnimationTriggers, so both ways
        // of changing page can be tried.
        entry.Animation = i == 2;
        Ref<OLD_Screen_Page> sw(switcher);
        auto* tab = AddButton(*tabs, "OldTab" + std::to_string(i), "Aba " + std::to_string(i + 1), [sw, i] {
            if (sw) sw->ChangePage(i);
        });
        (void)tab;
        entry.txtName = AddLabel(*names, "OldTabName" + std::to_string(i), "Aba " + std::to_string(i + 1),
                                 ui::text_size::Small);
        // push_back stores a copy, so page, Animation and txtName must be set by now; a later
        // change to `entry` would not reach the switcher.
        switcher->screenPage.push_back(entry);
    }
    // These five are given no widget, data or button; they are simply present on the section.
    s->AddComponent<Screens_StudentOrTeacher>();
    s->AddComponent<GetID>();
    s->AddComponent<Convert_Time>();
    s->AddComponent<Emojis>();
    s->AddComponent<teste>();
    e.CreateObject("GetVideos")->AddComponent<GetVideos>();
}

}  // namespace

// Builds the scrolling root first, then the sections as its children, so the order of the calls is
// the order on the page. The engine is passed on to each section, but just the tools and the old
// switchers use it, to create objects outside this root.
void BuildDeveloperScene(Engine& e) {
    Object* root = e.CreateObject("DeveloperPage");
    auto* scroll = root->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
    scroll->SetBackground(scenekit::kBackground);
    // Padding and spacing are set on the scroll's content, so the 12 px margin scrolls along with
    // the sections and the same gap separates them.
    scroll->Content()->SetPadding(ui::Padding::All(12));
    scroll->Content()->SetSpacing(12);
    AddLabel(*root, "Header", "Ferramentas do desenvolvedor", ui::text_size::Header)->SetBold(true);
    BuildSceneWidgets(e, *root);
    BuildViewers(e, *root);
    BuildSimpleChat(e, *root);
    BuildTestList(e, *root);
    BuildTools(e, *root);
    BuildPictures(e, *root);
    BuildListExperiments(e, *root);
    BuildOldSwitchers(e, *root);
}
