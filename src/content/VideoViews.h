#pragma once
// Scene builders of the video page, the exercise quiz page and the video card.
#include "platform/runtime/Runtime.h"

class Card_Task;
class Get_Exercises;
class Page;
class PlayerVideo;

// Page_Video: the video area with its controls and layout, the title above it and the notes
// area below it; the full-screen holder is a root of the scene, over everything.
PlayerVideo* BuildVideoPage(Engine& engine, Page& page);

// Page_Exercises: the quiz.
Get_Exercises* BuildExercisesPage(Engine& engine, Page& page);

// One video card under `parent`, its fields empty: the building page fills them (and binds
// bnt_Class to WatchCourse_Video) before the card starts.
Card_Task* BuildCardTask(Object& parent);
Template CardTaskTemplate();
