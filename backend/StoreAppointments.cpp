// Appointments booked on the outside scheduling service.
#include <algorithm>

#include "backend/DemoStore.h"
#include "backend/Shape.h"
#include "backend/StoreUtil.h"
#include "records/Getdata_db.h"

namespace backend {

using util::Key;
using util::Str;

void DemoStore::LoadAppointments(const QJsonObject& doc) {
    calendlySubjects_ = doc.value(QLatin1String("subjects")).toArray();
    std::vector<std::pair<QDateTime, QJsonObject>> made;
    for (const QJsonValue& v : doc.value(QLatin1String("appointments")).toArray()) {
        const QJsonObject t = v.toObject();
        const QDateTime when = util::At(today_, t.value(QLatin1String("day")).toInt(), Str(t, "time"));
        QString teacher;
        for (const QJsonValue& sv : calendlySubjects_) {
            const QJsonObject s = sv.toObject();
            if (Str(s, "schoolid") == Str(t, "schoolid") && Str(s, "subjectid") == Str(t, "subjectid")) {
                teacher = Str(s, "teacherid");
            }
        }
        const QString date = ClockText(when);
        // The scheduling service hands over the booking form as one text: name, question, kind.
        const QString booking = QStringList{Str(demoUsers_.value(Str(t, "studentid")).toObject(), "fullname"),
                                            Str(t, "question"), Str(t, "kind")}
                                    .join(QLatin1Char(','));
        made.emplace_back(when, QJsonObject{
            {"schoolid_subjectid_date", Key({Str(t, "schoolid"), Str(t, "subjectid"), date})},
            {"date", date}, {"userid", booking}, {"subjectid", Str(t, "subjectid")},
            {"schoolid", Str(t, "schoolid")}, {"status", Str(t, "status")}, {"teacherid", teacher},
            {"url", Str(t, "url")}, {"studentid", Str(t, "studentid")},
        });
    }
    std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& m : made) appointments_.append(m.second);
}

QString DemoStore::AppointmentStatus(const QJsonObject& a) const {
    return appointmentStatus_.value(Str(a, "schoolid_subjectid_date")).toString(Str(a, "status"));
}

QJsonObject DemoStore::AppointmentRecord(const QJsonObject& a) const {
    QJsonObject o = a;
    o.insert(QStringLiteral("status"), AppointmentStatus(a));
    o.insert(QStringLiteral("studentinfo"), UserRecord(Str(a, "studentid")));
    return Shape<Getdata_db::CalendlyList>(o);
}

Reply DemoStore::AppointmentList(const std::function<bool(const QJsonObject&)>& keep) const {
    QJsonArray out;
    for (const QJsonValue& v : appointments_) {
        if (keep(v.toObject())) out.append(AppointmentRecord(v.toObject()));
    }
    return Reply::Json(out);
}

Reply DemoStore::StudentAppointments(const Request& r) {
    const QString user = r.Query("userid");
    if (!HasUser(user)) return Reply::Text(QStringLiteral("usuário desconhecido: ") + user, 404);
    QJsonArray list;
    for (const QJsonValue& v : appointments_) {
        if (Str(v.toObject(), "studentid") == user) list.append(AppointmentRecord(v.toObject()));
    }
    const QString school = StudentSchool(user), level = StudentLevel(user);
    QJsonArray subjects;
    for (const QJsonValue& v : calendlySubjects_) {
        QJsonObject s = v.toObject();
        if (Str(s, "schoolid") != school || !util::Contains(s.value(QLatin1String("levels")).toArray(), level)) continue;
        s.insert(QStringLiteral("levelid"), level);
        subjects.append(Shape<Getdata_db::CalendlySchoolLevelSubject>(s));
    }
    return Reply::Json(Shape<Getdata_db::CalendlyByUser>({{"calendlyList", list}, {"calendlySchoolLevelSubject", subjects}}));
}

Reply DemoStore::StudentAppointmentsAll(const Request& r) {
    const QString user = r.Query("userid");
    return AppointmentList([&](const QJsonObject& a) { return Str(a, "studentid") == user; });
}

Reply DemoStore::StudentAppointmentsHistory(const Request& r) {
    const QString user = r.Query("userid");
    return AppointmentList([&](const QJsonObject& a) {
        return Str(a, "studentid") == user && AppointmentStatus(a) != QLatin1String("Scheduled");
    });
}

Reply DemoStore::SubjectAppointments(const Request& r) {
    return AppointmentList([&](const QJsonObject& a) {
        return Str(a, "schoolid") == r.Query("schoolid") && Str(a, "subjectid") == r.Query("subjectid");
    });
}

Reply DemoStore::SubjectAppointmentsHistory(const Request& r) {
    return AppointmentList([&](const QJsonObject& a) {
        return Str(a, "schoolid") == r.Query("schoolid") && Str(a, "subjectid") == r.Query("subjectid") &&
               AppointmentStatus(a) != QLatin1String("Scheduled");
    });
}

Reply DemoStore::FinishAppointment(const Request& r) {
    const QString key = r.Body("schoolid_subjectid_date");
    for (const QJsonValue& v : appointments_) {
        const QJsonObject a = v.toObject();
        if (Str(a, "schoolid_subjectid_date") != key) continue;
        appointmentStatus_.insert(key, QStringLiteral("Completed"));
        Reply reply = Reply::Text(QStringLiteral("OK"));
        reply.changed = true;
        QStringList to{Str(a, "studentid"), Str(a, "teacherid"), r.Body("userid")};
        to.removeDuplicates();
        for (const QString& id : to) {
            if (!id.isEmpty()) reply.pushes.push_back({id, QStringLiteral("refresh_calendly")});
        }
        return reply;
    }
    return Reply::Text(QStringLiteral("agendamento desconhecido: ") + key, 404);
}

}  // namespace backend
