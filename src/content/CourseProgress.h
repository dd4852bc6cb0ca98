#pragma once
// Course and season progress from the user's progress records.
#include "records/Getdata_db.h"

// Attaches to every video of the catalogue the user's record for the same course, season and
// video (the last one in the list wins; a new blank record when there is none), counts the
// videos whose attached record is "completed" per season and per course, sets each share of
// watched videos (0 when there is nothing to watch), and copies every course's data and
// progress into the home-row entries of the same course.
//
// A course without seasons keeps its share and leaves its home entries alone. The work is
// linear in videos + records + home entries: the records and the home entries are indexed
// once per call.
void ComputeCourseProgress(List<Getdata_db::AllCourses>& allcourse, const Getdata_db::AllCourseslUser& user,
                           List<Getdata_db::HomeCourses>& homeRows);

// watched / all as a fraction from 0 to 1; 0 when there is nothing to watch.
float WatchedShare(int watched, int all);

// The text a progress slider's value shows: 0.5 -> "50%".
std::string ProgressText(float share);
