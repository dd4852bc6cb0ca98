// Appointments booked on the outside scheduling service.
#include <algorithm>

#include "backend/DemoStore.h"
#include "backend/Shape.h"
#include "backend/StoreUtil.h"
#include "records/Getdata_db.h"

namespace backend {

using util::Key;
using util::Str;

// Needs today_ and demoUsers_ filled beforehand: the times count from the first and the student
// names come from the second. Entries are appended to appointments_ without emptying it first.
void DemoStore::LoadAppointments(const QJsonObject& doc) {
    calendlySubjects_ = doc.value(QLatin1String("subjects")).toArray();
    std::vector<std::pair<QDateTime, QJsonObject>> made;
    for (const QJsonValue& v : doc.value(QLatin1String("appointments")).toArray()) {
        const QJsonObject t = v.toObject();
        const QDateTime when = util::At(today_, t.value(QLatin1String("day")).toInt(), Str(t, "time"));
        QString teacher;
        // The teacher is not in the appointment entry but found through its school and subject.
        // When several subjects match, the last one wins; with no match the id stays empty, and
        // FinishAppointment then sends no push for it.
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
        // The time is kept beside each object so that sorting compares QDateTime values rather
        // than texts. The key uses the same date text as the "date" field, and BookingPage builds
        // its keys the same way.
        made.emplace_back(when, QJsonObject{
            {"schoolid_subjectid_date", Key({Str(t, "schoolid"), Str(t, "subjectid"), date})},
            {"date", date}, {"userid", booking}, {"subjectid", Str(t, "subjectid")},
            {"schoolid", Str(t, "schoolid")}, {"status", Str(t, "status")}, {"teacherid", teacher},
            {"url", Str(t, "url")}, {"studentid", Str(t, "studentid")},
        });
    }
    // Stable, so appointments at the same time keep their order from the document.
    std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& m : made) appointments_.append(m.second);
}

// Status changes live in appointmentStatus_ under the appointment's key and the stored object
// keeps its first status. Code that needs the current status must ask here; reading "status" from
// the object misses a completed appointment.
QString DemoStore::AppointmentStatus(const QJsonObject& a) const {
    return appointmentStatus_.value(Str(a, "schoolid_subjectid_date")).toString(Str(a, "status"));
}

// Demo appointments come first, in time order, then the booked ones in the order they were made;
// the two groups are not merged by time.
QJsonArray DemoStore::AllAppointments() const {
    QJsonArray all = appointments_;
    for (const QJsonValue& v : booked_) all.append(v);
    return all;
}

// Turns a stored appointment into the form that answers carry: current status, meeting link when
// due, and the student's user record. It works on a copy, so the stored object keeps its "room"
// and "roomAt" for later calls.
QJsonObject DemoStore::AppointmentRecord(const QJsonObject& a) const {
    QJsonObject o = a;
    o.insert(QStringLiteral("status"), AppointmentStatus(a));
    // A booked appointment gets its meeting room a while after the booking.
    const QDateTime roomAt = QDateTime::fromString(Str(a, "roomAt"), Qt::ISODate);
    // Demo entries without "roomAt" give an invalid time and keep their own url. For a booking
    // made at 10:00:00 with a delay of 60 seconds, the url stays "null" until 10:00:59 and becomes
    // the room from 10:01:00 on. No timer is involved: the switch shows when the list is next
    // asked for.
    if (roomAt.isValid() && now() >= roomAt) o.insert(QStringLiteral("url"), Str(a, "room"));
    o.remove(QStringLiteral("roomAt"));
    o.remove(QStringLiteral("room"));
    o.insert(QStringLiteral("studentinfo"), UserRecord(Str(a, "studentid")));
    return Shape<Getdata_db::CalendlyList>(o);
}

// The filter gets the stored object, before AppointmentRecord updates it, so a filter on status
// has to call AppointmentStatus. When nothing passes, the answer is an empty array.
Reply DemoStore::AppointmentList(const std::function<bool(const QJsonObject&)>& keep) const {
    QJsonArray out;
    for (const QJsonValue& v : AllAppointments()) {
        if (keep(v.toObject())) out.append(AppointmentRecord(v.toObject()));
    }
    return Reply::Json(out);
}

// Answers the student's appointments together with the subjects open for booking. An unknown user
// gets 404 here, while the two list handlers below do not check the user and simply find no
// matching appointments.
Reply DemoStore::StudentAppointments(const Request& r) {
    const QString user = r.Query("userid");
    if (!HasUser(user)) return Reply::Text(QStringLiteral("usuário desconhecido: ") + user, 404);
    QJsonArray list;
    for (const QJsonValue& v : AllAppointments()) {
        if (Str(v.toObject(), "studentid") == user) list.append(AppointmentRecord(v.toObject()));
    }
    QJsonArray subjects;
    for (const QJsonValue& v : BookingSubjects(user)) subjects.append(Shape<Getdata_db::CalendlySchoolLevelSubject>(v.toObject()));
    return Reply::Json(Shape<Getdata_db::CalendlyByUser>({{"calendlyList", list}, {"calendlySchoolLevelSubject", subjects}}));
}

