#pragma once
// The messages of the WebSocket back end. Outgoing records are written as compact JSON with
// their fields in this order (action and type first); pushed records are read by key, and a key
// a push leaves out stays absent (never "").
#include <cstdint>

#include "platform/json/Json.h"
#include "shell/PushedMessages.h"

namespace ws {

// ---- Outgoing -------------------------------------------------------------------------------

struct UpdateConnection {
    Text action;
    Text type;
    Text userid;
    Text os;  // "Android", "iPhone" or "PC"
};
JSON_RECORD(UpdateConnection, action, type, userid, os)

struct PingChat {
    Text action = "onMessage";
    Text type = "ping";
    Text userid;
};
JSON_RECORD(PingChat, action, type, userid)

struct Create_FastDoubt {
    Text action;
    Text type;
    Text filetype;
    Text fileurl;
    Text message;
    Text uuid;
    Text userid;
    Text student_subjectid;
};
JSON_RECORD(Create_FastDoubt, action, type, filetype, fileurl, message, uuid, userid, student_subjectid)

struct Message {
    Text action;
    Text type;
    Text filetype;
    Text fileurl;
    Text message;
    Text uuid;
    Text userid;
    Text fastdoubtid;
};
JSON_RECORD(Message, action, type, filetype, fileurl, message, uuid, userid, fastdoubtid)

// Also the record of a pushed typing mark.
struct SendTyping {
    Text action = "onMessage";
    Text type = "istyping";
    Text fastdoubtid = "";
    Text userid = "";
    Text istyping = "false";
};
JSON_RECORD(SendTyping, action, type, fastdoubtid, userid, istyping)

// Also the record of a pushed read mark.
struct MessageAlreadyRead {
    Text action = "onMessage";
    Text type = "alreadyviewed";
    Text fastdoubtid = "";
    Text userid = "";
};
JSON_RECORD(MessageAlreadyRead, action, type, fastdoubtid, userid)

struct TeacherAccept {
    Text action;
    Text type;
    Text userid;
    Text fastdoubtid;
};
JSON_RECORD(TeacherAccept, action, type, userid, fastdoubtid)

struct FastdoubtStatus {
    Text action = "onMessage";
    Text type = "fastdoubt_status";
    Text userid = "prof.name";
    Text fastdoubt_status = "Completed";
    Text fastdoubtid = "";
};
JSON_RECORD(FastdoubtStatus, action, type, userid, fastdoubt_status, fastdoubtid)

struct TeacherStatus {
    Text action = "onMessage";
    Text type;
    Text userid = "prof.name";
    Text teacher_status = "Available";
    Text teacher_subjectid = "SubjectName";
};
JSON_RECORD(TeacherStatus, action, type, userid, teacher_status, teacher_subjectid)

// ---- Pushed ---------------------------------------------------------------------------------

// Every JSON push, read first for its type.
struct MessageReceived {
    Text type;
    Text fastdoubtid;
    Text date;
    Text senderid;
    Text message;
    Text uuid;
    Text alreadyviewed;
    int serverReceived = 0;
    Text fastdoubtid_senderid_date;
    Text firstmessage;
    Text filetype;
    Text fileurl;
    Text thumburl;
};
JSON_RECORD(MessageReceived, type, fastdoubtid, date, senderid, message, uuid, alreadyviewed, serverReceived,
            fastdoubtid_senderid_date, firstmessage, filetype, fileurl, thumburl)

struct MessageReceived_CreateFastdoubt {
    Text uuid;
    Text subjectid_userid_date;
    Text subjectid;
    Text userid;
    Text teacherid;
    Text status;
    Text date;
    Text message;
    Text alreadyviewed;
    int serverReceived = 0;
    Text filetype;
    Text fileurl;
    Text thumburl;
};
JSON_RECORD(MessageReceived_CreateFastdoubt, uuid, subjectid_userid_date, subjectid, userid, teacherid, status, date,
            message, alreadyviewed, serverReceived, filetype, fileurl, thumburl)

struct MessageReceived_ChatMessage {
    Text uuid;
    Text fastdoubtid_senderid_date;
    Text fastdoubtid;
    Text senderid;
    Text message;
    Text alreadyviewed;
    int serverReceived = 0;
    Text date;
    std::int64_t timestamp = 0;
    Text filetype;
    Text fileurl;
    Text thumburl;
};
JSON_RECORD(MessageReceived_ChatMessage, uuid, fastdoubtid_senderid_date, fastdoubtid, senderid, message,
            alreadyviewed, serverReceived, date, timestamp, filetype, fileurl, thumburl)

// Receive_Token and the bare-text pushes are in shell/PushedMessages.h: other pages take them.

// "Android", "iPhone" or "PC" for a platform name of the device.
inline const char* OsName(bool android, bool iphone) { return android ? "Android" : iphone ? "iPhone" : "PC"; }

}  // namespace ws
