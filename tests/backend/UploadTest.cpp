// Chat pictures sent over REST: who may send them, where, how big, and a retry after a lost answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BackendTestUtil.h"

namespace backendtest {
namespace {

// Base64 output is plain ASCII, so the Latin-1 conversion loses nothing.
QString B64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

class UploadFixture : public BackendTest {
protected:
    // The id of the first doubt of `student` with `status`.
    QString DoubtOf(const char* student, const char* status) {
        // A reply without the list converts to an empty array, so the loop is skipped and the
        // empty string comes back. Callers check for that before they use the id.
        for (const QJsonValue& v : GetJson("/prod/fastdoubt/user", {{"userid", student}})["fastDoubtList"].toArray())
            if (v.toObject()["status"].toString() == status) return v.toObject()["subjectid_userid_date"].toString();
        return {};
    }
    // Counts by downloading the student's list afresh, so each call sees the current state. -1
    // tells a doubt that is not listed from one that has no messages.
    int MessagesOf(const char* student, const QString& id) {
        for (const QJsonValue& v : GetJson("/prod/fastdoubt/user", {{"userid", student}})["fastDoubtList"].toArray())
            if (v.toObject()["subjectid_userid_date"].toString() == id) return int(v.toObject()["messages"].toArray().size());
        return -1;
    }
    // The thumbnail is the same in every call; only the picture's bytes vary. The whole reply is
    // returned because the tests look at its status, its text or its transport error.
    HttpReply Upload(const char* user, const QString& doubt, const QString& uuid, const QByteArray& image = "foto",
                     const char* subject = "Português") {
        return Post("/prod/fastdoubt/upload/image", {{"userid", user}, {"student_subjectid", subject},
                                                     {"fastdoubtid", doubt}, {"thumbbase64", B64("mini")},
                                                     {"imagebase64", B64(image)}, {"uuid", uuid}});
    }
};

TEST_F(UploadFixture, RefusalsByPartyStatusAndSize) {
    const QString accepted = DoubtOf("u-pedro", "Teacher Accepted");
    const QString completed = DoubtOf("u-ana", "Completed");
    ASSERT_FALSE(accepted.isEmpty());
    ASSERT_FALSE(completed.isEmpty());
    struct Case {
        const char* name;
        const char* user;
        QString doubt;
        QByteArray image;
        int status;
    };
    // Each row breaks one rule. The blank id stands for a doubt not yet opened. The large picture
    // is 7 * 1024 * 1024 = 7340032 bytes, which makes 9786712 Base64 characters; its sender and
    // doubt are a pair that can upload a small one.
    const Case cases[] = {
        {"not a party", "u-ana", accepted, "foto", 403},
        {"closed doubt", "u-ana", completed, "foto", 409},
        {"teacher without a doubt", "u-juliana", " ", "foto", 400},
        {"too large", "u-pedro", accepted, QByteArray(7 * 1024 * 1024, 'x'), 413},
        {"unknown doubt", "u-pedro", "nao-existe", "foto", 404},
    };
    const int before = MessagesOf("u-pedro", accepted);
    for (const Case& c : cases) {
        // Every case gets a uuid of its own, such as "uuid-not-a-party", so no refusal can be
        // confused with the answer to a repeated upload.
        const HttpReply r = Upload(c.user, c.doubt, "uuid-" + QString::fromLatin1(c.name).replace(' ', '-'), c.image);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text;
    }
    EXPECT_EQ(MessagesOf("u-pedro", accepted), before) << "a refused upload adds nothing";
}

TEST_F(UploadFixture, AStoredUuidAnswersOkAndAddsNothingAndAnyBytesAreKept) {
    const QString id = DoubtOf("u-pedro", "Teacher Accepted");
    auto juliana = Connect("u-juliana");
    const int before = MessagesOf("u-pedro", id);
    // Not a picture: stored all the same, for the app to show a broken-picture mark.
    std::size_t j = juliana->texts.size();
    ASSERT_EQ(Upload("u-pedro", id, "eeee", "isto não é imagem").text, "OK");
    // The search starts at j, taken before the upload, so an older push cannot satisfy it.
    const auto pushed = juliana->WaitForType("chat_message", j);
    ASSERT_TRUE(pushed);
    // The accented text went through Base64 as raw bytes and must come back from the stored file
    // byte for byte.
    EXPECT_EQ(Wait(http.Get((*pushed)["fileurl"].toString().toStdString())).text, "isto não é imagem");
    j = juliana->texts.size();
    // Same uuid, other bytes: this call sends the default "foto". The uuid alone makes it a
    // repeat, so the answer is OK and the count below stays at one more than before.
    ASSERT_EQ(Upload("u-pedro", id, "eeee").text, "OK");
    EXPECT_EQ(MessagesOf("u-pedro", id), before + 1);
    // Nothing new was pushed: a later push is the first after the repeat.
    ASSERT_TRUE(server->PushText("u-juliana", "marca"));
    ASSERT_TRUE(juliana->WaitFor([](const std::string& t) { return t == "marca"; }));
    // Had the repeat pushed a chat_message, that frame would sit at index j and the marker after
    // it.
    EXPECT_EQ(juliana->texts[j], "marca");
}

TEST_F(UploadFixture, ALostAnswerIsCarriedOutAndTheRetryLeavesOneMessage) {
    const QString id = DoubtOf("u-pedro", "Teacher Accepted");
    const int before = MessagesOf("u-pedro", id);
    // Until cleared: the HTTP client may send again on its own once the connection drops.
    server->LoseAnswer("/prod/fastdoubt/upload/image");
    // The uuid "ffff" is used again for the retry below, which is what ties the two uploads
    // together.
    const HttpReply lost = Upload("u-pedro", id, "ffff");
    EXPECT_TRUE(lost.transportError) << lost.status << " " << lost.text;
    // Must come before the retry, or its answer would be lost as well.
    server->ClearFaults();
    // One message, even if the HTTP client repeated the request by itself: the repeats carry the
    // same uuid.
    EXPECT_EQ(MessagesOf("u-pedro", id), before + 1) << "carried out";
    EXPECT_EQ(Upload("u-pedro", id, "ffff").text, "OK");
    EXPECT_EQ(MessagesOf("u-pedro", id), before + 1);

    // The same over the admin path, until cleared.
    ASSERT_EQ(Post("/admin/lose", {{"path", "/prod/remoteconfig"}}).status, 200);
    EXPECT_TRUE(Get("/prod/remoteconfig", {{"schoolid", "aurora"}}).transportError);
    // The same call also lifts a fault that was set over REST, as the next request shows.
    server->ClearFaults();
    EXPECT_TRUE(Get("/prod/remoteconfig", {{"schoolid", "aurora"}}).Ok());
    // Not just any path is taken: "/fora" gets 400 where "/prod/remoteconfig" got 200.
    EXPECT_EQ(Post("/admin/lose", {{"path", "/fora"}}).status, 400);
}

}  // namespace
}  // namespace backendtest
