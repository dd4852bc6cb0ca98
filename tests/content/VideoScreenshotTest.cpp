// Pictures of the video cards and of the quiz for a person to look at.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "VideoKit.h"

using namespace videotest;

namespace {

// Checks just that the picture files exist; how they look is left to the person. The second card
// has a finished video and a task, so the two cards show different states.
TEST(VideoScreenshots, CardsAndQuiz) {
    VideoWorld w;
    w.pages().Page_Load_Screen->Hide();   // no home rows arrive to hide it
    Card_Task& plain = w.CourseCard("m1", "00:30", "watching");
    plain.txtDescription->SetText("Robôs no dia a dia, da fábrica à sua casa.");
    plain.timeWatched->SetText("01:00");
    Card_Task& task = w.CourseCard("m2", "01:00", "completed");
    task.txtTitle->SetText("2. Sensores e motores");
    task.txtDescription->SetText("Como o robô percebe o mundo e se move.");
    task.timeWatched->SetText("01:00");
    task.HasTask = true;
    task.hasTaskNote = true;
    task.watchedCourseMovie = true;
    task.descriptionTask->SetText("Responda à pergunta sobre o vídeo");
    auto exercise = std::make_shared<Getdata_db::Exercises>();
    exercise->question = "Qual peça faz o robô se mover?";
    exercise->answer = "motor";
    // The same exercise twice, so one is left after the first answer.
    task.exercises = {exercise, exercise};
    w.app.RunFrames(2);
    EXPECT_TRUE(QFileInfo::exists(w.app.Screenshot("video-cards")));

    task.OpenExercises();
    w.app.RunFrames(1);
    Get_Exercises& quiz = *w.app.Find<Get_Exercises>(true);
    quiz.if_Answer->SetText("motor");
    // The field is filled for the picture, while the answer itself is passed directly as an
    // argument.
    quiz.Send_Answer("motor");
    w.app.RunFrames(2);
    EXPECT_TRUE(QFileInfo::exists(w.app.Screenshot("exercise-quiz")));
}

}  // namespace
