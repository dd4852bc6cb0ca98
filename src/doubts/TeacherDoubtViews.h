#pragma once
// Scene builder of the teacher's doubts page: the on-duty switch, the subject chooser, the
// waiting, accepted and historic doubt cards and the teacher's list on the see-all page.
class Engine;
class Page;
class ProfessorArea;

// Page_Doubts_Teacher_Classes with the teacher's area; its see-all list goes on `seeAllPage`.
ProfessorArea* BuildTeacherDoubtsPage(Engine& engine, Page& doubtsPage, Page& seeAllPage);
