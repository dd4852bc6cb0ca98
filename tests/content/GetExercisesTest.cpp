// The exercise quiz: questions in order, the verdicts, the progress marks, and the opening from
// a video card.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "VideoKit.h"

using namespace videotest;
using ::testing::ElementsAre;

namespace {

Shared<Getdata_db::Exercises> Exercise(std::string question, std::string answer) {
    auto e = std::make_shared<Getdata_db::Exercises>();
    e->question = question;
    e->answer = answer;
    return e;
}

// Drives the quiz through its field and button and reads it through its labels, so the tests
// depend on what a student sees and not on the page's inner counters.
struct QuizWorld : VideoWorld {
    Get_Exercises& quiz() { return *app.Find<Get_Exercises>(true); }
    std::string Question() { return quiz().txt_Question->Text(); }
    std::string Verdict() { return quiz().label_wrongAnswer->Text(); }
    void Answer(const std::string& text) {
        quiz().if_Answer->SetText(text);
        // A failed ASSERT in a helper leaves only the helper: a click that does not land is
        // reported here, but the calling test carries on.
        ASSERT_TRUE(app.Click(quiz().bnt_SendAnswer));
    }
    // Counts the marks that carry the done colour, which is the number of questions answered
    // right. The comparison adds 0 or 1, and an empty handle adds 0.
    int Coloured() {
        int n = 0;
        for (const auto& mark : quiz().List_CounterEx) n += mark && mark->GetColor() == ui::Color(Get_Exercises::kDoneMark);
        return n;
    }
    Card_Task& CardWith(List<Getdata_db::Exercises> exercises) {
        Card_Task& c = CourseCard("m1");
        // The task flag and the exercises go in before the frame below, because the card reads
        // them when it starts. Each call yields a further card for the same video m1, so two cards
        // of one test differ only in their exercises.
        c.HasTask = true;
        c.exercises = std::move(exercises);
        app.RunFrames(1);   // the card starts and binds its task button
        return c;
    }
};

TEST(Get_Exercises, AsksInOrderMarksRightAnswersAndCongratulatesAtTheEnd) {
    QuizWorld w;
    // Two questions make two marks. A wrong answer must leave both the question and the marks as
    // they are; a right one moves on by one and colours one mark.
    Card_Task& card = w.CardWith({Exercise("Qual peça faz o robô se mover?", "motor"), Exercise("2 + 2?", "4")});
    ASSERT_TRUE(w.app.Click(card.bnt_Task));
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Exercises"));
    EXPECT_EQ(w.quiz().title_Season->Text(), "1. Vídeo m1");
    EXPECT_EQ(w.Question(), "Qual peça faz o robô se mover?");
    EXPECT_EQ(w.quiz().List_CounterEx.size(), 2u);
    EXPECT_EQ(w.Coloured(), 0);

    w.Answer("Motor");
    EXPECT_EQ(w.Verdict(), "<Color=Red>Resposta errada! \nTente novamente!</Color>") << "letter case counts";
    EXPECT_EQ(w.Question(), "Qual peça faz o robô se mover?");

    w.Answer("  motor ");
    EXPECT_EQ(w.Verdict(), "<Color=Lime>Resposta exata!</Color>") << "blanks around an answer are no part of it";
    EXPECT_EQ(w.Question(), "2 + 2?");
    EXPECT_EQ(w.Coloured(), 1);

    w.Answer("4");
    EXPECT_EQ(w.Question(), "Parabéns! Você respondeu todos os exercícios!");
    EXPECT_EQ(w.Coloured(), 2);
    // The quiz is over, so the text is no longer judged: "4" was right a moment ago and now only
    // brings the notice that nothing is left.
    w.Answer("4");
    EXPECT_EQ(w.Verdict(), "<Color=Orange>Sem mais exercícios por aqui.</Color>");

    // The way back leads to the list the card is in.
    w.back().Back_ToScene();
    EXPECT_THAT(w.Shown(), ElementsAre("Page_Infos_Courses"));
}

// With no questions the page goes straight to its end state: the congratulation shows without an
// answer, there are no marks, and whatever is sent gets the same notice as after a finished quiz.
TEST(Get_Exercises, AnEmptyQuizIsDoneAtOnce) {
    QuizWorld w;
    Card_Task& card = w.CardWith(List<Getdata_db::Exercises>::Empty());
    ASSERT_TRUE(w.app.Click(card.bnt_Task));
    EXPECT_EQ(w.Question(), "Parabéns! Você respondeu todos os exercícios!");
    EXPECT_TRUE(w.quiz().List_CounterEx.empty());
    w.Answer("qualquer coisa");
    EXPECT_EQ(w.Verdict(), "<Color=Orange>Sem mais exercícios por aqui.</Color>");
}

TEST(Get_Exercises, ReopeningStartsAgainAtTheFirstQuestion) {
    QuizWorld w;
    Card_Task& card = w.CardWith({Exercise("A?", "a"), Exercise("B?", "b")});
    ASSERT_TRUE(w.app.Click(card.bnt_Task));
    // One right answer first, so that there is a position, a verdict and a coloured mark to reset;
    // a quiz reopened untouched would pass even if nothing were cleared.
    w.Answer("a");
    ASSERT_EQ(w.Question(), "B?");
    w.back().Back_ToScene();
    w.app.RunFrames(2);
    ASSERT_TRUE(w.app.Click(card.bnt_Task));
    EXPECT_EQ(w.Question(), "A?");
    EXPECT_EQ(w.Verdict(), "");
    EXPECT_EQ(w.quiz().if_Answer->Text(), "");
    EXPECT_EQ(w.Coloured(), 0);
}

TEST(Get_Exercises, EachCardOpensItsOwnVideosExercises) {
    QuizWorld w;
    Card_Task& first = w.CardWith({Exercise("Do primeiro?", "1")});
    Card_Task& second = w.CardWith({Exercise("Do segundo?", "2")});
    // The card made last is opened first. A page that held on to the exercises of the first
    // opening, or to those of the newest card, would show the wrong question in one of the two
    // steps.
    ASSERT_TRUE(w.app.Click(second.bnt_Task));
    EXPECT_EQ(w.Question(), "Do segundo?");
    w.back().Back_ToScene();
    w.app.RunFrames(1);
    ASSERT_TRUE(w.app.Click(first.bnt_Task));
    EXPECT_EQ(w.Question(), "Do primeiro?");
}

}  // namespace
