/*
 * Runs a quiz over the exercises list, one question at a time. Exercises_ShowScreen goes back to
 * the first question, and a right answer in Send_Answer moves Current_exercise forward. Both then
 * redraw the question and the marks from that index. The list must be filled before the page is
 * shown, because its size is stored in Counter_exercises at that point.
 */
#include "content/Get_Exercises.h"

#include "shell/GoBack.h"
#include "shell/Page.h"
#include "shell/Screen_Controller.h"

namespace {
// Blanks around a typed or stored answer are no part of it.
std::string Trimmed(std::string_view text) {
    // Only the two ends are trimmed: " 42\n" equals "42", while inner blanks and letter case still
    // count.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}
}  // namespace

void Get_Exercises::Start() {
    if (!bnt_SendAnswer) return;
    Ref<Get_Exercises> self(this);
    bnt_SendAnswer->AddListener([self] {
        if (self) self->Send_Answer(self->if_Answer ? self->if_Answer->Text() : std::string());
    });
}

void Get_Exercises::Exercises_ShowScreen(bool /*isClasses*/) {
    if (if_Answer) if_Answer->SetText("");
    if (txt_Question) txt_Question->SetText("");
    if (label_wrongAnswer) label_wrongAnswer->SetText("");
    Current_exercise = 0;
    Counter_exercises = static_cast<int>(exercises.size());
    Exercises_List();
    Populate_EffectCounterExercices();
    if (Screen_Controller* sc = Lazy(screen_Controller)) sc->NavigateToPage(Page_Exercises.get());
    Lazy(goBack);
}

void Get_Exercises::Exercises_List() {
    if (!txt_Question) return;
    // An index equal to the count means finished: with 3 exercises, index 3 shows kAllDone, and an
    // empty list shows it at once.
    const bool done = Current_exercise >= Counter_exercises || Current_exercise >= static_cast<int>(exercises.size());
    txt_Question->SetText(done ? std::string(kAllDone) : exercises[static_cast<size_t>(Current_exercise)]->question.Str());
}

void Get_Exercises::Populate_EffectCounterExercices() {
    if (Object* content = Content_CounterExercises.get()) {
        for (Object* child : content->children()) engine().Destroy(child);
        List_CounterEx.clear();
        if (Counter_Exercises) {
            for (size_t i = 0; i < exercises.size(); ++i) {
                Object* mark = engine().Instantiate(Counter_Exercises, *content);
                // A mark without an image is kept as a null entry, so position i still belongs to
                // exercise i.
                List_CounterEx.emplace_back(mark ? mark->widgetAs<ui::Image>() : nullptr);
            }
        }
    } else {
        List_CounterEx.clear();
    }
    // Marks before the current index are the answered ones: at index 2 of 5, marks 0 and 1 are
    // coloured.
    for (int i = 0; i < Current_exercise && i < static_cast<int>(List_CounterEx.size()); ++i)
        if (ui::Image* mark = List_CounterEx[static_cast<size_t>(i)]) mark->SetColor(kDoneMark);
}

void Get_Exercises::Send_Answer(const std::string& answer) {
    if (label_wrongAnswer) label_wrongAnswer->SetText("");
    // After the last right answer the index equals the size, so a further answer ends here.
    if (Current_exercise < 0 || Current_exercise >= static_cast<int>(exercises.size())) {
        if (label_wrongAnswer) label_wrongAnswer->SetText(kNoneLeft);
        return;
    }
    const auto& exercise = exercises[static_cast<size_t>(Current_exercise)];
    if (Trimmed(answer) != Trimmed(exercise->answer.Str())) {
        if (label_wrongAnswer) label_wrongAnswer->SetText(kWrong);
        return;
    }
    if (label_wrongAnswer) label_wrongAnswer->SetText(kRight);
    ++Current_exercise;
    Exercises_List();
    Populate_EffectCounterExercices();
}

void Get_Exercises::Next_Exercise() {
    Exercises_List();
    Populate_EffectCounterExercices();
}
