#pragma once
// The row models of the recycled lists: one plain record per row, with the values that the row
// shows. Every list uses the expandable variants, which also remember whether the row is
// expanded and how high it is collapsed.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/json/List.h"
#include "records/Getdata_db.h"

class Object;

// A value of the calendar entry that a class model was made from, read where the entry keeps it
// (the model holds the entry, so a rebuild of a long calendar copies nothing of it), or a value
// of the model's own once one is written into it (a loading card's "Carregando..."). It lives in
// its model: keep the model, or take the value out, not the field alone.
template <class T>
class EntryField {
public:
    EntryField() = default;
    EntryField(const EntryField& o) { *this = o; }
    EntryField(EntryField&& o) noexcept { *this = std::move(o); }
    ~EntryField() { DropOwn(); }
    EntryField& operator=(const EntryField& o) {
        if (this == &o) return *this;
        if (o.Owns()) Own(T(o.value()));
        else Refer(o.at());
        return *this;
    }
    EntryField& operator=(EntryField&& o) noexcept {
        if (this == &o) return *this;
        DropOwn();
        bits_ = o.bits_;
        o.bits_ = 0;
        return *this;
    }
    // A value of the model's own.
    EntryField& operator=(T v) {
        Own(std::move(v));
        return *this;
    }
    // Reads the entry's `inEntry` from now on (none: the empty value).
    void Refer(const T* inEntry) {
        DropOwn();
        bits_ = reinterpret_cast<std::uintptr_t>(inEntry);
    }
    bool Owns() const { return bits_ & kOwned; }

    const T& value() const {
        static const T empty{};
        const T* v = at();
        return v ? *v : empty;
    }
    operator const T&() const { return value(); }

    // Texts.
    EntryField& operator=(std::string_view s) requires std::is_same_v<T, Text> { return *this = T(s); }
    EntryField& operator=(const char* s) requires std::is_same_v<T, Text> { return *this = T(std::string_view(s ? s : "")); }
    EntryField& operator=(const std::string& s) requires std::is_same_v<T, Text> { return *this = T(s); }
    const std::string& Str() const requires std::is_same_v<T, Text> { return value().Str(); }
    operator const std::string&() const requires std::is_same_v<T, Text> { return Str(); }
    const char* c_str() const requires std::is_same_v<T, Text> { return Str().c_str(); }
    bool empty() const requires std::is_same_v<T, Text> { return Str().empty(); }
    std::size_t size() const requires std::is_same_v<T, Text> { return Str().size(); }
    void clear() requires std::is_same_v<T, Text> { *this = std::string_view(); }
    // Exact on both sides, so that Text's own comparisons (reached through the conversion) never tie.
    friend bool operator==(const EntryField& a, std::string_view b) requires std::is_same_v<T, Text> { return a.Str() == b; }
    friend bool operator==(const EntryField& a, const std::string& b) requires std::is_same_v<T, Text> { return a.Str() == b; }
    friend bool operator==(const EntryField& a, const char* b) requires std::is_same_v<T, Text> {
        return a.Str() == std::string_view(b ? b : "");
    }
    friend std::ostream& operator<<(std::ostream& os, const EntryField& t) requires std::is_same_v<T, Text> {
        return os << '"' << t.Str() << '"';
    }

    // Shared records.
    auto* get() const requires requires(const T& v) { v.get(); } { return value().get(); }
    auto* operator->() const requires requires(const T& v) { v.get(); } { return value().get(); }
    explicit operator bool() const requires requires(const T& v) { v.get(); } { return bool(value()); }

private:
    static constexpr std::uintptr_t kOwned = 1;  // T is aligned, so the pointer's low bit is free
    const T* at() const { return reinterpret_cast<const T*>(bits_ & ~kOwned); }
    void Own(T v) {
        auto* own = new T(std::move(v));
        DropOwn();
        bits_ = reinterpret_cast<std::uintptr_t>(own) | kOwned;
    }
    void DropOwn() {
        if (Owns()) delete at();
        bits_ = 0;
    }
    std::uintptr_t bits_ = 0;  // the value's address; the low bit set when the field owns it
};
using EntryText = EntryField<Text>;

// One class of the roll-call calendar.
struct AttendenceCards {
    using Entry = Getdata_db::ClassCalendarBySchoolidLevelidSubjectid;

    int index = 0;  // the entry's position in the list it was copied from
    EntryText schoolid_levelid_subjectid_date;
    EntryText schoolid;
    EntryText levelid;
    EntryText date;
    EntryText teacherid;
    EntryText enddate;
    EntryText attendancetoken;
    EntryText startdate;
    EntryText roomid;
    EntryText isattendanceopen;
    EntryText subjectid;
    EntryText filter;
    EntryField<Shared<Getdata_db::TeacherInfo>> teacherinfo;  // the entry's own record, shared
    bool isLast = false;
    Shared<const Entry> entry;  // the calendar entry whose texts the fields read

