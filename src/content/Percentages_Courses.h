#pragma once
// Copies of the stored catalogue and progress, read when it starts; nothing reads them. The
// main scene does not carry it: it would parse the whole catalogue a second time at start.
#include "platform/runtime/Runtime.h"
#include "records/Getdata_db.h"

class Percentages_Courses final : public Component {
public:
    List<Getdata_db::AllCourses> allcourse;
    Getdata_db::AllCourseslUser allcourseUser;

    void Start() override;
};
