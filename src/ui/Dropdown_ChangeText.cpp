#include "ui/Dropdown_ChangeText.h"

#include <QLocale>
#include <QString>

#include "platform/services/Log.h"

std::optional<std::string> Dropdown_ChangeText::FactorText(const std::string& percentText) {
    QString digits = QString::fromStdString(percentText);
    digits.remove(QLatin1Char('x'));
    digits = digits.trimmed();
    // The percentage is written by the app itself, with a dot if at all: read it the same way
    // everywhere (a device culture with a decimal comma would read "1.5" as 15).
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    if (!ok) return std::nullopt;
    // The device's decimal mark, but no group separator: "100000x" is "1000x", never "1.000x".
    QLocale culture;
    culture.setNumberOptions(culture.numberOptions() | QLocale::OmitGroupSeparator);
    return (culture.toString(value / 100.0, 'g', QLocale::FloatingPointShortest) + QLatin1Char('x')).toStdString();
}

void Dropdown_ChangeText::Start() {
    if (!textWithValue || !textToShowValue) return;
    const std::string source = textWithValue->Text();
    if (auto shown = FactorText(source)) {
        textToShowValue->SetText(*shown);
        return;
    }
    Log("Dropdown_ChangeText: \"" + source + "\" is not a number");
}
