/*
 * Builds the yes/no dialog as an object of its own, outside any page, and hands its parts to a
 * WarningBallow component. The buttons get no listeners here; the component receives them as
 * fields, along with the flag that decides what yes does.
 */
#include "shell/WarningBallowView.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Style.h"
#include "shell/WarningBallow.h"
#include "ui/ViewKit.h"

using namespace viewkit;
namespace palette = ui::palette;

WarningBallow* BuildWarningBallow(Engine& e, bool justQuit) {
    e.BeginBuild();
    Object* root = e.CreateObject("WarningBallow");
    // The component sits on the root and the shade below it is what gets hidden, so hiding the
    // panel does not switch off the component that times it.
    auto* question = root->AddComponent<WarningBallow>();
    question->justQuit = justQuit;

    Object* dim = AddShade(root, "Child_Hide");
    // The card is a child of the shade, so both appear and vanish together.
    Object* cardObject = AddDialogCard(dim, "Ballow");
    auto* text = AddText(cardObject, "_txtHeader", WarningBallow::kQuestion, ui::text_size::Title, palette::Text, true);
    text->SetAlignment(Qt::AlignCenter);
    text->SetWordWrap(true);
    Object* row = cardObject->CreateChild("Buttons");
    auto* rowLayout = row->SetWidget(new ui::HorizontalLayout);
    rowLayout->SetSpacing(12);
    ui::SetPreferredHeight(rowLayout, 48);
    auto* no = AddTextButton(row, "_bntNo", "Não", palette::FieldBackground, palette::Text, 48);
    auto* yes = AddTextButton(row, "_bntYes", "Sim", palette::Accent, palette::TextOnAccent, 48);
    Stretch(row, no, 1);
    Stretch(row, yes, 1);

    question->_txtHeader = text;
    question->_bntNo = no;
    question->_bntYes = yes;
    question->Child_Hide = dim;
    e.EndBuild();
    return question;
}
