// The roll call on the offscreen window, measured in one run at two class sizes:
//   answer      a students answer of 600 and 6 000 students (a third confirmed online) turned
//               into the in-person list, the id lists and the captions, with the frame that binds
//   selectall   select-all switched on and off again over the whole class, with its frame
//   online      the online list rebuilt from the answer and the confirmed ids
//   push        one pushed code confirmation (a student moves online), with its frame
//   split       a calendar answer of 1 000 and 10 000 entries split into today, next and history
//   history     a history answer of 1 000 and 10 000 entries filtered into its months
// Each 10x step should cost under 12x; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "liveclasses/Attendence_Toggle.h"
#include "liveclasses/Attendences_Cards.h"
#include "liveclasses/GetStudents_Atendence.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/DeviceClock.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RecycledList.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toggle.h"
#include "liveclasses/ClassicSRIA_Attendence.h"
#include "QtBench.h"

namespace {

// Keeps the preferences in a map for the life of the object. Nothing reaches the disk, so one
// RollWorld can't see what another stored.
class MemoryPrefs final : public Prefs {
public:
    void DeleteKey(std::string_view key) override { values_.erase(std::string(key)); }
    void DeleteAll() override { values_.clear(); }
    void Save() override {}
    // An absent key gives nullopt, distinct from a stored empty value. The optional is spelled out
    // because nullopt and a bare PrefValue have no common type for the conditional.
    std::optional<PrefValue> Find(std::string_view key) const override {
        const auto it = values_.find(std::string(key));
        return it == values_.end() ? std::nullopt : std::optional<PrefValue>(it->second);
    }
    void Put(std::string_view key, PrefValue value) override { values_[std::string(key)] = std::move(value); }

private:
    std::map<std::string, PrefValue> values_;
};

// Time stands at 09:00 on 4 May 2021, one hour before the lessons that Calendar dates to that day,
// so the split into today and later does not depend on when the benchmark runs.
class FixedClock final : public DeviceClock {
public:
    QDateTime Now() const override { return QDateTime(QDate(2021, 5, 4), QTime(9, 0)); }
};

// Wires the card's label and toggle by hand, since the row is built in code.
Object* StudentRow(Object& parent) {
    Object* row = parent.CreateChild("Student");
    ui::SetPreferredHeight(row->SetWidget(new ui::Button), 60);
    auto* card = row->AddComponent<Attendence_Toggle>();
    card->studentfullname = row->CreateChild("Name")->SetWidget(new ui::Label);
    card->toggle = row->CreateChild("Toggle")->SetWidget(new ui::Toggle);
    row->AddComponent<ui::ExpandCollapseOnClick>();
    return row;
}

Object* ClassRow(Object& parent) {
    Object* row = parent.CreateChild("Class");
    ui::SetPreferredHeight(row->SetWidget(new ui::Button), 60);
    row->AddComponent<Attendences_Cards>()->date = row->CreateChild("date")->SetWidget(new ui::Label);
    row->AddComponent<ui::ExpandCollapseOnClick>();
    return row;
}

// Makes a list of the given height and returns its adapter so that the caller can set the
// template. With rows 60 high, a height of 600 shows about 10 of them and 200 about 3.
template <class A>
A* ListOn(Engine& e, const char* name, int height) {
    Object* o = e.CreateObject(name);
    auto* scroll = o->SetWidget(new ui::ScrollView);
    scroll->SetScrollbarVisible(false);
    scroll->setGeometry(0, 0, 390, height);
    return o->AddComponent<A>();
}

// An engine on virtual time with the roll call and its lists.
struct RollWorld {
    std::unique_ptr<Engine> engine;
    GetStudents_Atendence* roll = nullptr;

