#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "SharedUiWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/VerticalLayout.h"
#include "ui/ViewKit.h"

namespace {

// A component that marks an object as a page, as the shell's pages do.
class PageMark final : public Component {};

TEST(ViewKit, APagesContentIsItsContentChildOrElseThePageItself) {
    SharedUiWorld world;
    PageMark* withContent = nullptr;
    PageMark* bare = nullptr;
    Object* content = nullptr;
    world.Scene([&](Engine& e) {
        Object* page = e.CreateObject("Page_A");
        page->CreateChild("Header");
        content = page->CreateChild("Content");
        withContent = page->AddComponent<PageMark>();
        Object* other = e.CreateObject("Page_B");
        other->CreateChild("Contents");  // a near name is not the content
        bare = other->AddComponent<PageMark>();
    });
    EXPECT_EQ(viewkit::PageContent(*withContent), content);
    EXPECT_EQ(viewkit::PageContent(*bare), bare->gameObject());
}

// Taps on a text or a picture inside a card reach the card; the text keeps its own colour.
TEST(ViewKit, WhatACardHoldsLetsTapsThroughToTheCard) {
    SharedUiWorld world;
    ui::Button* card = nullptr;
    ui::Label* text = nullptr;
    world.Scene([&](Engine& e) {
        Object* root = e.CreateObject("Root");
        root->SetWidget(new ui::VerticalLayout);
        Object* cardObject = root->CreateChild("Card");
        card = viewkit::MakeCard(cardObject, ui::Padding::All(12), 4);
        text = viewkit::AddText(cardObject, "Title", "Matemática", 16, ui::palette::Accent, true);
        viewkit::PassClicks(text);
    });
    viewkit::PassClicks(nullptr);  // a missing widget is passed over
    int taps = 0;
    card->SetListener([&] { ++taps; });
    world.Advance(0.1);
    ASSERT_TRUE(text->isVisible());
    QWidget* window = text->window();
    const QPoint onText = text->mapTo(window, text->rect().center());
    ASSERT_EQ(window->childAt(onText), card) << "the text stands in the way of the card";
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, onText);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(text->foregroundRole(), QPalette::WindowText);
}

// A dialog: the shade covers the whole screen and the card stands in its middle, at its width.
TEST(ViewKit, ADialogCardStandsInTheMiddleOfItsShade) {
    SharedUiWorld world;
    Object* shade = nullptr;
    Object* card = nullptr;
    world.Scene([&](Engine& e) {
        Object* root = e.CreateObject("Dialog");  // a root over everything, as the quit question
        shade = viewkit::AddShade(root, "Child_Hide");
        card = viewkit::AddDialogCard(shade, "Card");
        viewkit::AddText(card, "Question", "Deseja sair?", 20, ui::palette::Text, true);
        viewkit::AddTextButton(card, "Yes", "Sim", ui::palette::Accent, ui::palette::TextOnAccent);
    });
    world.Advance(0.1);
    QWidget* screen = shade->widget()->window();
    const QRect shadeRect(shade->widget()->mapTo(screen, QPoint()), shade->widget()->size());
    EXPECT_EQ(shadeRect, screen->rect());
    const QRect cardRect(card->widget()->mapTo(screen, QPoint()), card->widget()->size());
    EXPECT_EQ(cardRect.width(), 310);
    EXPECT_LE(std::abs(cardRect.center().x() - screen->rect().center().x()), 1);
    EXPECT_LE(std::abs(cardRect.center().y() - screen->rect().center().y()), 1);
    EXPECT_LT(cardRect.height(), screen->height() / 2) << "the card is as tall as what it holds";
}

}  // namespace
