/*
 * Lets the user choose one image in a dialog and delivers the answer through a shared request.
 * PickImage returns at once; the dialog's signals finish the request later, with a path or with
 * nothing. dialog_ tracks the open dialog and turns away a second pick meanwhile.
 */
#include "platform/qt/QtPicker.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

#include "platform/services/Log.h"

QtGalleryPicker::QtGalleryPicker(QString startFolder) : startFolder_(std::move(startFolder)) {
    if (startFolder_.isEmpty()) startFolder_ = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

// Deleting an open dialog emits destroyed, which finishes a request still waiting.
QtGalleryPicker::~QtGalleryPicker() { delete dialog_.data(); }

PathRequestPtr QtGalleryPicker::PickImage(const std::string& title) {
    auto request = std::make_shared<PathRequest>(Permission::Granted);
    if (dialog_) {
        Log("Picker: a pick is already open");
        request->Finish(std::nullopt, "busy");
        return request;
    }
    auto* dialog = new QFileDialog(QApplication::activeWindow(), QString::fromStdString(title), startFolder_,
                                   QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Closing deletes the dialog, which nulls dialog_ and so allows the next pick.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog may outlive the caller's interest; the request is shared, so it stays valid.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [request](const QString& file) { request->Finish(file.toStdString()); });
    QObject::connect(dialog, &QDialog::finished, dialog, [request](int) { request->Finish(std::nullopt); });
    QObject::connect(dialog, &QObject::destroyed, [request] { request->Finish(std::nullopt); });
    dialog_ = dialog;
    dialog->open();
    return request;
}
