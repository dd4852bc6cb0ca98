/*
 * Carries a picture from the gallery or the camera to the back end. A pick gives a path request;
 * Attach waits for it, has a worker decode and encode the file, and passes the result to Deliver,
 * which fixes the request body and starts Post_UploadImage. The destination doubt and subject are
 * read before the first wait, so opening another chat meanwhile does not redirect the picture.
 * uploads_ counts the uploads in flight: Deliver clears the chat's Update_ChatDataAndLists, and
 * UploadEnded sets it again and asks for fresh lists when the count is back at zero.
 */
#include "doubts/Select_FileToSend.h"

#include <QImageReader>
#include <QtConcurrent/QtConcurrent>
#include <cmath>

#include "doubts/Chat_Card_Message.h"
#include "doubts/Chat_WebSocket.h"
#include "doubts/ProfessorArea.h"
#include "doubts/StudentArea.h"
#include "platform/runtime/RetryPacer.h"
#include "platform/services/Camera.h"
#include "platform/services/Guid.h"
#include "platform/services/Log.h"
#include "platform/services/Pictures.h"
#include "platform/services/Prefs.h"
#include "platform/services/Video.h"
#include "shell/StoredLogin.h"
#include "ui/Toast.h"

namespace {

// A negative quality selects the default of the JPEG encoder, as kCamera does for both its picture
// and its thumbnail.
std::string Encode(const QImage& image, int quality) {
    return pictures::ToBase64(pictures::EncodeJpeg(image, quality < 0 ? pictures::kDefaultJpegQuality : quality));
}

// A 4000x3000 photo becomes 640x480 for the camera shape (k = 0.16) and 768x576 for the gallery
// shape. A 300x200 one stays as it is for the camera, since k is capped at 1, but grows to 768x512
// for the gallery. The floor of 1 keeps a very thin picture from rounding to an empty size.
QSize Target(QSize source, const Select_FileToSend::Shape& shape) {
    if (source.isEmpty()) return {};
    if (shape.fitWithin) {
        const double k = std::min(1.0, double(shape.size) / std::max(source.width(), source.height()));
        return {std::max(1, int(std::lround(source.width() * k))), std::max(1, int(std::lround(source.height() * k)))};
    }
    return {shape.size, std::max(1, int(std::lround(double(shape.size) / source.width() * source.height())))};
}

// A file decoded straight at (about) the size it is sent at: a phone's 12-megapixel photo is
// never held whole.
QImage ReadScaled(const std::string& path, const Select_FileToSend::Shape& shape) {
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    QSize raw = reader.size();
    // The reader's size is that of the stored pixels, before the orientation is applied. The
    // quarter turns share the Rotate90 bit, so this one test tells when width and height must be
    // swapped.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    if (raw.isValid()) {
        const QSize shown = turned ? raw.transposed() : raw;
        const QSize target = Target(shown, shape);
        // Decoding to twice the target keeps the final bilinear step sharp.
        if (shown.width() > 2 * target.width() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            // The scaled size applies before the turn, so it is swapped back. A photo stored as
            // 4000x3000 and shown as 3000x4000 has a gallery target of 768x1024, is wanted at
            // 1536x2048, and is therefore decoded at 2048x1536.
            const QSize decode = QSize(target.width() * 2, target.height() * 2);
            reader.setScaledSize(turned ? decode.transposed() : decode);
        }
    }
    QImage image = reader.read();
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

std::string Select_FileToSend::EncodeImageToBase64(QImage& image) {
    if (image.isNull()) return {};
    image = pictures::ScaleToWidth(image, kGallery.size);
    return Encode(image, kGallery.quality);
}

std::string Select_FileToSend::Thumb_EncodeImageToBase64(QImage& image) {
    if (image.isNull()) return {};
    image = pictures::ScaleToWidth(image, kGallery.thumbSize);
    return Encode(image, kGallery.thumbQuality);
}

Select_FileToSend::Attachment Select_FileToSend::EncodeFile(const std::string& path, const Shape& shape) {
    Attachment out;
    QImage image = ReadScaled(path, shape);
    if (image.isNull()) {
        out.error = "não é uma imagem legível";
        return out;
    }
    // The decoded image may still be up to about twice the target, or its full size when the
    // format cannot scale while decoding; this step brings it to the size that is sent.
    out.picture = pictures::Scale(image, Target(image.size(), shape));
    Shape thumb = shape;
    // The thumbnail keeps the fitting rule of its shape and is cut from the scaled picture, not
    // from the file: 768x576 gives 256x192 in the gallery shape, 640x480 gives 360x270 in the
    // camera shape.
    thumb.size = shape.thumbSize;
    const QImage small = pictures::Scale(out.picture, Target(out.picture.size(), thumb));
    out.base64 = Encode(out.picture, shape.quality);
    out.thumbBase64 = Encode(small, shape.thumbQuality);
    out.ok = !out.base64.empty() && !out.thumbBase64.empty();
    if (!out.ok) out.error = "falha ao codificar";
    return out;
}

void Select_FileToSend::Show_Options() {
    show = !show;
    if (Object* panel = Camera_Viewer.get()) panel->SetActive(show);
}

bool Select_FileToSend::NewDoubtWaits() {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat || !chat->NewDoubtWaits()) return false;
    Log("Imagem não escolhida: a nova dúvida ainda espera o servidor");
    if (Toast* toast = Find<Toast>(true)) toast->ShowToast(kWaitForDoubt, ToastOptions::Timed(3, false));
    return true;
}

