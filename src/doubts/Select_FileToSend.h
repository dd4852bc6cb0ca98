#pragma once
#include <QImage>
#include <memory>
#include <string>

#include "platform/json/Json.h"
#include "platform/runtime/Runtime.h"
#include "platform/services/Picker.h"

class Chat_WebSocket;

// Attaches a picture to the doubt open in the chat: from the gallery or the camera, scaled and
// encoded as JPEG and Base64 with a smaller thumbnail off the main thread, shown at once as an
// own picture bubble and uploaded until the back end has it.
class Select_FileToSend final : public Component {
public:
    // Body of POST "/prod/fastdoubt/upload/image".
    struct UploadImage_Chat {
        Text userid = "", student_subjectid = "", fastdoubtid = "", thumbbase64 = "", imagebase64 = "", uuid = "";
    };
    // How a picture file is shaped before it is sent.
    struct Shape {
        bool fitWithin = false;  // fit inside `size` (camera) rather than scale to its width (gallery)
        int size = 768;
        int thumbSize = 256;
        int quality = -1;        // -1: the encoder's default
        int thumbQuality = 50;
    };
    // A picture ready to send, as the worker made it.
    struct Attachment {
        bool ok = false;
        QImage picture;  // as scaled for sending, shown in the bubble
        std::string base64, thumbBase64;
        std::string error;
    };

    std::string base64;
    std::string thumbBase64;
    Ref<Chat_WebSocket> chat_WebSocket;
    Ref<Object> Camera_Viewer;  // the options panel
    bool show = false;
    UploadImage_Chat uploadImg;

    static constexpr Shape kGallery{false, 768, 256, -1, 50};
    static constexpr Shape kCamera{true, 640, 360, -1, -1};
    static constexpr const char* kPickTitle = "Selecione uma imagem";

    void Show_Options();
    void Pick_Galery();
    void TakePicture();
    void RecordVideo();

    // Scales `image` in place to the gallery's width and gives the Base64 of its JPEG; empty when
    // its pixels cannot be read.
    static std::string EncodeImageToBase64(QImage& image);
    static std::string Thumb_EncodeImageToBase64(QImage& image);
    // Reads a picture file at the size it is sent at and encodes it with its thumbnail. Safe on
    // any thread.
    static Attachment EncodeFile(const std::string& path, const Shape& shape);
    // The doubt and subject a picture goes to: those of the chat it was picked in.
    struct Destination {
        std::string fastdoubtid;
        std::string subjectid;
        bool openNow = false;  // whatever chat is open when it is delivered
    };
    static constexpr const char* kPictureDropped = "A imagem não foi enviada: a conversa foi fechada.";
    static constexpr const char* kWaitForDoubt = "Aguarde: sua dúvida ainda está sendo enviada.";
    // On the main thread: the bubble of an encoded picture, then its upload, to the chat it was
    // picked in (its bubble shown only there); without one, to the chat open now.
    void Deliver(const Attachment& attachment);
    void Deliver(const Attachment& attachment, const Destination& to);
    // Sends one upload until the back end has it, with the body it was given.
    Routine Post_UploadImage(UploadImage_Chat body);
    int UploadsRunning() const { return uploads_; }

private:
    // True (with a notice) while the chat's new doubt waits for its id: a picture now would
    // open a second doubt.
    bool NewDoubtWaits();
    Routine Attach(PathRequestPtr request, Shape shape);
    void UploadEnded(const UploadImage_Chat& body, bool stored);

    int uploads_ = 0;
};

JSON_RECORD(Select_FileToSend::UploadImage_Chat, userid, student_subjectid, fastdoubtid, thumbbase64, imagebase64, uuid)
