#pragma once
#include <QPointer>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "records/Getdata_db.h"

class GoBack;
class Page;
class Screen_Controller;

// The exercise quiz page: asks the questions one by one, checks each typed answer against the
// stored one and marks the answered questions in a row of progress marks.
class Get_Exercises final : public Component {
public:
    static constexpr const char* kAllDone = "Parabéns! Você respondeu todos os exercícios!";
    static constexpr const char* kNoneLeft = "<Color=Orange>Sem mais exercícios por aqui.</Color>";
    static constexpr const char* kWrong = "<Color=Red>Resposta errada! \nTente novamente!</Color>";
    static constexpr const char* kRight = "<Color=Lime>Resposta exata!</Color>";
    static constexpr ui::Color32 kDoneMark{255, 253, 108, 255};

    List<Getdata_db::Exercises> exercises = List<Getdata_db::Exercises>::Empty();
    QPointer<ui::Label> title_Season;
    QPointer<ui::Label> txt_Question;
    QPointer<ui::TextInput> if_Answer;
    QPointer<ui::Label> label_wrongAnswer;
    QPointer<ui::Button> bnt_SendAnswer;
    Template Counter_Exercises;                // one progress mark, an image
    Ref<Object> Content_CounterExercises;
    std::vector<QPointer<ui::Image>> List_CounterEx;
    int Current_exercise = 0;
    int Counter_exercises = 0;
    Ref<Page> Page_Exercises;
    Ref<Screen_Controller> screen_Controller;
    Ref<GoBack> goBack;

    void Start() override;

    void Exercises_ShowScreen(bool isClasses);
    void Exercises_List();
    void Populate_EffectCounterExercices();
    void Send_Answer(const std::string& answer);
    void Next_Exercise();
};
