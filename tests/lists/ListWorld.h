/*
 * Shared scene and data for list tests: fake calendar and attendance entries, row templates, and a
 * world that holds a scroll view with its adapter. Build makes the roll call first, then the list,
 * and passes the adapter to the caller's setup while the scene is still being made. A test then
 * fills the lists or models, resets the adapter and runs a frame, after which ShownRows and
 * HolderAt tell what is on screen. The world's three pointers are null until Build has run.
 */
#pragma once
// A recycled list on the shared-UI world: one scroll view 390 wide and 300 high (five 60-high
// rows), its adapter, small row templates and a roll call that offers its lists.
#include <QBoxLayout>
#include <QScrollBar>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RecycledList.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toggle.h"
#include "sharedui/SharedUiWorld.h"
#include "liveclasses/RollCallListSource.h"

// The roll call's lists as a test fills them.
struct FakeRollCall : Component, RollCallListSource {
    ClassCalendarList todayList = ClassCalendarList::Empty();
    ClassCalendarList nextList = ClassCalendarList::Empty();
    ClassCalendarList historicList = ClassCalendarList::Empty();
    Getdata_db::UserAttendanceList userAttendanceLists;
    List<Text> useridPresentOnlineList = List<Text>::Empty();

    // Hands out pointers to the members, not copies, so entries a test adds later are seen through
    // the same pointers. They stay valid as long as this component lives.
    Lists RollCallLists() override {
        return {&todayList, &nextList, &historicList, &userAttendanceLists, &useridPresentOnlineList};
    }
};

// The key is what tells entries apart: the date is the same for each, and the teacher's name is
// derived from the key, so "k3" gives "Prof. k3".
inline Shared<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid> CalendarEntry(const std::string& key) {
    auto e = std::make_shared<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid>();
    e->schoolid_levelid_subjectid_date = key;
    e->date = "2021-05-04 10:00:00";
    e->teacherinfo = std::make_shared<Getdata_db::TeacherInfo>();
    e->teacherinfo->fullname = "Prof. " + key;
    return e;
}

inline Shared<Getdata_db::ClassAttendanceBySchoolidLevelidSubjectid> AttendanceEntry(const std::string& id,
                                                                                    const std::string& name) {
    auto e = std::make_shared<Getdata_db::ClassAttendanceBySchoolidLevelidSubjectid>();
    e->userid = id;
    // These flags are text in the data, not booleans, so the spelling matters.
    e->ispresent = "true";
    e->isonlineattendance = "true";
    e->studentInfo = std::make_shared<Getdata_db::StudentInfo>();
    e->studentInfo->userid = id;
    e->studentInfo->fullname = name;
    return e;
}

// A row's root: tappable, of the given height, its children in a column.
inline Object* MakeRow(Object& parent, const std::string& name, int height) {
    Object* row = parent.CreateChild(name);
    auto* button = row->SetWidget(new ui::Button);
    ui::SetPreferredHeight(button, height);
    // Constructing the layout with the button as parent installs it there and gives the button
    // ownership, so the pointer need not be kept.
    new QVBoxLayout(button);
    return row;
}

