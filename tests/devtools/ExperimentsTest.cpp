/*
 * Tests the experimental components one at a time: camera, picture compression, browser openers,
 * lists, worker threads, sorting and the older page switcher. Each test builds a scene through
 * DevWorld, and the builder sets the fields a component needs at its start, because Scene runs the
 * first frame before it returns. Camera, browser, pictures, input and time are fakes: a test
 * scripts them, advances frames or seconds and then checks widgets and fields. Pointers handed out
 * by the builder are valid while that scene lives.
 */
#include <gtest/gtest.h>

#include <set>

#include "DevWorld.h"
#include "devtools/ListExperiments.h"
#include "devtools/OldSwitchers.h"
#include "devtools/PictureExperiments.h"
#include "devtools/Texture2D.h"
#include "platform/runtime/AnimationTriggers.h"
#include "platform/ui/FindWidget.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Panel.h"
#include "shell/Page.h"
#include "support/CapturingLog.h"
#include "ui/CacheImage.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Camera_Viewer: the left half takes a photo, the right half records a video.

struct CameraViewer : ::testing::Test {
    DevWorld w;
    Object* holder = nullptr;

    // The panel is 390 wide, which puts the border between the photo and video halves at x = 195.
    void SetUp() override {
        w.Scene([this](Engine& e) {
            holder = e.CreateObject("Viewer");
            holder->SetWidget(new ui::Panel)->resize(390, 844);
            holder->AddComponent<Camera_Viewer>();
        });
    }
    // A frame runs while the button is down so that the viewer sees the press. None runs after the
    // release, so callers advance the frames they need themselves.
    void Press(double x) {
        w.input().PressMouse(0, {x, 400});
        w.Frames(1);
        w.input().ReleaseMouse(0, {x, 400});
    }
    // Null while no photo is on show, which the tests use to tell whether one is.
    Object* Quad() const { return holder->Child("CameraQuad"); }
};

// x = 194 is the last whole pixel of the photo half. The scripted 1024x512 photo is limited to 512
// pixels on its longer side, so it arrives as 512x256.
TEST_F(CameraViewer, JustLeftOfTheMiddleTakesAPhotoShownForFiveSeconds) {
    CapturingLog log;
    w.app.camera().ScriptPhoto({1024, 512});
    Press(390 / 2.0 - 1);
    ASSERT_EQ(w.app.camera().photos.size(), 1u);
    EXPECT_EQ(w.app.camera().photos[0].maxSize, 512);
    EXPECT_TRUE(w.app.camera().videos.empty());
    w.Frames(3);
    ASSERT_NE(Quad(), nullptr);
    auto* picture = Quad()->widgetAs<ui::Image>();
    EXPECT_EQ(picture->Picture().width(), 512) << "loaded at most 512 pixels";
    EXPECT_EQ(picture->height() * 2, picture->width()) << "height / width kept";
    EXPECT_TRUE(log.Contains("Permission result: Granted"));
    EXPECT_TRUE(log.Contains("Image path: "));
    // The two checks stand on either side of the limit: still there after 4.9 s, gone after 5.1 s.
    // The few frames run earlier fit within that margin.
    w.Advance(4.9);
    EXPECT_NE(Quad(), nullptr);
    w.Advance(0.2);
    EXPECT_EQ(Quad(), nullptr) << "gone at 5 s";
}

// Exactly 195 already belongs to the video half, so the photo half ends just before the middle.
// The player gets the path as a file url, which is where the three slashes come from.
TEST_F(CameraViewer, TheMiddleRecordsAVideoPlayedFullScreen) {
    w.app.camera().ScriptVideo("/tmp/clip-01.mp4");
    Press(390 / 2.0);
    w.Frames(3);
    ASSERT_EQ(w.app.camera().videos.size(), 1u);
    EXPECT_TRUE(w.app.camera().photos.empty());
    EXPECT_EQ(w.app.video().fullScreenRequests, (std::vector<std::string>{"file:///tmp/clip-01.mp4"}));
}