    // Preferences and clock are put into Services before the engine is built from it. The scene
    // callback keeps `this`, so the object must not move, and `roll` is null until the scene has
    // been built.
    RollWorld() {
        Services services;
        auto prefs = std::make_shared<MemoryPrefs>();
        // The signed-in user is the teacher t0, whom Calendar gives two entries out of three.
        prefs->SetString("UserID", "t0");
        services.prefs = prefs;
        services.clock = std::make_shared<FixedClock>();
        engine = std::make_unique<Engine>(services, Engine::Clock::Virtual);
        engine->window()->show();
        engine->RegisterScene("Bench", [this](Engine& e) {
            roll = e.CreateObject("RollCall")->AddComponent<GetStudents_Atendence>();
            // The widgets and lists are all made in the same callback as the roll call, so they
            // exist before the first frame runs.
            roll->toggle_SelectAll_Students = e.CreateObject("SelectAll")->SetWidget(new ui::Toggle);
            roll->dp_FilterMonth_HistoricSeeAll = e.CreateObject("Months")->SetWidget(new ui::Dropdown);
            auto* students = ListOn<ClassicSRIA_Attendence_ToggleStudents>(e, "Students", 600);
            students->ToggleStudents_Prefab = StudentRow;
            auto* online = ListOn<ClassicSRIA_Attendence_ToggleToken>(e, "Online", 200);
            online->ToggleStudents_Prefab = StudentRow;
            ListOn<ClassicSRIA_Attendence_Today>(e, "Today", 100)->Attendence_Prefab = ClassRow;
            ListOn<ClassicSRIA_Attendence_Nexts>(e, "Nexts", 100)->Attendence_Prefab = ClassRow;
            ListOn<ClassicSRIA_Attendence_Historics>(e, "Historics", 100)->Attendence_Prefab = ClassRow;
            ListOn<ClassicSRIA_Attendence_Historics_SeeAll>(e, "SeeAll", 100)->Attendence_Prefab = ClassRow;
        });
        engine->LoadScene("Bench");
        engine->RunFrames(1);
        // These name the class the benchmarks work on. The date equals that of the lessons
        // Calendar places on the clock's day, and the token is the one BM_OnePush sends with each
        // confirmation.
        roll->schoolID = "S1";
        roll->levelID = "3A";
        roll->subjectID = "Mat";
        roll->date = "2021-05-04 10:00:00";
        roll->TokenInUse = "K7";
    }
    void Frame() { engine->RunFrames(1); }

    // Replaces the content of the answer in place; it only prepares data, and nothing is shown
    // until a Populate method has run. Every third student from 0 is online, so 600 students give
    // 200 online and 400 in person. Presence alternates on its own, so both groups hold present
    // and absent students: 1 is present in person, 2 absent in person, 3 present online.
    void Students(int n) {
        auto& list = roll->userAttendanceLists.userattendanceList.Items();
        list.clear();
        list.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            auto e = std::make_shared<Getdata_db::ClassAttendanceBySchoolidLevelidSubjectid>();
            e->ispresent = i % 2 ? "true" : "false";
            e->isonlineattendance = i % 3 == 0 ? "true" : "false";
            e->studentInfo = std::make_shared<Getdata_db::StudentInfo>();
            e->studentInfo->userid = "s" + std::to_string(i);
            e->studentInfo->fullname = "Aluno " + std::to_string(i);
            list.push_back(std::move(e));
        }
    }
    // Fills the calendar answer and the history answer with the same entries. Both lists hold
    // shared pointers to one object per entry, so a change made through one shows in the other.
    void Calendar(int n) {
        auto& list = roll->classCalendarBySchoolidLevelidSubjectid.Items();
        auto& history = roll->classCalendarBySchoolidLevelidSubjectid_HistoricSeeAll.Items();
        list.clear();
        history.clear();
        static const char* const kMonths[] = {"Fevereiro", "Março", "Abril", "Maio", "Junho"};
        for (int i = 0; i < n; ++i) {
            auto e = std::make_shared<Getdata_db::ClassCalendarBySchoolidLevelidSubjectid>();
            e->schoolid_levelid_subjectid_date = "S1_3A_Mat_" + std::to_string(i);
            // Every fourth entry falls on the clock's day and the rest a week later: 250 of 1,000
            // are dated today.
            e->date = i % 4 ? "2021-05-11 10:00:00" : "2021-05-04 10:00:00";
            e->enddate = "2021-05-04 11:30:00";
            e->teacherid = i % 3 ? "t0" : "t1";
            e->isattendanceopen = i % 2 ? "false" : "true";
            // The month name cycles separately from the date, so each of the five months gets a
            // fifth of the entries, 200 of 1,000.
            e->filter = kMonths[i % 5];
            e->teacherinfo = std::make_shared<Getdata_db::TeacherInfo>();
            // Copied, not moved, because the next line still needs the pointer.
            list.push_back(e);
            history.push_back(e);
        }
    }
};

// The answer is built once, and each pass turns the same answer into lists again.
void BM_StudentsAnswer(benchmark::State& state) {
    RollWorld w;
    w.Students(int(state.range(0)));
    for (auto _ : state) {
        // Both id lists are emptied first, so every pass starts as the first one did and ids from
        // earlier passes can't pile up.
        w.roll->useridPresentList.Clear();
        w.roll->useridNotPresentList.Clear();
        w.roll->Populate_TogglesAttendence();
        w.Frame();
    }
    // With a third of the class online, 600 students should leave 400 here.
    state.counters["in_person"] = double(w.roll->classicSRIA_Attendence_ToggleStudents->Data.size());
}
BENCHMARK(BM_StudentsAnswer)->Arg(600)->Arg(6000)->Unit(benchmark::kMillisecond);