void Select_FileToSend::Pick_Galery() {
    base64.clear();
    Log("Escolher imagem");
    if (!services().picker || NewDoubtWaits()) return;
    PathRequestPtr request = services().picker->PickImage(kPickTitle);
    if (!request) return;
    Log(std::string("Permission result: ") + std::string(PermissionName(request->GetPermission())));
    StartRoutine(Attach(request, kGallery));
}

void Select_FileToSend::TakePicture() {
    if (!services().camera || NewDoubtWaits()) return;
    PhotoOptions options;
    options.maxSize = 512;
    PathRequestPtr request = services().camera->TakePicture(options);
    if (!request) {
        Log("catch câmera indisponível");
        return;
    }
    StartRoutine(Attach(request, kCamera));
}

void Select_FileToSend::RecordVideo() {
    if (!services().camera) return;
    PathRequestPtr request = services().camera->RecordVideo(VideoOptions{});
    if (!request) return;
    // The lambda captures nothing: the request is a parameter, so it is copied into the
    // coroutine's frame and outlives the lambda object, which is gone by the time the wait ends.
    StartRoutine([](Select_FileToSend& self, PathRequestPtr r) -> Routine {
        co_await Until([&] { return r->Done(); });
        if (!r->Path()) co_return;
        Log("Video path: " + *r->Path());
        if (self.services().video) self.services().video->PlayFullScreen("file://" + *r->Path());
    }(*this, request));
}

Routine Select_FileToSend::Attach(PathRequestPtr request, Shape shape) {
    // The picture belongs to the chat it was picked in, whatever the user opens meanwhile.
    Destination to;
    if (Chat_WebSocket* chat = Lazy(chat_WebSocket, true)) {
        to.fastdoubtid = chat->fastdoubtIdResult;
        to.subjectid = chat->SubjectID;
    }
    co_await Until([&] { return request->Done(); });
    // Cancelled: nothing changes and nothing is sent.
    if (!request->Path()) co_return;
    const std::string path = *request->Path();
    Log("Image path: " + path);
    // The worker gets copies of the path and shape and touches nothing of the component. The main
    // thread polls the future, so result() below does not block.
    auto job = std::make_shared<QFuture<Attachment>>(QtConcurrent::run([path, shape] { return EncodeFile(path, shape); }));
    co_await Until([&] { return job->isFinished(); });
    const Attachment attachment = job->result();
    if (const auto info = pictures::ReadInfo(path)) {
        Log("orientation: " + std::string(pictures::OrientationName(info->orientation)));
        Log("height: " + std::to_string(info->height));
        Log("width: " + std::to_string(info->width));
        Log("type: " + info->mimeType);
    }
    if (!attachment.ok) {
        // Never the previous picture's texts: nothing goes out.
        Log("Couldn't load texture from " + path + " (" + attachment.error + ")");
        co_return;
    }
    Deliver(attachment, to);
}

// openNow makes the other overload treat the open chat as the destination without checking that it
// is shown.
void Select_FileToSend::Deliver(const Attachment& attachment) {
    Destination here;
    if (Chat_WebSocket* chat = Lazy(chat_WebSocket, true)) here = {chat->fastdoubtIdResult, chat->SubjectID, true};
    Deliver(attachment, here);
}