TEST_F(CameraViewer, ABusyCameraOrNoPathDoNothingMore) {
    CapturingLog log;
    Press(10);                      // waits: nothing scripted yet, the camera stays busy
    w.Frames(2);
    // Both presses come while the first photo is still pending, one in each half, and neither
    // reaches the camera.
    Press(10);
    Press(300);
    EXPECT_EQ(w.app.camera().photos.size(), 1u);
    EXPECT_TRUE(w.app.camera().videos.empty());
    // Ends the pending photo without a path. That counts as a normal outcome: no picture appears
    // and no loading error is logged.
    w.app.camera().ScriptCancel();
    w.Frames(3);
    EXPECT_EQ(Quad(), nullptr);
    EXPECT_FALSE(log.Contains("Couldn't load texture"));

    // Scripted before the press this time, so the recording is cancelled without a wait.
    w.app.camera().ScriptCancel();
    Press(300);
    w.Frames(3);
    EXPECT_TRUE(w.app.video().fullScreenRequests.empty()) << "a recording without a file plays nothing";
}

// ---------------------------------------------------------------------------------------------
// Compressed and FitImageTest

TEST(CompressedTest, CompressesThePictureOnceItArrivesInThePictureCacheFolder) {
    DevWorld w;
    const std::string url = "https://escola.test/media/img/compressed-test.png";
    // The delay of half a second is longer than the one frame Scene runs, so the checks right
    // after it see the state before the picture arrives.
    w.app.pictures().Serve(url, FakeImageDownloader::Picture(QColor(200, 30, 30), {64, 32}).After(0.5));
    Compressed* c = nullptr;
    ui::Image* shown = nullptr;
    ui::Image* copy = nullptr;
    w.Scene([&](Engine& e) {
        Object* o = e.CreateObject("Compressed");
        c = o->AddComponent<Compressed>();
        shown = o->CreateChild("New")->SetWidget(new ui::Image);
        copy = o->CreateChild("Dft")->SetWidget(new ui::Image);
        c->imgNew = shown;
        c->imgDft = copy;
    });
    EXPECT_TRUE(c->result.isNull());
    EXPECT_EQ(c->compressedTexture, nullptr) << "nothing is compressed before the picture is there";
    ASSERT_EQ(w.app.pictures().Requests().size(), 1u);
    const ImageRequest& asked = w.app.pictures().Requests()[0].request;
    EXPECT_EQ(asked.folder, "Images_DB");
    EXPECT_EQ(asked.fileName, CacheImage::CacheFileName(url));
    EXPECT_EQ(asked.mode, CacheMode::UseCached);
    EXPECT_EQ(asked.retries, 0);
    EXPECT_EQ(asked.timeoutSeconds, 10);

    CapturingLog log;
    w.Advance(1);
    ASSERT_FALSE(c->result.isNull());
    EXPECT_TRUE(shown->HasPicture());
    EXPECT_TRUE(copy->HasPicture());
    ASSERT_NE(c->compressedTexture, nullptr);
    // The levels are 64x32, 32x16, 16x8, 8x4, 4x2, 2x1 and 1x1: seven in all, so index 6 is the
    // last.
    EXPECT_EQ(c->compressedTexture->mipmapCount(), 7) << "64x32 down to 1x1";
    EXPECT_EQ(c->compressedTexture->GetPixels(6).size(), QSize(1, 1));
    EXPECT_TRUE(log.Contains("stays 8-bit RGBA"));
    EXPECT_FALSE(c->CompressTexture(c->compressedTexture).isNull());
    // A null texture gives a null image, not a crash.
    EXPECT_TRUE(c->CompressTexture(nullptr).isNull());
}

// Nothing is served for the url and both image fields stay unset, so the component has to cope
// with a failed load and with having nowhere to show a picture.
TEST(CompressedTest, AMissingPictureIsAWarningWithTheCachePath) {
    DevWorld w;
    CapturingLog log;
    Compressed* c = nullptr;
    w.Scene([&](Engine& e) { c = e.CreateObject("Compressed")->AddComponent<Compressed>(); });
    w.Advance(1);
    EXPECT_TRUE(c->result.isNull());
    EXPECT_TRUE(log.Contains("Fail loading, file not exist? Load Path/Url: https://escola.test/media/img/compressed-test.png\nCache Path: "));
    EXPECT_TRUE(log.Contains("Images_DB"));
}