Reply DemoStore::StudentAppointmentsAll(const Request& r) {
    const QString user = r.Query("userid");
    return AppointmentList([&](const QJsonObject& a) { return Str(a, "studentid") == user; });
}

// History means every status other than "Scheduled", so an appointment moves here as soon as
// FinishAppointment records it as completed.
Reply DemoStore::StudentAppointmentsHistory(const Request& r) {
    const QString user = r.Query("userid");
    return AppointmentList([&](const QJsonObject& a) {
        return Str(a, "studentid") == user && AppointmentStatus(a) != QLatin1String("Scheduled");
    });
}

Reply DemoStore::SubjectAppointments(const Request& r) {
    // The filter runs inside AppointmentList before this handler returns, which is why it can
    // capture the request by reference.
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

// Finds the appointment by its key among demo and booked ones alike and stops at the first match.
// Finishing it a second time changes nothing further but still answers OK and pushes again.
Reply DemoStore::FinishAppointment(const Request& r) {
    const QString key = r.Body("schoolid_subjectid_date");
    for (const QJsonValue& v : AllAppointments()) {
        const QJsonObject a = v.toObject();
        if (Str(a, "schoolid_subjectid_date") != key) continue;
        appointmentStatus_.insert(key, QStringLiteral("Completed"));
        Reply reply = Reply::Text(QStringLiteral("OK"));
        reply.changed = true;
        // The caller is often one of the two parties: student s1, teacher t1 and caller t1 shrink
        // to s1 and t1, so t1 gets one push. Empty ids are dropped in the loop below.
        QStringList to{Str(a, "studentid"), Str(a, "teacherid"), r.Body("userid")};
        to.removeDuplicates();
        for (const QString& id : to) {
            if (!id.isEmpty()) reply.pushes.push_back({id, QStringLiteral("refresh_calendly")});
        }
        return reply;
    }
    return Reply::Text(QStringLiteral("agendamento desconhecido: ") + key, 404);
}

// Lists the subjects of the student's school whose "levels" contain the student's level. The level
// is added to a copy of each subject, leaving calendlySubjects_ as loaded. The form and the POST
// check both use this list, so what is offered and what is accepted follow one rule.
QJsonArray DemoStore::BookingSubjects(const QString& student) const {
    const QString school = StudentSchool(student), level = StudentLevel(student);
    QJsonArray subjects;
    for (const QJsonValue& v : calendlySubjects_) {
        QJsonObject s = v.toObject();
        if (Str(s, "schoolid") != school || !util::Contains(s.value(QLatin1String("levels")).toArray(), level)) continue;
        s.insert(QStringLiteral("levelid"), level);
        subjects.append(s);
    }
    return subjects;
}

// ---- The stand-in booking page --------------------------------------------------------------

namespace {

// The page's path of a subject, as the app writes it: lower case, accents made plain.
QString PathOf(const QString& subjectid) {
    QString out;
    // Form D splits an accented letter into the letter and a combining mark, and the marks are
    // then left out: "Educação" becomes "educacao". Blanks and punctuation stay.
    for (const QChar c : subjectid.toLower().normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) out += c;
    }
    return out;
}

// Serves both as the form's choices and as the check on the posted kind. Entries must hold no
// comma, because the kind is the last part of the booking text, and no markup, because the form
// inserts them unescaped.
const QStringList kKinds{QStringLiteral("Videochamada"), QStringLiteral("Presencial")};

// Escapes the title but inserts the body as it is, so callers must escape each outside text they
// put into the body. Both go in through one arg call, so a "%1" inside either text is not replaced
// again.
QString Page(const QString& title, const QString& body) {
    return QStringLiteral(
               "<!doctype html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>%1</title><style>"
               "body{font-family:'DejaVu Sans',sans-serif;margin:0;background:#f4f5fb;color:#1d2033}"
               "header{background:#2a2f4a;color:#fff;padding:18px 20px}h1{font-size:20px;margin:0}"
               "main{padding:16px 20px}label{display:block;font-weight:bold;margin:14px 0 6px}"
               "input,select,textarea{width:100%;box-sizing:border-box;font-size:15px;padding:10px;"
               "border:1px solid #c9cde0;border-radius:8px;background:#fff}textarea{height:90px}"
               "button{margin-top:20px;width:100%;padding:14px;font-size:16px;font-weight:bold;border:0;"
               "border-radius:10px;background:#ffd35c;color:#1d2033}.erro{color:#b3261e;font-weight:bold}"
               ".ok{font-size:18px}</style></head><body><header><h1>%1</h1></header><main>%2</main></body></html>")
        .arg(title.toHtmlEscaped(), body);
}

}  // namespace

