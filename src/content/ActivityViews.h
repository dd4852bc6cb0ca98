#pragma once
// Scene builder of the school activities pages.
class Engine;
class Page;
class Activity;

// Page_Activity (the classroom links, the next tasks, the teacher's school-year tabs) and
// Page_Activity_SeeAll (the month's tasks).
Activity* BuildActivities(Engine& engine, Page& page, Page& seeAllPage);
