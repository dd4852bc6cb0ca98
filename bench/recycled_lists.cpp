// The recycled lists on the offscreen window (390 x 844), measured in one run:
//   scroll      10 000 roll-call rows, some expanded (the first screen is the densest), scrolled
//               a screen per frame from the top to the end; counters: the most rows bound in one
//               frame against the rows on screen, holders and widgets made after the first screen
//   rebuild     ChangeModelsAndReset(listCount) of the roll call's today list from 10k and 100k
//               records, with the frame that binds the rows on screen
//   extend      a shown class list of 10k and 100k rows extended by 50 appends, with its frame;
//               counter: rows bound
// The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "liveclasses/Attendences_Cards.h"
#include "liveclasses/Lives_Cards.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RecycledList.h"
#include "platform/ui/ScrollView.h"
#include "liveclasses/ClassicSRIA_Attendence.h"
#include "liveclasses/ClassicSRIA_Lives.h"
#include "liveclasses/RollCallListSource.h"
#include "QtBench.h"

namespace {

// Stands in for the roll call as a source of lists: only the first slot is filled, the other four
// are null. It returns the address of its own member, so todayList must be refilled in place and
// must outlive whoever keeps that pointer.
struct BenchRollCall : Component, RollCallListSource {
    ClassCalendarList todayList = ClassCalendarList::Empty();
    Lists RollCallLists() override { return {&todayList, nullptr, nullptr, nullptr, nullptr}; }
};

// Builds the part both row templates share. The button is the row's own widget, and the fixed
// preferred height decides how many rows a screen holds.
Object* Row(Object& parent, const char* name, int height) {
    Object* row = parent.CreateChild(name);
    ui::SetPreferredHeight(row->SetWidget(new ui::Button), height);
    row->AddComponent<ui::ExpandCollapseOnClick>();
    return row;
}

ui::Label* RowLabel(Object* row, const char* name) { return row->CreateChild(name)->SetWidget(new ui::Label); }

// At 60 high, about 14 collapsed rows fit the 844 of the window before any spacing.
Object* AttendenceRow(Object& parent) {
    Object* row = Row(parent, "AttendenceRow", 60);
    row->AddComponent<Attendences_Cards>()->date = RowLabel(row, "date");
    return row;
}

// Twice the height of the roll-call row, so about 7 rows fill the same window.
Object* LivesRow(Object& parent) {
    Object* row = Row(parent, "LivesRow", 120);
    auto* card = row->AddComponent<Lives_Cards>();
    card->Title = RowLabel(row, "Title");
    card->Description = RowLabel(row, "Description");
    return row;
}

// An engine on virtual time with one full-window list whose adapter is A.
template <class A>
struct ListWorld {
    // The virtual clock lets RunFrames step through frames without following real time, so a
    // benchmark times the work of a frame and not the wait for it.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(Services{}, Engine::Clock::Virtual);
    BenchRollCall* rollCall = nullptr;
    ui::ScrollView* scroll = nullptr;
    A* list = nullptr;

    // The three pointers are null until the scene callback has run, which is why the constructor
    // loads the scene and runs one frame before it returns. The callback keeps `this`, so a
    // ListWorld must stay where it was built; `row` is captured by value because the parameter
    // ends with the constructor.
    explicit ListWorld(Template row) {
        engine->window()->show();
        engine->RegisterScene("Bench", [this, row](Engine& e) {
            rollCall = e.CreateObject("RollCall")->AddComponent<BenchRollCall>();
            Object* o = e.CreateObject("List");
            scroll = o->SetWidget(new ui::ScrollView);
            scroll->SetScrollbarVisible(false);
            scroll->setGeometry(0, 0, 390, 844);
            list = o->AddComponent<A>();
            // The template is set inside the callback, before the first frame runs with the new
            // adapter.
            SetTemplate(*list, row);
        });
        engine->LoadScene("Bench");
        engine->RunFrames(1);
    }
    // The adapters name their template field differently, so overloads choose it from the type A.
    // A further adapter type needs its own overload here, or ListWorld won't compile for it.
    static void SetTemplate(ClassicSRIA_Attendence_Today& a, Template t) { a.Attendence_Prefab = std::move(t); }
    static void SetTemplate(ClassicSRIA_Classes& a, Template t) { a.Lives_Prefab = std::move(t); }

    void Frame() { engine->RunFrames(1); }
    // findChildren searches recursively, so labels inside the rows count as well as the rows
    // themselves.
    int Widgets() const { return int(scroll->Content()->findChildren<QWidget*>().size()); }
};

// Refills the same list object, which keeps the pointer given out by RollCallLists valid. The key
// of each entry ends in its index, so no two are equal; that suffix is a plain counter, not a day
// of the month.
void FillCalendar(ClassCalendarList& list, int n) {
    list.clear();
    list.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        auto e = std::make_shared<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid>();
        e->schoolid_levelid_subjectid_date = "S1_1Ano_Geo_2021-05-" + std::to_string(i);
        e->schoolid = "S1";
        e->levelid = "1Ano";
        e->date = "2021-05-04 10:00:00";
        e->enddate = "2021-05-04 11:30:00";
        // Seven teacher ids repeat over the entries: index 9 gives t2.
        e->teacherid = "t" + std::to_string(i % 7);
        e->isattendanceopen = "true";
        e->subjectid = "Geo";
        e->filter = "Maio";
        e->teacherinfo = std::make_shared<Getdata_db::TeacherInfo>();
        list.push_back(std::move(e));
    }
}