TEST(FitImageTestTest, KeyCShowsTheTextureAtItsWidthOverDivide) {
    DevWorld w;
    FitImageTest* fit = nullptr;
    w.Scene([&](Engine& e) {
        Object* o = e.CreateObject("Fit");
        fit = o->AddComponent<FitImageTest>();
        fit->sprite = o->SetWidget(new ui::Image);
        // With a width of 1000, the expected 300.03 means a divisor of about 3.333. The height of
        // 400 differs on purpose, so using the wrong side would show.
        QImage img(1000, 400, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        fit->texture = Texture2D::FromImage(img, false);
    });
    EXPECT_FALSE(fit->sprite->HasPicture());
    w.Tap(Key::C);
    EXPECT_TRUE(fit->sprite->HasPicture());
    EXPECT_NEAR(fit->pixelsPerUnit, 300.03f, 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Browser openers

TEST(BrowserExperiments, OpenVideoOpensTheTestVideoHalfASecondAfterStart) {
    // The checks at 0.4 s and 0.6 s enclose the half second. Full screen is switched on before the
    // scene is built, so the check after it shows that starting these components turns it off.
    DevWorld w;
    w.app.device().SetFullScreen(true);
    OpenVideo* opener = nullptr;
    Page_Video* pages = nullptr;
    w.Scene([&](Engine& e) {
        opener = e.CreateObject("OpenVideo")->AddComponent<OpenVideo>();
        pages = e.CreateObject("Page_Video")->AddComponent<Page_Video>();
    });
    EXPECT_FALSE(w.app.device().FullScreen());
    w.Advance(0.4);
    EXPECT_TRUE(w.app.browser().shown().empty());
    w.Advance(0.2);
    ASSERT_NE(w.app.browser().last(), nullptr);
    EXPECT_EQ(w.app.browser().last()->target, "https://escola.test/media/clip.mp4");
    EXPECT_EQ(w.app.browser().last()->options, (BrowserOptions{.title = "Aulas ao vivo", .backButtonText = " Voltar"}));
    opener->OnClearCacheClicked();
    EXPECT_EQ(w.app.browser().cacheClearCount(), 1);

    // Each button opens something new, and last() then refers to that, so the kind, target and
    // title are read before the next press.
    pages->OnButtonClicked();
    EXPECT_EQ(w.app.browser().last()->kind, FakeInAppBrowser::Shown::Kind::LocalFile);
    EXPECT_EQ(w.app.browser().last()->target, "/StreamingAssets/LocalSite/index.html");
    EXPECT_EQ(w.app.browser().last()->options.title, "Watch lives");
    pages->OnHTMLClicked();
    EXPECT_EQ(w.app.browser().last()->kind, FakeInAppBrowser::Shown::Kind::Html);
    EXPECT_EQ(w.app.browser().last()->target, "<p>Hello HTML!</p>");
    EXPECT_EQ(w.app.browser().last()->options.title, "HTML Example");
}

// ---------------------------------------------------------------------------------------------
// Lists, threads and sorting

Template TextRow() {
    // Returns a function that builds one row under the given parent, with the label as a child of
    // the row. RowTexts relies on that shape to find the text.
    return [](Object& parent) {
        Object* row = parent.CreateChild("Row");
        row->SetWidget(new ui::Panel);
        row->CreateChild("Text")->SetWidget(new ui::Label);
        return row;
    };
}

// Destroyed rows can still be listed among the children, so those no longer alive are left out.
std::vector<std::string> RowTexts(Object* list) {
    std::vector<std::string> out;
    for (Object* row : list->children())
        if (row->Alive()) out.push_back(ui::FirstWidgetIn<ui::Label>(row)->Text());
    return out;
}

// The pick leaves out the last name: of three, "Ana" and "Bruno" can appear and "Carla" cannot.
// Rows are numbered from 1, and the scene starts with ten of them.
TEST(ListaNovaLib, NumbersItsRowsAndNeverDrawsTheLastName) {
    DevWorld w;
    Object* list = nullptr;
    Lista_NovaLib* maker = nullptr;
    w.Scene([&](Engine& e) {
        list = e.CreateObject("Lista");
        list->SetWidget(new ui::Panel);
        maker = list->AddComponent<Lista_NovaLib>();
        maker->itemPrefab = TextRow();
        maker->sampleFirstNames = {"Ana", "Bruno", "Carla"};
    });
    // Also run after keys O and L, to show that both end with ten rows numbered afresh. A failed
    // ASSERT leaves just this lambda, and the test goes on.
    auto check = [&] {
        const auto texts = RowTexts(list);
        ASSERT_EQ(texts.size(), 10u);
        for (size_t k = 0; k < texts.size(); ++k) {
            const std::string n = std::to_string(k + 1) + " - ";
            EXPECT_TRUE(texts[k] == n + "Ana" || texts[k] == n + "Bruno") << texts[k];
        }
    };
    check();
    // P removes the rows and sets the counter back to 0. Without that reset, the ten rows O makes
    // next would start at 11.
    w.Tap(Key::P);
    EXPECT_EQ(list->childCount(), 0u);
    EXPECT_EQ(maker->i, 0);
    w.Tap(Key::O);
    check();
    w.Tap(Key::I);
    EXPECT_EQ(RowTexts(list).back().rfind("11 - ", 0), 0u);
    w.Tap(Key::L);
    check();

    // The list has ten rows again after L, so this one is number 11. With no names to pick from,
    // the number stands alone.
    maker->sampleFirstNames = {};
    maker->AddItem();
    EXPECT_EQ(RowTexts(list).back(), "11 - ") << "no names: a row without one";
    // Leaving out the last of one name would leave nothing to pick, so here the single name is
    // used after all.
    maker->sampleFirstNames = {"Única"};
    maker->AddItem();
    EXPECT_EQ(RowTexts(list).back(), "12 - Única");
}

// Each call to Paralell starts a worker that appends 1000 records with ids 0 to 999, and two
// workers share one list. Their order may vary from run to run, so the test counts records and
// does not compare positions.
TEST(ParalelFor, TwoWorkersAppendTwoThousandRecordsAndADestroyedOneIsJoined) {
    DevWorld w;
    PARALEL_FOR* p = nullptr;
    Object* forContent = nullptr;
    w.Scene([&](Engine& e) {
        Object* o = e.CreateObject("Paralel");
        p = o->AddComponent<PARALEL_FOR>();
        forContent = e.CreateObject("ContentFor");
        for (int k = 0; k < 3; ++k) forContent->CreateChild("Card");
        p->Content_For = forContent;
    });
    p->Paralell();
    p->Paralell();
    // Sets how many records Normal makes. The workers' share does not follow it: the list below
    // still holds 2 * 1000.
    p->maxCount = 5;
    p->Normal();
    // Has to come before the list is read. Until the workers are joined they may still be
    // appending, and the count could be short.
    p->JoinWorkers();
    ASSERT_EQ(p->ParalelList.size(), 2000u);
    std::set<std::string> names;
    // Indexed by record id, not by worker: each of the 1000 ids must turn up twice, once from each
    // worker.
    std::vector<int> perWorker(1000, 0);
    for (const Lista& r : p->ParalelList) {
        names.insert(r.name);
        // Stops the test before a bad id could index outside the vector.
        ASSERT_TRUE(r.id >= 0 && r.id < 1000);
        ++perWorker[size_t(r.id)];
        EXPECT_EQ(r.name.rfind("Parallel.For:", 0), 0u);
    }
    EXPECT_EQ(names.size(), 2u) << "each worker names its own thread";
    for (int count : perWorker) EXPECT_EQ(count, 2);
    ASSERT_EQ(p->ForList.size(), 5u);
    EXPECT_EQ(p->ForList[4].id, 4);

    p->Clear();
    // The cards are gone after this frame, so the child count is read after it.
    w.Frames(1);
    EXPECT_TRUE(p->ForList.empty());
    EXPECT_EQ(p->ParalelList.size(), 2000u) << "the worker's list keeps its records";
    EXPECT_EQ(forContent->childCount(), 0u);

    // The object is destroyed while four workers may still be running. Getting to the end is the
    // check, as a worker that outlived its object would write to memory already given back.
    for (int k = 0; k < 4; ++k) p->Paralell();
    w.engine().Destroy(p->gameObject());   // joins its workers before it goes
    w.Frames(2);
    SUCCEED();
}

// The unread counts 2, 5, 0, 2 sort to b, a, d, c. The tie between a and d keeps the order in
// which they were added.
TEST(SortTest, SortsByUnreadCountLargestFirstAndAddsOnKeyI) {
    DevWorld w;
    Sort_Test* s = nullptr;
    w.Scene([&](Engine& e) { s = e.CreateObject("Sort")->AddComponent<Sort_Test>(); });
    for (auto [name, unread] : std::vector<std::pair<const char*, int>>{{"a", 2}, {"b", 5}, {"c", 0}, {"d", 2}}) {
        s->lista.push_back(Sort_Test::AddLista(name, "", ""));
        s->lista.back().MensagemNaoLidas = unread;
    }
    w.Tap(Key::R);
    std::string order;
    for (const auto& e : s->lista) order += e.nome;
    EXPECT_EQ(order, "badc");
    s->nome = "Nova";
    s->mensagem = "oi";
    // The new entry goes to the end with no unread messages, and adding it does not sort the list
    // again.
    w.Tap(Key::I);
    ASSERT_EQ(s->lista.size(), 5u);
    EXPECT_EQ(s->lista.back().nome, "Nova");
    EXPECT_EQ(s->lista.back().lida, "");
    EXPECT_EQ(s->lista.back().MensagemNaoLidas, 0);
}

// The scene holds two separate things: a chat list that fills itself with 25 copies and keeps a
// position entry for each, and a single card whose first child is switched by where the card lies.
TEST(ChatCards, TwentyFiveCopiesAndTheirFirstChildShownNearTheScreen) {
    DevWorld w;
    TESTE_CHAT_LOD* lod = nullptr;
    Object* card = nullptr;
    w.Scene([&](Engine& e) {
        Object* content = e.CreateObject("Chat");
        content->SetWidget(new ui::Panel);
        lod = content->AddComponent<TESTE_CHAT_LOD>();
        lod->contentChat = content;
        lod->prefabCard = TextRow();

        Object* host = e.CreateObject("Host");
        host->SetWidget(new ui::Panel)->resize(390, 844);
        card = host->CreateChild("Card");
        auto* panel = card->SetWidget(new ui::Panel);
        // Without this the parent's layout could put the card back and undo the moves made below.
        ui::SetIgnoreLayout(panel, true);
        panel->resize(390, 80);
        card->CreateChild("Body")->SetWidget(new ui::Panel);
        card->AddComponent<Card_GetPos_TESTE>();
    });
    EXPECT_EQ(lod->contentChat->childCount(), 25u);
    ASSERT_EQ(lod->cardsPosY.size(), 25u);
    EXPECT_TRUE(lod->cardsPosY[24]);

    QWidget* panel = card->widget();
    // Where the parent starts within the window. Subtracting it from the wanted y puts the card's
    // top at exactly that window position.
    const int top = panel->parentWidget()->mapTo(w.engine().window(), QPoint(0, 0)).y();
    const struct {
        int y;
        bool shown;
    } cases[] = {{-300, true}, {-301, false}, {844 + 300, true}, {844 + 301, false}, {400, true}};
    // The margin is 300 pixels past either edge, inclusive: -300 and 1144 are shown, -301 and 1145
    // are not. The top of the card decides, not its height of 80. Shown and hidden alternate in
    // the table, so each case after the first has to change the state.
    for (const auto& c : cases) {
        panel->move(0, c.y - top);
        w.Frames(1);
        EXPECT_EQ(card->child(0)->activeSelf(), c.shown) << c.y;
        EXPECT_EQ(card->GetComponent<Card_GetPos_TESTE>()->myPos.y(), c.y);
    }
}

// ---------------------------------------------------------------------------------------------
// Older page switcher and the rest

struct OldSwitcher : ::testing::Test {
    DevWorld w;
    OLD_Screen_Page* switcher = nullptr;
    std::vector<Page*> pages;

    // Makes three pages, each with a tab label, and gives them all the same animation setting.
    // They start with their layer off, so a page that is shown later was shown by the switcher.
    // Start page 1 is neither the first nor the last, so a switcher that ignored the setting would
    // be caught.
    void Build(bool animation) {
        w.Scene([&](Engine& e) {
            switcher = e.CreateObject("Switcher")->AddComponent<OLD_Screen_Page>();
            for (int k = 0; k < 3; ++k) {
                Object* o = e.CreateObject("Page" + std::to_string(k));
                o->SetWidget(new ui::Panel);
                pages.push_back(o->AddComponent<Page>("P" + std::to_string(k)));
                o->AddComponent<AnimationTriggers>();
                o->SetLayerEnabled(false);
                OLD_Screen_Page::ScreenPage entry;
                entry.namePage = "P" + std::to_string(k);
                entry.page = pages.back();
                entry.txtName = e.CreateObject("Tab" + std::to_string(k))->SetWidget(new ui::Label("Aba"));
                entry.Animation = animation;
                switcher->screenPage.push_back(entry);
            }
            switcher->InitialPageIndex = 1;
        });
    }
    bool Shown(int k) const { return pages[size_t(k)]->Shown(); }
    ui::Color Tab(int k) const { return switcher->screenPage[size_t(k)].txtName->GetColor(); }
};

TEST_F(OldSwitcher, ShowsOnePageAndColoursItsTab) {
    Build(false);
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(0));
    EXPECT_EQ(Tab(1).ToColor32(), (ui::Color32{254, 212, 74, 255}));
    EXPECT_EQ(Tab(0), ui::Color::White());

    switcher->ChangePage(2);
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(1));
    // The page being left gets its hide trigger, once, even though animation is off for these
    // pages.
    EXPECT_EQ(pages[1]->GetComponent<AnimationTriggers>()->triggers, (std::vector<std::string>{"RightToHide"}));

    // Black serves as a marker: had ChangePage gone through its usual steps, the tab would have
    // its highlight colour again.
    switcher->screenPage[2].txtName->SetColor(ui::Color::Black());
    switcher->ChangePage(2);
    EXPECT_EQ(Tab(2), ui::Color::Black()) << "the page already shown: not even recoloured";
    // Indexes past either end are ignored, and both the page shown and lastIndex stay as they
    // were.
    switcher->ChangePage(7);
    switcher->ChangePage(-1);
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(switcher->lastIndex, 2);
}

// The first half second lets the opening page change finish. After ChangePage both pages are
// visible for a while: page 1 is still there at 0.3 s and gone at 0.35 s, on either side of 0.33.
TEST_F(OldSwitcher, WithAnimationTheOtherPagesStayFor033Seconds) {
    Build(true);
    w.Advance(0.5);
    switcher->ChangePage(0);
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
    w.Advance(0.3);
    EXPECT_TRUE(Shown(1));
    w.Advance(0.05);
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(0));
}

