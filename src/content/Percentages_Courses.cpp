#include "content/Percentages_Courses.h"

#include "platform/services/SaveFileRecords.h"

void Percentages_Courses::Start() {
    SaveFile& save = *services().saveFile;
    // A missing document ends the start here.
    if (!LoadRecord(save, "AllCourseUsrNtV", allcourseUser)) return;
    LoadList(save, "AllCourses", allcourse);
}
