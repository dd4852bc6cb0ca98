#pragma once
// The data caches (Caches.cpp) hand this page what they downloaded. Its component derives from
// this interface and is found by it; a scene without it skips the step.
#include "platform/json/List.h"
#include "records/Getdata_db.h"

// The course page (AllCourses): takes the catalogue and the user's progress the cache downloaded,
// and the home rows downloaded beside them when there are new ones, and recomputes.
class CourseCatalogueView {
public:
    virtual ~CourseCatalogueView() = default;
    virtual void TakeCatalogue(const List<Getdata_db::AllCourses>& catalogue, const Getdata_db::AllCourseslUser& progress,
                               const List<Getdata_db::HomeCourses>* homeRows) = 0;
};