void Select_FileToSend::Deliver(const Attachment& attachment, const Destination& to) {
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat) return;
    // Both the doubt and the subject must match: two chats without a doubt yet have the same empty
    // id and differ by subject alone.
    const bool sameChat = to.openNow || (chat->ChatShown() && chat->fastdoubtIdResult == to.fastdoubtid &&
                                         chat->SubjectID == to.subjectid);
    if (!sameChat && to.fastdoubtid.empty()) {
        // Picked before the doubt existed, in a chat left since: sent now it would open a doubt
        // nobody asked for.
        Log("Imagem descartada: a conversa em que foi escolhida foi fechada");
        if (Toast* toast = Find<Toast>(true)) toast->ShowToast(kPictureDropped, ToastOptions::Timed(3, false));
        return;
    }
    base64 = attachment.base64;
    thumbBase64 = attachment.thumbBase64;
    // While this is false, the student's list routine drops the answer it gets and keeps its
    // duties for later, so a list read during the upload does not redraw the chat.
    chat->Update_ChatDataAndLists = false;
    // One id ties the bubble, the new doubt and the upload body together; UploadEnded uses it to
    // find the bubble of a refused picture.
    const std::string uuid = NewGuid();
    // Its bubble only in its own chat; elsewhere it goes to its doubt unseen.
    if (sameChat) chat->Send_File_Chat(uuid, "image", attachment.picture);
    // With no doubt open the picture opens the chat's doubt, as a first text would.
    if (sameChat && to.fastdoubtid.empty()) chat->BeginPictureDoubt(uuid, attachment.picture);
    // The body is fixed now: a retry sends this picture to this doubt whatever the chat shows then.
    UploadImage_Chat body;
    body.userid = services().prefs->GetString("UserID");
    body.student_subjectid = to.subjectid;
    body.fastdoubtid = to.fastdoubtid.empty() ? std::string(" ") : to.fastdoubtid;
    body.thumbbase64 = thumbBase64;
    body.imagebase64 = base64;
    body.uuid = uuid;
    uploadImg = body;
    // Counted before the routine starts, so UploadEnded finds the upload in the count however soon
    // it runs.
    ++uploads_;
    StartRoutine(Post_UploadImage(std::move(body)));
}

// Tries without a limit on the count. Transport errors, 5xx, 408 and 429 lead to a pause and
// another attempt; the remaining 4xx replies end the upload as refused. The body is serialized
// once, so the attempts send the same text, with the same uuid.
Routine Select_FileToSend::Post_UploadImage(UploadImage_Chat body) {
    const std::string url = RestUrl(services(), "/prod/fastdoubt/upload/image");
    const std::string text = json::Write(body);
    for (RetryPacer pacer;; co_await pacer.Pause()) {
        // A picture on a weak uplink may take minutes: only a transfer that stops moving fails.
        HttpRequest request{"POST", url, text, JsonHeaders(), 0, kAnswerSilenceSeconds};
        const HttpReply reply = co_await services().http->Send(std::move(request));
        if (reply.Ok()) {
            // The answer is a short text; the body is never logged (it is the picture).
            Log("Post image uploaded with sucessfull: " + reply.text.substr(0, 80));
            UploadEnded(body, true);
            co_return;
        }
        Log("Upload de imagem (" + std::to_string(text.size()) + " bytes): " +
            (reply.error.empty() ? std::to_string(reply.status) : reply.error));
        // Refused for good: sending it again would never help.
        const bool refused = reply.status >= 400 && reply.status < 500 && reply.status != 408 && reply.status != 429;
        if (refused) {
            UploadEnded(body, false);
            co_return;
        }
    }
}

void Select_FileToSend::UploadEnded(const UploadImage_Chat& body, bool stored) {
    // With two pictures under way, the first to end takes the count from 2 to 1 and returns
    // further down; the second brings it to 0 and triggers the reading of the lists.
    uploads_ = std::max(0, uploads_ - 1);
    Chat_WebSocket* chat = Lazy(chat_WebSocket, true);
    if (!chat) return;
    if (!stored) {
        if (Chat_Card_Message* bubble = chat->BubbleByUuid(body.uuid.Str())) bubble->MarkFailed();
        chat->PictureDoubtRefused(body.uuid.Str());
    }
    // The lists are read again once no picture is on its way.
    if (uploads_ > 0) return;
    chat->Update_ChatDataAndLists = true;
    // For a picture that opened a new doubt this is the single space put in by Deliver, not an
    // empty string.
    const std::string id = body.fastdoubtid.Str();
    if (chat->isStudent) {
        if (StudentArea* area = Find<StudentArea>(true)) area->Call_Coroutine_Doubts(true, false, id);
    } else if (ProfessorArea* area = Find<ProfessorArea>(true)) {
        area->Call_Coroutine_Doubts(true, false, id);
    }
}