// Offers 5 days of 4 times, 20 candidates in time order, less those held by an appointment of the
// same school and subject whose current status is "Scheduled". Stored dates are compared by their
// first 16 characters, as in "2030-03-04 09:00", so those must match the candidate format below.
QStringList DemoStore::FreeTimes(const QJsonObject& subject) const {
    QStringList taken;
    for (const QJsonValue& v : AllAppointments()) {
        const QJsonObject a = v.toObject();
        if (Str(a, "schoolid") == Str(subject, "schoolid") && Str(a, "subjectid") == Str(subject, "subjectid") &&
            AppointmentStatus(a) == QLatin1String("Scheduled"))
            taken << Str(a, "date").left(16);
    }
    // The days after the demo's today, like the rest of its calendar.
    QStringList free;
    for (int day = 1; day <= 5; ++day) {
        for (const char* time : {"09:00", "10:30", "14:00", "16:00"}) {
            const QDateTime at = util::At(today_, day, QLatin1String(time));
            const QString text = at.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            if (!taken.contains(text)) free << text;
        }
    }
    return free;
}

// Builds the form from the address's query. The path picks the preselected subject, and the times
// listed are those of that subject; a POST is checked against the subject actually submitted.
QString DemoStore::BookingForm(const QString& path, const QUrlQuery& query, const QString& problem) const {
    const QString student = query.queryItemValue(QStringLiteral("a1"), QUrl::FullyDecoded);
    QJsonObject chosen;
    QString options;
    for (const QJsonValue& v : BookingSubjects(student)) {
        const QJsonObject s = v.toObject();
        const bool match = PathOf(Str(s, "subjectid")) == path;
        if (match) chosen = s;
        options += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                       .arg(Str(s, "subjectid").toHtmlEscaped(), match ? QStringLiteral(" selected") : QString(),
                            Str(s, "title").toHtmlEscaped());
    }
    // Must come before the fallback below, which takes the first subject and needs a non-empty
    // list.
    if (options.isEmpty()) {
        return Page(QStringLiteral("Agendamento"),
                    QStringLiteral("<p class=\"erro\">Nenhuma disciplina aceita agendamento para este aluno.</p>"));
    }
    // A path that fits no subject falls back to the first. No option is marked as selected then,
    // so a browser shows the first one too, in step with the times.
    if (chosen.isEmpty()) chosen = BookingSubjects(student).first().toObject();
    QString times;
    for (const QString& t : FreeTimes(chosen)) {
        const QDateTime at = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
        // The value keeps the exact text from FreeTimes, because BookingPage looks the posted time
        // up in that list; only the label uses the local date order.
        times += QStringLiteral("<option value=\"%1\">%2</option>").arg(t, at.toString(QStringLiteral("dd/MM/yyyy - HH:mm")));
    }
    QString kinds;
    for (const QString& k : kKinds) kinds += QStringLiteral("<option>%1</option>").arg(k);
    // Decoded first and then escaped, since the result is placed inside quoted attributes.
    const auto value = [&](const char* key) {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).toHtmlEscaped();
    };
    // The form has no action, so it posts back to its own address with the query intact; a
    // rejected POST can therefore fill in the fields again from the query. All six values go in
    // through one arg call, so a name containing "%4" stays as typed.
    const QString body =
        (problem.isEmpty() ? QString() : QStringLiteral("<p class=\"erro\">%1</p>").arg(problem.toHtmlEscaped())) +
        QStringLiteral("<form method=\"post\" id=\"agendar\">"
                       "<input type=\"hidden\" name=\"a1\" value=\"%1\">"
                       "<label for=\"name\">Nome</label><input id=\"name\" name=\"name\" value=\"%2\">"
                       "<label for=\"email\">E-mail</label><input id=\"email\" name=\"email\" value=\"%3\">"
                       "<label for=\"subject\">Disciplina</label><select id=\"subject\" name=\"subject\">%4</select>"
                       "<label for=\"time\">Horário</label><select id=\"time\" name=\"time\">%5</select>"
                       "<label for=\"question\">Sua dúvida</label><textarea id=\"question\" name=\"question\"></textarea>"
                       "<label for=\"kind\">Tipo de atendimento</label><select id=\"kind\" name=\"kind\">%6</select>"
                       "<button type=\"submit\">Agendar</button></form>")
            .arg(value("a1"), value("name"), value("email"), options, times, kinds);
    return Page(QStringLiteral("Agende seu horário: ") + Str(chosen, "title"), body);
}

