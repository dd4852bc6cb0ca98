#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QComboBox>

#include "platform/ui/Event.h"

namespace ui {

// A list of option texts with one selected. Value() is the selected index, or -1 while there
// are no options (so an empty dropdown is never read as option 0). Adding options to an empty
// dropdown selects the first one without notifying; clearing leaves -1. The listeners run, in
// order, when the value changes by SetValue or by the user, never by the ...WithoutNotify
// calls or by option edits.
class Dropdown : public QComboBox {
    Q_OBJECT
public:
    explicit Dropdown(QWidget* parent = nullptr);

    Event<int> onValueChanged;
    Event<int>::ListenerId AddListener(Event<int>::Listener fn) { return onValueChanged.AddListener(std::move(fn)); }
    void RemoveAllListeners() { onValueChanged.RemoveAllListeners(); }

    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOption(std::string_view text);
    std::vector<std::string> Options() const;
    int OptionCount() const { return count(); }
    std::string OptionText(int index) const;  // "" outside the list

    int Value() const { return currentIndex(); }
    // Clamped into the list; ignored while the list is empty. Notifies when the value changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    // The text shown on the closed dropdown: the selected option's, unless set here; a new value
    // or new options show the option's text again.
    std::string CaptionText() const;
    void SetCaptionText(std::string_view text);
    void RefreshShownValue();

    void SetInteractable(bool on);
    bool IsInteractable() const { return interactable_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int Clamp(int index) const;
    void Quietly(const std::function<void()>& change);

    bool silent_ = false;
    bool interactable_ = true;
    std::optional<std::string> caption_;
};

}  // namespace ui
