#pragma once
// Scene builders of the live classes and the roll call: the live-classes page, the roll call's
// calendar, history and presence pages, and its yes/no dialog.
class Engine;
struct Actives_Pages;
class GetStudents_Atendence;

// Builds every part into the pages the main scene made; returns the roll call.
GetStudents_Atendence* BuildLiveClasses(Engine& engine, const Actives_Pages& pages);