// This overload of ChangeModelsAndReset takes the fields of a single class and adds one row,
// unlike the overload that takes a count.
void AppendClass(ClassicSRIA_Classes& list, int i) {
    list.ChangeModelsAndReset("Aula " + std::to_string(i), "Frações e porcentagem", "https://aula.test/" + std::to_string(i),
                              false, "S1", "1Ano", "Mat", i, false, "A", "Student", "youtube", "00:45:00", "");
}

// ---- scroll ---------------------------------------------------------------------------------

void BM_ScrollToTheEnd(benchmark::State& state) {
    ListWorld<ClassicSRIA_Attendence_Today> w(AttendenceRow);
    FillCalendar(w.rollCall->todayList, 10000);
    w.list->ChangeModelsAndReset(10000);
    // Expands rows 20, 30 and so on up to 9990, which is 998 of the 10,000. The first 20 stay
    // collapsed so that the first screen shows the most rows and needs the most holders.
    for (size_t i = 20; i < w.list->Data.size(); i += 10) w.list->Data[i].expanded = true;
    w.Frame();
    QScrollBar* bar = w.scroll->verticalScrollBar();
    long worstBinds = 0, worstExcess = 0, frames = 0, holdersAfter = 0, widgetsAfter = 0;
    for (auto _ : state) {
        // Each pass starts from the top, and this frame binds the first screen before the holder
        // and widget baselines are taken.
        bar->setValue(0);
        w.Frame();
        const size_t holders = w.list->HolderCount();
        const int widgets = w.Widgets();
        // QScrollBar clamps setValue to its maximum, which is what ends the loop: from 1000 with a
        // maximum of 1500, a step of 844 lands on 1500. The maximum is read again each time, so a
        // range that changes during the scroll is followed.
        while (bar->value() < bar->maximum()) {
            // The bind counter is a running total, so one frame's share is the difference around
            // it.
            const long before = w.list->stats().binds;
            bar->setValue(bar->value() + w.scroll->ViewportHeight());
            w.Frame();
            const long binds = w.list->stats().binds - before;
            const long shown = long(w.list->VisibleHolders().size());
            worstBinds = std::max(worstBinds, binds);
            // 16 binds with 15 rows shown is an excess of 1. The maximum starts at 0, so a frame
            // that binds fewer rows than it shows leaves it alone.
            worstExcess = std::max(worstExcess, binds - shown);
            ++frames;
        }
        holdersAfter = long(w.list->HolderCount() - holders);
        widgetsAfter = w.Widgets() - widgets;
    }
    state.counters["most_binds_in_a_frame"] = double(worstBinds);
    state.counters["binds_over_rows_shown"] = double(worstExcess);  // target <= 2
    state.counters["holders_made_after_first_screen"] = double(holdersAfter);
    state.counters["widgets_made_after_first_screen"] = double(widgetsAfter);
    // The frames of all passes are summed, hence the division by the iterations.
    state.counters["frames_per_pass"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_ScrollToTheEnd)->Unit(benchmark::kMillisecond);

// ---- rebuild --------------------------------------------------------------------------------

void BM_RollCallRebuild(benchmark::State& state) {
    const int n = int(state.range(0));
    ListWorld<ClassicSRIA_Attendence_Today> w(AttendenceRow);
    FillCalendar(w.rollCall->todayList, n);
    // The first build and its frame stay outside the loop, so the timed passes replace a list that
    // is already shown.
    w.list->ChangeModelsAndReset(n);
    w.Frame();
    for (auto _ : state) {
        w.list->ChangeModelsAndReset(n);
        w.Frame();
    }
    state.counters["rows"] = double(w.list->RowCount());
}
BENCHMARK(BM_RollCallRebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- extend ---------------------------------------------------------------------------------

void BM_ExtendByFifty(benchmark::State& state) {
    const int n = int(state.range(0));
    ListWorld<ClassicSRIA_Classes> w(LivesRow);
    // Room for the 50 timed appends: 10,000 + 50 stays below 10,064, so Data does not reallocate
    // in the loop. Raise the 64 if the number of appends grows past it.
    w.list->Data.reserve(size_t(n) + 64);
    for (int i = 0; i < n; ++i) AppendClass(*w.list, i);
    w.Frame();
    long binds = 0;
    for (auto _ : state) {
        const long before = w.list->stats().binds;
        for (int i = 0; i < 50; ++i) AppendClass(*w.list, n + i);
        w.Frame();
        binds = w.list->stats().binds - before;
        // Takes the 50 rows off again outside the timing, so that each pass extends a list of
        // exactly n rows. Data is cut before ResetItems is told the count, and the frame uses up
        // the binds of the reset before the next pass reads the counter.
        state.PauseTiming();
        w.list->Data.resize(size_t(n));
        w.list->ResetItems(n);
        w.Frame();
        state.ResumeTiming();
    }
    state.counters["rows_bound"] = double(binds);  // target <= 50 + rows shown
    state.counters["rows_shown"] = double(w.list->VisibleHolders().size());
}
BENCHMARK(BM_ExtendByFifty)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

// The names must match the registered benchmark name plus its argument. A rebuild touches every
// record, so ten times the rows may cost up to 12 times as much; an extend should hardly depend on
// the length, so its limit is 2.
int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, {}, [](const RatioReporter& r) {
        PrintRatio(r, "BM_RollCallRebuild 100k / 10k", "BM_RollCallRebuild/10000", "BM_RollCallRebuild/100000", 12);
        PrintRatio(r, "BM_ExtendByFifty 100k / 10k", "BM_ExtendByFifty/10000", "BM_ExtendByFifty/100000", 2);
    });
}