    struct ExpandableAttendenceCards;

    // The model of the calendar entry at `index` of its list, reading the entry's texts.
    template <class Model = ExpandableAttendenceCards>
    static Model From(const Shared<Entry>& entry, int index, bool isLast);
    // The same of an entry held elsewhere: the model keeps a copy of it.
    template <class Model = ExpandableAttendenceCards>
    static Model From(const Entry& entry, int index, bool isLast);
    // Makes this the model of that entry, in place; a null entry gives empty texts.
    void Assign(const Shared<Entry>& entry, int index, bool isLast);
};

struct AttendenceCards::ExpandableAttendenceCards : AttendenceCards {
    bool expanded = false;
    float nonExpandedSize = 60;
};

// One student of a roll call.
struct AttendenceToggle {
    std::string studentUserID;
    std::string studentfullname;
    bool ispresent = false;
    bool isonlineattendence = false;  // confirmed with the roll-call code
    bool isLast = false;

    struct ExpandableAttendenceToggle;
};

struct AttendenceToggle::ExpandableAttendenceToggle : AttendenceToggle {
    bool expanded = false;
    float nonExpandedSize = 60;
};

// What a live or recorded class card knows of its class: its model carries it and the card
// takes it at each binding.
struct LiveClassFields {
    std::string url;
    std::string schoolid;
    std::string levelid;
    std::string subjectid;
    std::string roomid;
    std::string profileid;
    std::string videoType;
    std::string videoDuration;
    std::string thumb;
    bool isLive = false;
    bool isClasses = false;
    bool isCourses = false;
    bool videoWatchedFull = false;
    std::string ClassID;
    std::string SeasonID;
    std::string SubjectID;
    std::string SchoolID;
    std::string UserID;
    std::string Custom_LevelID;
    bool canOpenURL = false;
};

// One live or recorded class.
struct LivesCard : LiveClassFields {
    int index = 0;  // the class's position in its answer
    std::string Title;
    std::string Description;
    std::string txtVideoDuration;   // not filled, not read
    Object* presenceCardChild = nullptr;  // not filled, not read

    struct ExpandableLivesCard;
};

struct LivesCard::ExpandableLivesCard : LivesCard {
    bool expanded = false;
    float nonExpandedSize = 120;
};

// One fast doubt.
struct FastDoubtsCards {
    std::string subjectid_userid_date;
    std::string date;
    std::string userid;
    std::string userName;
    std::string subjectid;
    std::string status;
    std::string urlImageUser;
    std::string allreadyRead;
    std::string filetype;
    std::string fileurl;
    std::string txtUserID;
    std::string txt_Badge_Notify;
    std::string txt_TypingMode;
    int messagesDontRead = 0;
    std::string txtLastQuestion;
    bool isHistoric = false;
    bool isHistoric_SeeAll = false;
    bool isLast = false;

    struct ExpandableFastDoubtsCards;
};

struct FastDoubtsCards::ExpandableFastDoubtsCards : FastDoubtsCards {
    bool expanded = false;
    float nonExpandedSize = 100;
};

inline void AttendenceCards::Assign(const Shared<Entry>& from, int at, bool last) {
    index = at;
    isLast = last;
    const auto fields = {&schoolid_levelid_subjectid_date, &schoolid, &levelid, &date, &teacherid, &enddate,
                         &attendancetoken, &startdate, &roomid, &isattendanceopen, &subjectid, &filter};
    // Made from this entry already and nothing written into it since: it reads the entry as it is.
    const auto owns = [&] {
        for (const EntryText* f : fields)
            if (f->Owns()) return true;
        return teacherinfo.Owns();
    };
    // (Compared by address: a copy of the pointer would touch the entry's count, a cache miss in a
    // long calendar.)
    if (from && from.get() == entry.get() && !owns()) return;
    entry = from;
    const Entry* e = entry.get();
    const Text Entry::*const texts[] = {&Entry::schoolid_levelid_subjectid_date, &Entry::schoolid, &Entry::levelid,
                                        &Entry::date, &Entry::teacherid, &Entry::enddate, &Entry::attendancetoken,
                                        &Entry::startdate, &Entry::roomid, &Entry::isattendanceopen, &Entry::subjectid,
                                        &Entry::filter};
    size_t i = 0;
    for (EntryText* f : fields) f->Refer(e ? &(e->*texts[i++]) : nullptr);
    teacherinfo.Refer(e ? &e->teacherinfo : nullptr);
}

template <class Model>
Model AttendenceCards::From(const Shared<Entry>& e, int index, bool isLast) {
    Model m;
    m.Assign(e, index, isLast);
    return m;
}

template <class Model>
Model AttendenceCards::From(const Entry& e, int index, bool isLast) {
    return From<Model>(std::make_shared<Entry>(e), index, isLast);
}
