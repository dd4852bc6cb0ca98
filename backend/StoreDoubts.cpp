// Fast doubts: the lists the two areas read and the chat that runs over the WebSocket.
#include <QJsonDocument>
#include <QUuid>

#include "backend/DemoStore.h"
#include "backend/Shape.h"
#include "backend/StoreUtil.h"
#include "records/Getdata_db.h"

namespace backend {

using util::Key;
using util::Str;

namespace {

// Keeps fast doubts, which a student opens in a subject and chats about with a teacher, as JSON
// objects in doubts_, each with its own messages array. The REST handlers filter that list and
// reshape the records for the student's or the teacher's side. Socket messages enter through
// OnSocketMessage, which edits a doubt in place and returns a Reply whose pushes say whom to
// notify. The status and teacherid of a doubt together decide who sees it and who gets its pushes.
// CreateDoubt serves both the socket and a picture upload that opens a doubt.
const QString kWaiting = QStringLiteral("Waiting Teacher");
// Status texts are stored in the doubts, sent out in their records and compared exactly with what
// clients send, so a new wording would no longer match doubts already saved.
const QString kAccepted = QStringLiteral("Teacher Accepted");
const QString kCompleted = QStringLiteral("Completed");
const QString kCanceled = QStringLiteral("Canceled");

// A closed doubt goes to the history lists and takes no more pictures.
bool IsHistoric(const QString& status) {
    return status == kCompleted || status == kCanceled;
}

QString Compact(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Said to the connection that sent a message the back end cannot follow; the app ignores the type.
Push ErrorPush(const QString& userid, const QString& text) {
    // The last value sets this push apart from those of PushAll, which leave it at its default: it
    // is meant for the connection that sent the message.
    return {userid, Compact({{"type", "error"}, {"message", text}}), true};
}

// Builds the push from a message as AddMessage returns it. The combined id joins the doubt's id,
// the sender and the date, so "mat_ana_D1", "bob" and "D2" give "mat_ana_D1_bob_D2". The timestamp
// is read with toInteger because milliseconds since 1970 do not fit in an int.
QString ChatPush(const QJsonObject& m) {
    return Compact({
        {"type", "chat_message"}, {"uuid", Str(m, "uuid")},
        {"fastdoubtid_senderid_date", Key({Str(m, "fastdoubtid"), Str(m, "senderid"), Str(m, "date")})},
        {"fastdoubtid", Str(m, "fastdoubtid")}, {"senderid", Str(m, "senderid")}, {"message", Str(m, "message")},
        {"alreadyviewed", Str(m, "alreadyviewed")}, {"serverReceived", m.value(QLatin1String("serverReceived")).toInt()},
        {"date", Str(m, "date")}, {"timestamp", m.value(QLatin1String("timestamp")).toInteger()},
        {"filetype", Str(m, "filetype")}, {"fileurl", Str(m, "fileurl")}, {"thumburl", Str(m, "thumburl")},
    });
}

// Sends one text to each distinct user, so callers may join overlapping lists: {ana, bob, bob}
// with ana excepted gives a single push to bob. The default for except is empty and excludes
// nobody, since empty ids are skipped anyway.
void PushAll(Reply& reply, const QStringList& to, const QString& text, const QString& except = QString()) {
    QStringList seen;
    for (const QString& id : to) {
        if (id.isEmpty() || id == except || seen.contains(id)) continue;
        seen << id;
        reply.pushes.push_back({id, text});
    }
}

}  // namespace

// A missing key gives an empty array. Statuses and doubts go to the demo members, while the
// handlers work on teacherStatus_ and doubts_, so loading alone does not touch the live lists.
void DemoStore::LoadFastDoubts(const QJsonObject& doc) {
    fastSubjects_ = doc.value(QLatin1String("subjects")).toArray();
    demoTeacherStatus_ = doc.value(QLatin1String("teacherStatus")).toArray();
    demoDoubts_ = doc.value(QLatin1String("doubts")).toArray();
}

// Takes the larger of the clock and the last value plus one. With 5000 handed out last and the
// clock set back to 4990, the result is 5001, so the order survives clock changes too.
qint64 DemoStore::NextTimestamp() {
    // Rising, even for two messages in one millisecond: the app orders a doubt's messages by it.
    lastTimestamp_ = std::max(now().toMSecsSinceEpoch(), lastTimestamp_ + 1);
    return lastTimestamp_;
}

// Points at the stored object itself, so edits through it change the store. Use it before anything
// is added to doubts_, as growing the list may move its elements. The result is null when no doubt
// has the id.
QJsonObject* DemoStore::Doubt(const QString& id) {
    for (QJsonObject& d : doubts_) {
        if (Str(d, "subjectid_userid_date") == id) return &d;
    }
    return nullptr;
}

// Only builds the object; the caller must add it to doubts_. The loop moves on one second at a
// time until the id is free: with :05 and :06 taken, the doubt gets :07.
QJsonObject DemoStore::NewDoubt(const QString& student, const QString& subject, QDateTime utc) {
    // Two doubts of one student in one subject within a second would share an id.
    while (Doubt(Key({subject, student, ChatDateText(utc)}))) utc = utc.addSecs(1);
    // Taken after the loop so that the date field and the date inside the id agree.
    const QString date = ChatDateText(utc);
    // The empty teacherid is what PartiesOf reads as "not taken yet". The school is fixed here and
    // later decides which teachers can see the doubt.
    return {{"subjectid_userid_date", Key({subject, student, date})}, {"date", date}, {"userid", student},
            {"subjectid", subject}, {"status", kWaiting}, {"teacherid", QString()}, {"lastmessagereceived", 0},
            {"schoolid", StudentSchool(student)}, {"messages", QJsonArray()}};
}

// Appends a message to the given doubt, whether or not it is in doubts_ yet, and returns the
// finished message so that callers can push exactly what was stored.
QJsonObject DemoStore::AddMessage(QJsonObject& doubt, const NewMessage& m, QDateTime utc, qint64 timestamp) {
    // Without a valid time the message is stamped now, and the timestamp passed in is replaced as
    // well. A caller that gives a valid time must give a matching timestamp, and lastTimestamp_
    // does not advance.
    if (!utc.isValid()) {
        utc = now().toUTC();
        timestamp = NextTimestamp();
    }
    QString uuid = m.uuid;
    // A client's own uuid is kept, because HasMessage uses it to recognise a repeated upload; one
    // is generated only when it is empty.
    if (uuid.isEmpty()) uuid = QUuid::createUuid().toString(QUuid::Id128);
    const QJsonObject message{
        {"fastdoubtid", Str(doubt, "subjectid_userid_date")}, {"uuid", uuid}, {"date", ChatDateText(utc)},
        {"timestamp", timestamp}, {"senderid", m.sender}, {"message", m.text}, {"alreadyviewed", "false"},
        {"serverReceived", 1}, {"filetype", m.filetype}, {"fileurl", m.fileurl}, {"thumburl", m.thumburl},
    };
    // toArray gives a copy, so the longer array has to be put back into the doubt or the message
    // would be lost.
    QJsonArray messages = doubt.value(QLatin1String("messages")).toArray();
    messages.append(message);
    doubt.insert(QStringLiteral("messages"), messages);
    doubt.insert(QStringLiteral("lastmessagereceived"), timestamp);
    return message;
}

// Lists each teacher of the subject who works at the school once, whatever their status: an
// unavailable teacher still follows waiting doubts.
QStringList DemoStore::TeachersOf(const QString& subjectid, const QString& schoolid) const {
    QStringList out;
    for (const QJsonValue& v : teacherStatus_) {
        const QJsonObject t = v.toObject();
        const QString id = Str(t, "userid");
        if (Str(t, "subjectid") == subjectid && SchoolsOf(id).contains(schoolid) && !out.contains(id)) out << id;
    }
    return out;
}

// The answer depends on teacherid, so code that changes that field must take this list first if
// the previous parties are to be told.
QStringList DemoStore::PartiesOf(const QJsonObject& doubt) const {
    QStringList out{Str(doubt, "userid")};
    // Until a teacher takes the doubt, every teacher of the subject follows it.
    if (!Str(doubt, "teacherid").isEmpty()) out << Str(doubt, "teacherid");
    else out << TeachersOf(Str(doubt, "subjectid"), Str(doubt, "schoolid"));
    return out;
}

// Works on a copy: the teacher's record is looked up at each read and is not saved inside the
// doubt. A doubt nobody has taken gets no teacherinfo.
QJsonObject DemoStore::DoubtForStudent(const QJsonObject& d) const {
    QJsonObject o = d;
    if (!Str(d, "teacherid").isEmpty()) o.insert(QStringLiteral("teacherinfo"), UserRecord(Str(d, "teacherid")));
    return Shape<Getdata_db::FastDoubtUserId>(o);
}

QJsonObject DemoStore::DoubtForTeacher(const QJsonObject& d) const {
    QJsonObject o = d;
    if (!Str(d, "teacherid").isEmpty()) o.insert(QStringLiteral("teacherinfo"), UserRecord(Str(d, "teacherid")));
    // The teacher's side also needs to know who asks and from which school, which the doubt holds
    // only as ids.
    o.insert(QStringLiteral("studentinfo"), UserRecord(Str(d, "userid")));
    o.insert(QStringLiteral("studentschoolinfo"), SchoolRecord(Str(d, "schoolid")));
    return Shape<Getdata_db::FastDoubtSubjectId>(o);
}

// Lists the subjects of the student's level, each marked available when at least one of its
// teachers at the student's school is.
QJsonArray DemoStore::DoubtSubjects(const QString& userid) const {
    const QString level = StudentLevel(userid), school = StudentSchool(userid);
    QJsonArray out;
    for (const QJsonValue& v : fastSubjects_) {
        const QJsonObject s = v.toObject();
        if (!util::Contains(s.value(QLatin1String("levels")).toArray(), level)) continue;
        bool available = false;
        for (const QString& teacher : TeachersOf(Str(s, "subjectid"), school)) {
            for (const QJsonValue& tv : teacherStatus_) {
                const QJsonObject t = tv.toObject();
                // One match is enough, and later teachers cannot undo it: Available followed by
                // Unavailable stays available. A subject without teachers stays unavailable.
                available |= Str(t, "userid") == teacher && Str(t, "subjectid") == Str(s, "subjectid") &&
                             Str(t, "status") == QLatin1String("Available");
            }
        }
        out.append(Shape<Getdata_db::FastDoubtLevelSubjectList>(
            {{"subjectid", Str(s, "subjectid")}, {"levelid", level},
             {"position", s.value(QLatin1String("position")).toInt()},
             {"status", available ? QStringLiteral("Available") : QStringLiteral("Unavailable")}}));
    }
    return out;
}

Reply DemoStore::StudentDoubts(const Request& r) {
    const QString user = r.Query("userid");
    if (!HasUser(user)) return Reply::Text(QStringLiteral("usuário desconhecido: ") + user, 404);
    QJsonArray list;
    // Takes doubts of every status, closed ones included; the history handler is the one that
    // filters by status.
    for (const QJsonObject& d : doubts_) {
        if (Str(d, "userid") == user) list.append(DoubtForStudent(d));
    }
    return Reply::Json(Shape<Getdata_db::FastDoubtList>({{"fastDoubtList", list},
                                                         {"fastDoubtLevelSubjectList", DoubtSubjects(user)}}));
}

Reply DemoStore::StudentDoubtHistory(const Request& r) {
    QJsonArray out;
    for (const QJsonObject& d : doubts_) {
        if (Str(d, "userid") == r.Query("userid") && IsHistoric(Str(d, "status"))) out.append(DoubtForStudent(d));
    }
    return Reply::Json(out);
}

// Serves both teacher lists, limited to one subject and the teacher's schools. The history also
// shows closed doubts that nobody took, such as one canceled while waiting. The current list keeps
// everything this teacher took, whatever its status.
Reply DemoStore::DoubtsOfSubject(const Request& r, bool historic) {
    const QString teacher = r.Query("userid");
    const QStringList schools = SchoolsOf(teacher);
    QJsonArray out;
    for (const QJsonObject& d : doubts_) {
        if (Str(d, "subjectid") != r.Query("subjectid") || !schools.contains(Str(d, "schoolid"))) continue;
        const QString status = Str(d, "status"), taker = Str(d, "teacherid");
        // Waiting doubts are everyone's; the others belong to the teacher who took them.
        const bool keep = historic ? IsHistoric(status) && (taker == teacher || taker.isEmpty())
                                   : status == kWaiting || taker == teacher;
        if (keep) out.append(DoubtForTeacher(d));
    }
    return Reply::Json(out);
}

Reply DemoStore::SubjectDoubts(const Request& r) {
    return DoubtsOfSubject(r, false);
}

Reply DemoStore::SubjectDoubtHistory(const Request& r) {
    return DoubtsOfSubject(r, true);
}

Reply DemoStore::CreateDoubt(const QString& student, const QString& subject, const NewMessage& first) {
    Reply reply;
    // A refused doubt leaves the store untouched; the reason goes back as an error push, not as an
    // HTTP status.
    if (!HasUser(student) || subject.trimmed().isEmpty()) {
        reply.pushes.push_back(ErrorPush(student, QStringLiteral("dúvida sem aluno ou sem disciplina")));
        return reply;
    }
    QJsonObject doubt = NewDoubt(student, subject, now().toUTC());
    // The first message goes in before the doubt is copied into doubts_; added afterwards to this
    // local object, it would be missing from the store.
    const QJsonObject m = AddMessage(doubt, first);
    doubts_.push_back(doubt);
    // The creator learns the new doubt's id from this echo; its chat stays locked without it.
    reply.pushes.push_back({student, Compact({
        {"type", "create_fastdoubt"}, {"uuid", Str(m, "uuid")},
        {"subjectid_userid_date", Str(doubt, "subjectid_userid_date")}, {"subjectid", subject}, {"userid", student},
        {"teacherid", QString()}, {"status", kWaiting}, {"date", Str(m, "date")}, {"message", Str(m, "message")},
        {"alreadyviewed", "false"}, {"serverReceived", 1}, {"filetype", Str(m, "filetype")},
        {"fileurl", Str(m, "fileurl")}, {"thumburl", Str(m, "thumburl")},
    })});
    // Teachers are told to refresh instead of getting the doubt itself, because their lists need
    // the fuller record of DoubtForTeacher.
    PushAll(reply, TeachersOf(subject, Str(doubt, "schoolid")), Refresh(), student);
    reply.changed = true;
    return reply;
}

Reply DemoStore::UploadImage(const Request& r) {
    // The app sends a 768-wide JPEG and its 256-wide thumbnail; far more than that is not a chat picture.
    if (r.Body("imagebase64").size() + r.Body("thumbbase64").size() > kMaxUploadBase64) {
        return Reply::Text(QStringLiteral("imagem grande demais"), 413);
    }
    // Strict decoding: by default Qt skips characters that are not Base64, and a damaged upload
    // would decode to wrong bytes.
    const auto image = QByteArray::fromBase64Encoding(r.Body("imagebase64").toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto thumb = QByteArray::fromBase64Encoding(r.Body("thumbbase64").toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The thumbnail may be empty but must not be malformed; the picture itself must hold at least
    // one byte.
    if (!image || !thumb || image.decoded.isEmpty()) return Reply::Text(QStringLiteral("imagem não é Base64"), 400);
    const QString sender = r.Body("userid"), uuid = r.Body("uuid");
    const bool create = r.Body("fastdoubtid").trimmed().isEmpty();
    if (!HasUser(sender)) return Reply::Text(QStringLiteral("usuário desconhecido: ") + sender, 404);
    // A retry of an upload whose answer was lost: the picture is there already.
    if (!uuid.trimmed().isEmpty() && HasMessage(uuid)) return Reply::Text(QStringLiteral("OK"));
    QJsonObject* doubt = nullptr;
    if (create) {
        // Only a student opens a doubt; a teacher's picture goes to a doubt already taken.
        if (ProfileKind(sender).contains(QLatin1String("Teacher"))) {
            return Reply::Text(QStringLiteral("imagem de professor sem dúvida"), 400);
        }
    } else {
        // The checks run from unknown doubt (404) to outsider (403) to closed doubt (409), all
        // before StoreUpload, so an upload refused here stores no picture. While a doubt waits,
        // every teacher of its subject at that school counts as a party.
        doubt = Doubt(r.Body("fastdoubtid"));
        if (!doubt) return Reply::Text(QStringLiteral("dúvida desconhecida: ") + r.Body("fastdoubtid"), 404);
        if (!PartiesOf(*doubt).contains(sender)) return Reply::Text(QStringLiteral("não participa desta dúvida"), 403);
        if (IsHistoric(Str(*doubt, "status"))) return Reply::Text(QStringLiteral("dúvida encerrada"), 409);
    }
    NewMessage m;
    m.sender = sender;
    m.uuid = uuid;
    m.filetype = QStringLiteral("image");
    // Bytes that are not a picture are kept all the same: the app shows a broken-picture mark.
    m.fileurl = QStringLiteral("{base}/media/upload/") + StoreUpload(QStringLiteral("chat"), image.decoded);
    // Without a thumbnail the full picture stands in, so thumburl is filled either way. The {base}
    // marker is stored as written, which keeps the server's address out of the saved message.
    m.thumburl = thumb.decoded.isEmpty() ? m.fileurl
                                         : QStringLiteral("{base}/media/upload/") +
                                               StoreUpload(QStringLiteral("chat-mini"), thumb.decoded);
    // Sent before the doubt exists, the picture opens it.
    if (create) {
        // CreateDoubt answers through pushes alone, so the HTTP body is filled in here to match
        // the answer for an existing doubt.
        Reply reply = CreateDoubt(m.sender, r.Body("student_subjectid"), m);
        reply.body = "OK";
        reply.contentType = "text/plain; charset=utf-8";
        return reply;
    }
    const QJsonObject message = AddMessage(*doubt, m);
    Reply reply = Reply::Text(QStringLiteral("OK"));
    // The sender is left out because the HTTP answer already confirms the picture, unlike a
    // chat_message, whose sender needs the echo.
    PushAll(reply, PartiesOf(*doubt), ChatPush(message), m.sender);
    reply.changed = true;
    return reply;
}

bool DemoStore::HasMessage(const QString& uuid) const {
    for (const QJsonObject& d : doubts_) {
        for (const QJsonValue& v : d.value(QLatin1String("messages")).toArray()) {
            if (Str(v.toObject(), "uuid") == uuid) return true;
        }
    }
    return false;
}

Reply DemoStore::HistoricMessage(const Request&) {
    return Reply::Text(QStringLiteral("OK"));
}

// Handles first the two types that do not refer to an existing doubt, then looks up the doubt for
// the rest. Effects on other users travel as pushes, and changed is set only where stored data was
// altered.
Reply DemoStore::OnSocketMessage(const QString& type, const QJsonObject& msg) {
    const QString user = Str(msg, "userid");
    Reply reply;
    reply.body.clear();
    if (type == QLatin1String("create_fastdoubt")) {
        NewMessage first;
        first.sender = user;
        first.text = Str(msg, "message");
        first.uuid = Str(msg, "uuid");
        // An empty filetype keeps the default of NewMessage, whereas fileurl is taken whenever the
        // key is present, even if empty.
        if (!Str(msg, "filetype").isEmpty()) first.filetype = Str(msg, "filetype");
        if (msg.contains(QLatin1String("fileurl"))) first.fileurl = Str(msg, "fileurl");
        return CreateDoubt(user, Str(msg, "student_subjectid"), first);
    }
    if (type == QLatin1String("teacher_status")) {
        const QString subject = Str(msg, "teacher_subjectid"), status = Str(msg, "teacher_status");
        if (subject.isEmpty() || (status != QLatin1String("Available") && status != QLatin1String("Unavailable"))) {
            reply.pushes.push_back(ErrorPush(user, QStringLiteral("disponibilidade inválida")));
            return reply;
        }
        QJsonObject entry{{"userid", user}, {"subjectid", subject}, {"status", status}};
        bool found = false;
        // Replaces the teacher's entry for this subject in place, so the pair is not listed twice.
        // No push follows: students see the new status when they next read their subjects.
        for (qsizetype i = 0; i < teacherStatus_.size(); ++i) {
            const QJsonObject t = teacherStatus_[i].toObject();
            if (Str(t, "userid") == user && Str(t, "subjectid") == subject) {
                teacherStatus_[i] = entry;
                found = true;
            }
        }
        if (!found) teacherStatus_.append(entry);
        reply.changed = true;
        return reply;
    }

    const QString id = Str(msg, "fastdoubtid");
    if (type == QLatin1String("istyping") || type == QLatin1String("alreadyviewed")) {
        if (id.trimmed().isEmpty()) return reply;  // no doubt open in the chat
    }
    QJsonObject* doubt = Doubt(id);
    const bool known = type == QLatin1String("chat_message") || type == QLatin1String("istyping") ||
                       type == QLatin1String("alreadyviewed") || type == QLatin1String("teacher_accept") ||
                       type == QLatin1String("fastdoubt_status");
    // Tested before the missing doubt, so that an unknown type without an id is reported as a bad
    // type and not as an unknown doubt.
    if (!known) {
        reply.pushes.push_back(ErrorPush(user, QStringLiteral("tipo de mensagem desconhecido: ") + type));
        return reply;
    }
    if (!doubt) {
        reply.pushes.push_back(ErrorPush(user, QStringLiteral("dúvida desconhecida: ") + id));
        return reply;
    }

    if (type == QLatin1String("chat_message")) {
        NewMessage m;
        m.sender = user;
        m.text = Str(msg, "message");
        m.uuid = Str(msg, "uuid");
        if (!Str(msg, "filetype").isEmpty()) m.filetype = Str(msg, "filetype");
        if (msg.contains(QLatin1String("fileurl"))) m.fileurl = Str(msg, "fileurl");
        const QJsonObject message = AddMessage(*doubt, m);
        // The sender's own copy is its only delivery mark.
        PushAll(reply, QStringList{user} + PartiesOf(*doubt), ChatPush(message));
        reply.changed = true;
    } else if (type == QLatin1String("istyping")) {
        // Typing is only passed on to the others; nothing is stored, so changed stays unset.
        PushAll(reply, PartiesOf(*doubt),
                Compact({{"action", "onMessage"}, {"type", "istyping"}, {"fastdoubtid", id}, {"userid", user},
                         {"istyping", Str(msg, "istyping")}}),
                user);
    } else if (type == QLatin1String("alreadyviewed")) {
        QJsonArray messages = doubt->value(QLatin1String("messages")).toArray();
        for (qsizetype i = 0; i < messages.size(); ++i) {
            QJsonObject m = messages[i].toObject();
            // Marks every message from anyone but the reader, not just the latest. The value is
            // the text "true", since Str would read a JSON boolean as empty.
            if (Str(m, "senderid") != user) m.insert(QStringLiteral("alreadyviewed"), QStringLiteral("true"));
            messages[i] = m;
        }
        doubt->insert(QStringLiteral("messages"), messages);
        // Only the other side: an echo would mark the reader's own bubbles as read.
        PushAll(reply, PartiesOf(*doubt),
                Compact({{"action", "onMessage"}, {"type", "alreadyviewed"}, {"fastdoubtid", id}, {"userid", user}}),
                user);
        reply.changed = true;
    } else if (type == QLatin1String("teacher_accept")) {
        // The first teacher wins: once bob has accepted, eva's request finds the doubt no longer
        // waiting and gets an error.
        if (Str(*doubt, "status") != kWaiting) {
            reply.pushes.push_back(ErrorPush(user, QStringLiteral("a dúvida não está aguardando professor")));
            return reply;
        }
        // Read before teacherid is set. Afterwards PartiesOf returns just the student and the
        // taker, and the other teachers would keep showing the doubt as waiting.
        const QStringList before = PartiesOf(*doubt);
        doubt->insert(QStringLiteral("status"), kAccepted);
        doubt->insert(QStringLiteral("teacherid"), user);
        PushAll(reply, before + QStringList{user}, Refresh());
        reply.changed = true;
    } else {  // fastdoubt_status
        const QString status = Str(msg, "fastdoubt_status");
        // Accepted is not allowed here, because it must be set together with a teacherid, which
        // teacher_accept does.
        if (status != kCompleted && status != kCanceled && status != kWaiting) {
            reply.pushes.push_back(ErrorPush(user, QStringLiteral("estado de dúvida inválido: ") + status));
            return reply;
        }
        // Taken before the change so that a teacher who leaves is told too. If bob hands ana's
        // doubt back and eva also teaches the subject, ana, bob and eva each get one refresh.
        const QStringList before = PartiesOf(*doubt);
        doubt->insert(QStringLiteral("status"), status);
        // A teacher who leaves hands the doubt back to every teacher of the subject.
        if (status == kWaiting) doubt->insert(QStringLiteral("teacherid"), QString());
        PushAll(reply, before + TeachersOf(Str(*doubt, "subjectid"), Str(*doubt, "schoolid")), Refresh());
        reply.changed = true;
    }
    return reply;
}

// Rebuilds the list without this teacher and subject pair, then appends the new status. An empty
// status just removes the pair, and TeachersOf no longer returns the teacher for that subject. It
// reports no change and pushes nothing, so that is left to the caller.
void DemoStore::SetTeacherStatus(const QString& userid, const QString& subjectid, const QString& status) {
    QJsonArray kept;
    for (const QJsonValue& v : teacherStatus_) {
        const QJsonObject t = v.toObject();
        if (Str(t, "userid") != userid || Str(t, "subjectid") != subjectid) kept.append(t);
    }
    if (!status.isEmpty()) kept.append(QJsonObject{{"userid", userid}, {"subjectid", subjectid}, {"status", status}});
    teacherStatus_ = kept;
}

}  // namespace backend
