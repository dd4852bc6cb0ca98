#pragma once
// The owners' lists that the recycled list adapters read, offered by owner components that come
// with later parts of the app (the teacher's fast-doubt area) and by the fakes of tests. An
// adapter finds its owner by this interface, as it finds any component by type.
#include <vector>

#include "platform/json/List.h"
#include "platform/runtime/Runtime.h"
#include "records/Getdata_db.h"

// The teacher's fast-doubt area (ProfessorArea). The adapters write "Imagem" into image messages
// and count into the badge.
class TeacherDoubtListSource {
public:
    using Doubts = std::vector<Shared<Getdata_db::FastDoubtSubjectId>>;
    struct Lists {
        Doubts* list_WaitingTeacher = nullptr;
        Doubts* list_TeacherAccepted = nullptr;
        Doubts* list_Completed = nullptr;
        Doubts* list_HistoricSeeAll = nullptr;
        int* messagesBadge = nullptr;
    };
    virtual ~TeacherDoubtListSource() = default;
    virtual Lists TeacherDoubtLists() = 0;
};