// GET shows the form; POST checks the fields, stores the booking and answers with a confirmation
// page. The checks all come before the first change, so a rejected POST leaves the store as it
// was.
Reply DemoStore::BookingPage(const QString& method, const QString& subjectPath, const QUrlQuery& query,
                             const QByteArray& formBody) {
    const auto html = [](const QString& page) { return Reply::Bytes(page.toUtf8(), "text/html; charset=utf-8"); };
    if (method == QLatin1String("GET")) return html(BookingForm(subjectPath, query, QString()));
    if (method != QLatin1String("POST")) return Reply::Text(QStringLiteral("só GET e POST"), 405);

    // A form body: "+" is a blank there.
    QByteArray plain = formBody;
    // Has to happen before percent decoding: "a+b%2Bc" becomes "a b+c", whereas replacing
    // afterwards would also turn the real plus into a blank.
    plain.replace('+', ' ');
    const QUrlQuery form(QString::fromUtf8(plain));
    const auto field = [&](const char* key) {
        // Trimming makes a question of blanks alone count as empty in the check below.
        return form.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
    };
    const QString student = field("a1");
    QJsonObject subject;
    // Looked up among the subjects this student may book, so a posted id outside that list leaves
    // the subject empty and is rejected.
    for (const QJsonValue& v : BookingSubjects(student))
        if (Str(v.toObject(), "subjectid") == field("subject")) subject = v.toObject();
    const auto again = [&](const QString& problem) {
        Reply reply = html(BookingForm(subjectPath, query, problem));
        reply.status = 400;
        return reply;
    };
    if (!HasUser(student) || subject.isEmpty()) return again(QStringLiteral("Esta disciplina não aceita agendamento deste aluno."));
    // The free times are worked out anew at submission, so a time booked since the form was shown
    // is refused. Passing this check also means the text has the format parsed below.
    if (!FreeTimes(subject).contains(field("time"))) return again(QStringLiteral("Escolha um dos horários livres."));
    if (!kKinds.contains(field("kind"))) return again(QStringLiteral("Escolha o tipo de atendimento."));
    if (field("question").isEmpty()) return again(QStringLiteral("Escreva a sua dúvida."));

    const QDateTime when = QDateTime::fromString(field("time"), QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString date = ClockText(when);
    const QString key = Key({Str(subject, "schoolid"), Str(subject, "subjectid"), date});
    // The booking text is split at its first and last ",": none may come from the name or kind.
    QString name = field("name");
    name.replace(QLatin1Char(','), QLatin1Char(' '));
    if (name.isEmpty()) name = Str(demoUsers_.value(student).toObject(), "fullname");
    // Name "Ana", question "Quanto é 1,5 + 2?" and kind "Presencial" give "Ana,Quanto é 1,5 +
    // 2?,Presencial". The question may keep its comma because it lies between the first and last
    // one.
    const QString booking = QStringList{name, field("question"), field("kind")}.join(QLatin1Char(','));
    // The meeting link is already fixed here but kept under "room", while "url" holds the text
    // "null"; AppointmentRecord swaps them once "roomAt" is reached. New bookings go to booked_,
    // apart from the loaded appointments.
    booked_.append(QJsonObject{
        {"schoolid_subjectid_date", key}, {"date", date}, {"userid", booking},
        {"subjectid", Str(subject, "subjectid")}, {"schoolid", Str(subject, "schoolid")}, {"status", "Scheduled"},
        {"teacherid", Str(subject, "teacherid")}, {"url", "null"}, {"studentid", student},
        {"room", QStringLiteral("https://meet.jit.si/escola-demo-") + util::Slug(student + QLatin1Char('-') +
                                                                                   Str(subject, "subjectid")) +
                     QLatin1Char('-') + when.toString(QStringLiteral("yyyyMMddHHmm"))},
        {"roomAt", now().addSecs(roomDelaySeconds).toString(Qt::ISODate)},
    });
    // The subject title and the kind are escaped here because Page inserts the body unchanged.
    const QString body = QStringLiteral("<p class=\"ok\">Agendamento confirmado!</p><p>%1, %2.</p>"
                                        "<p>Tipo de atendimento: %3</p><p>O link da sala aparece no app.</p>")
                             .arg(Str(subject, "title").toHtmlEscaped(),
                                  when.toString(QStringLiteral("dd/MM/yyyy - HH:mm")), field("kind").toHtmlEscaped());
    Reply reply = html(Page(QStringLiteral("Agendamento confirmado"), body));
    reply.changed = true;
    // Student and teacher are both told to reload their appointments; a subject without a teacher
    // id leaves only the student's push.
    for (const QString& id : {student, Str(subject, "teacherid")})
        if (!id.isEmpty()) reply.pushes.push_back({id, QStringLiteral("refresh_calendly")});
    return reply;
}

}  // namespace backend