TEST(OldComponents, ProfileSwitcherReadsProfileIDAndGetVideosSurvivesASceneLoad) {
    // For Student and Teacher the starting value is the opposite of the expected one, so the
    // change can be seen. An empty or other profile leaves the flag as it was, tried once with
    // true and once with false.
    const struct {
        const char* profile;
        bool before, after;
    } cases[] = {{"Student", false, true}, {"Teacher", true, false}, {"", true, true}, {"Parent", false, false}};
    for (const auto& c : cases) {
        // A new world for each case, so no preference or scene carries over.
        DevWorld w;
        w.app.prefs().SetString("ProfileID", c.profile);
        Screens_StudentOrTeacher* s = nullptr;
        w.Scene([&](Engine& e) {
            s = e.CreateObject("Switch")->AddComponent<Screens_StudentOrTeacher>();
            s->isStudent = c.before;
        });
        EXPECT_EQ(s->UserType, c.profile);
        EXPECT_EQ(s->isStudent, c.after) << c.profile;
    }

    DevWorld w;
    // A Ref and not a plain pointer, because it is tested after a scene load that could have
    // destroyed the object.
    Ref<GetVideos> kept;
    w.Scene([&](Engine& e) {
        kept = e.CreateObject("Videos")->AddComponent<GetVideos>();
        e.CreateObject("Inert")->AddComponent<Emojis>();
    });
    w.Scene([](Engine& e) { e.CreateObject("Other"); });
    EXPECT_TRUE(kept);
    // Emojis was in the same scene and is gone, which proves that the scene was really unloaded
    // and that GetVideos outlived it.
    EXPECT_EQ(w.engine().Find<Emojis>(true), nullptr);
}

}  // namespace
