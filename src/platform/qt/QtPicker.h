#pragma once
#include <QFileDialog>
#include <QPointer>
#include <QString>

#include "platform/services/Picker.h"

// The desktop gallery: Qt's own (non-native) file dialog, opened without blocking. The dialog
// only fills in the request; the app reads it on its next frame.
class QtGalleryPicker final : public GalleryPicker {
public:
    // startFolder: where the dialog opens; empty for the user's pictures folder.
    explicit QtGalleryPicker(QString startFolder = {});
    ~QtGalleryPicker() override;

    PathRequestPtr PickImage(const std::string& title) override;
    bool Busy() const override { return dialog_ != nullptr; }
    QFileDialog* Dialog() const { return dialog_; }

private:
    QString startFolder_;
    QPointer<QFileDialog> dialog_;
};