inline ui::Label* RowLabel(Object* row, const char* name) {
    auto* label = row->CreateChild(name)->SetWidget(new ui::Label);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

struct ListWorld : SharedUiWorld {
    static constexpr int kViewportHeight = 300;

    Object* listObject = nullptr;
    ui::ScrollView* scroll = nullptr;
    FakeRollCall* rollCall = nullptr;

    // Builds the scene: the roll call, then the list and its adapter, set up by `setup`.
    template <class Adapter, class Setup>
    Adapter* Build(Setup setup) {
        Adapter* adapter = nullptr;
        // The callback writes the local adapter and calls setup by reference, so Scene must have
        // run it before Build returns.
        Scene([&](Engine& e) {
            rollCall = e.CreateObject("RollCall")->AddComponent<FakeRollCall>();
            listObject = e.CreateObject("List");
            scroll = listObject->SetWidget(new ui::ScrollView(ui::ScrollView::Scroll::Vertical));
            scroll->SetScrollbarVisible(false);
            scroll->setGeometry(0, 0, 390, kViewportHeight);
            adapter = listObject->AddComponent<Adapter>();
            // Setup comes last, when the scroll view and roll call are already set, so it may
            // change their size, padding or contents.
            setup(*adapter);
        });
        return adapter;
    }

    void Frame() { engine->RunFrames(1); }
    void ScrollTo(int pixels) {
        // Qt limits the value to the scroll bar's range. The frame afterwards gives the list its
        // chance to rebind rows for the new offset.
        scroll->verticalScrollBar()->setValue(pixels);
        Frame();
    }
    // The maximum depends on the content height, so run a frame after changing the row count. With
    // 100 rows of 60 it is 6000 - 300 = 5700.
    void ScrollToEnd() { ScrollTo(scroll->verticalScrollBar()->maximum()); }

    // Rows on screen, top to bottom.
    std::vector<Object*> ShownRows() const {
        std::vector<Object*> rows;
        for (Object* o : listObject->children())
            if (o->activeSelf() && o->widget()) rows.push_back(o);
        // Recycled rows move about, so the order of the children says nothing about their place.
        // Sorting by y restores it; y counts from the top of the content, not of the visible part.
        std::sort(rows.begin(), rows.end(), [](Object* a, Object* b) { return a->widget()->y() < b->widget()->y(); });
        return rows;
    }
};

// The holder of the list that shows position `index` now (null when none does).
template <class Adapter>
typename Adapter::Holder* HolderAt(const Adapter& adapter, int index) {
    return adapter.GetItemViewsHolderIfVisible(index);
}

// ---- Row templates --------------------------------------------------------------------------

#include "liveclasses/Attendence_Toggle.h"
#include "liveclasses/Attendences_Cards.h"
#include "liveclasses/Lives_Cards.h"

inline const QColor kTemplatePicture(90, 90, 90);

inline Object* AttendenceRow(Object& parent) {
    Object* row = MakeRow(parent, "AttendenceRow", 60);
    auto* card = row->AddComponent<Attendences_Cards>();
    card->date = RowLabel(row, "date");
    row->AddComponent<ui::ExpandCollapseOnClick>();
    return row;
}

inline Object* ToggleRow(Object& parent) {
    Object* row = MakeRow(parent, "ToggleRow", 60);
    auto* card = row->AddComponent<Attendence_Toggle>();
    card->studentfullname = RowLabel(row, "studentfullname");
    row->CreateChild("Toggle")->SetWidget(new ui::Toggle);
    row->AddComponent<ui::ExpandCollapseOnClick>();
    return row;
}

inline Object* LivesRow(Object& parent, const std::string& name) {
    // At 120 high, three rows are on screen in a view of 300: they start at 0, 120 and 240, and
    // the last is cut off.
    Object* row = MakeRow(parent, name, 120);
    auto* card = row->AddComponent<Lives_Cards>();
    card->Title = RowLabel(row, "Title");
    card->Description = RowLabel(row, "Description");
    card->txtVideoDuration = RowLabel(row, "txtVideoDuration");
    auto* thumb = row->CreateChild("Thumb")->SetWidget(new ui::Image);
    QImage placeholder(8, 8, QImage::Format_ARGB32);
    placeholder.fill(kTemplatePicture);
    thumb->SetPicture(placeholder);
    thumb->setFixedSize(64, 36);
    card->cacheImage.user = thumb;
    row->AddComponent<ui::ExpandCollapseOnClick>();
    return row;
}

inline Template LivesTemplate(const std::string& name = "LivesRow") {
    // The name is captured by value because the template is called after this function's argument
    // may be gone.
    return [name](Object& parent) { return LivesRow(parent, name); };
}