// One iteration is a full round, on and off with a frame after each, so the time shown covers two
// switches. Ending on off makes the next SetIsOn(true) a real change again.
void BM_SelectAll(benchmark::State& state) {
    RollWorld w;
    w.Students(int(state.range(0)));
    w.roll->Populate_TogglesAttendence();
    w.Frame();
    for (auto _ : state) {
        w.roll->toggle_SelectAll_Students->SetIsOn(true);
        w.Frame();
        w.roll->toggle_SelectAll_Students->SetIsOn(false);
        w.Frame();
    }
}
BENCHMARK(BM_SelectAll)->Arg(600)->Arg(6000)->Unit(benchmark::kMillisecond);

void BM_OnlineRebuild(benchmark::State& state) {
    RollWorld w;
    w.Students(int(state.range(0)));
    // The online list is made from the state this call leaves behind, so it runs once before the
    // timing, with a frame to settle the in-person list.
    w.roll->Populate_TogglesAttendence();
    w.Frame();
    for (auto _ : state) {
        w.roll->Populate_StudentsOnline_UI();
        w.Frame();
    }
    state.counters["online"] = double(w.roll->classicSRIA_Attendence_ToggleToken->Data.size());
}
BENCHMARK(BM_OnlineRebuild)->Arg(600)->Arg(6000)->Unit(benchmark::kMillisecond);

void BM_OnePush(benchmark::State& state) {
    const int n = int(state.range(0));
    RollWorld w;
    w.Students(n);
    w.roll->Populate_TogglesAttendence();
    w.Frame();
    // Student 0 is online already, so the first one to push is 1.
    int next = 1;
    for (auto _ : state) {
        // Every in-person student has been pushed once, which takes 400 passes for a class of 600.
        // The lists are populated again and drawn with the clock stopped, so that the cost of the
        // refill is not counted as the cost of a push.
        if (next >= n) {
            state.PauseTiming();
            w.roll->Populate_TogglesAttendence();
            w.Frame();
            next = 1;
            state.ResumeTiming();
        }
        // The token equals TokenInUse, so the confirmation belongs to the class that is open.
        w.roll->ApplyPushedConfirmation("K7", "s" + std::to_string(next));
        // Steps over the multiples of 3, who are online from the start: 1, 2, 4, 5, 7, 8. From 2
        // the remainder is 2, so the step of 2 passes over 3.
        next += next % 3 == 2 ? 2 : 1;  // the in-person students
        w.Frame();
    }
}
BENCHMARK(BM_OnePush)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);

// The calendar answer is filled once, outside the loop; every pass splits the same entries again
// and draws the lists.
void BM_CalendarSplit(benchmark::State& state) {
    RollWorld w;
    w.Calendar(int(state.range(0)));
    for (auto _ : state) {
        w.roll->Populate_TeacherSubjectsAttendence();
        w.Frame();
    }
    state.counters["today"] = double(w.roll->todayList.size());
}
BENCHMARK(BM_CalendarSplit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Works on the history answer, which Calendar fills with the same entries as the calendar answer.
// The counter tells how many of them the list holds after filtering, which helps when comparing
// times between the two sizes.
void BM_MonthHistory(benchmark::State& state) {
    RollWorld w;
    w.Calendar(int(state.range(0)));
    for (auto _ : state) {
        w.roll->Populate_TeacherSubjectsAttendence_Historic_SeeAll(true);
        w.Frame();
    }
    state.counters["shown"] = double(w.roll->classicSRIA_Attendence_Historics_SeeAll->Data.size());
}
BENCHMARK(BM_MonthHistory)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// A limit of 12 for ten times the data leaves a little room above linear cost, while a step that
// compares every entry with every other would come near 100.
int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, {}, [](const RatioReporter& r) {
        // Builds both the title and the two benchmark names, such as BM_OnePush/600. The temporary
        // strings live until the PrintRatio call returns, so their c_str pointers are good only
        // during that call.
        const auto ratio = [&](const std::string& name, const char* small, const char* large) {
            PrintRatio(r, (name + " " + large + " / " + small).c_str(), (name + "/" + small).c_str(),
                       (name + "/" + large).c_str(), 12);
        };
        // The sizes here must repeat the Arg values of the registrations above, because the
        // results are looked up by name. The calendar benchmarks run at other sizes and so have
        // their own loop.
        for (const char* name : {"BM_StudentsAnswer", "BM_SelectAll", "BM_OnlineRebuild", "BM_OnePush"})
            ratio(name, "600", "6000");
        for (const char* name : {"BM_CalendarSplit", "BM_MonthHistory"}) ratio(name, "1000", "10000");
    });
}
