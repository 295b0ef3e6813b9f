// Shared pieces of the property panel tests: a probe property of a fixed
// height that counts its placements, and a fixture that puts a test's root
// property into the widget manager (on GameWidgetFixture's box fonts: 13
// pixels a line, ascent 10, 6 wide a character), drives the mouse and the
// keyboard through the manager, and deletes the root after the test.
#pragma once

#include "game/editor/EditProp.h"
#include "game/editor/PropertyBase.h"
#include "tests/game/support/GameWidgetFixture.h"
#include "widgets/EditWidget.h"

#include <string>

namespace PropertyTest {

// The box font's line.
constexpr int kLine = 13;
constexpr int kCharWidth = 6;
constexpr int kEnterKey = 13;

class ProbeProp : public Tandry::PropertyBase {
public:
    explicit ProbeProp(int fixed) : fixedHeight(fixed) {}

    void Place(int newX, int newY, int newWidth) override
    {
        ++places;
        PropertyBase::Place(newX, newY, newWidth);
    }
    void UpdateHeight() override { height = fixedHeight; }

    // As a property whose content grew or shrank.
    void SetFixedHeight(int newHeight)
    {
        HeightGuard guard(this);
        fixedHeight = newHeight;
        UpdateHeight();
    }

    int fixedHeight;
    int places = 0;
};

class PropertyPanelFixture : public GameWidgetTest::GameWidgetFixture {
protected:
    void TearDown() override
    {
        DeleteRoot();
        GameWidgetFixture::TearDown();
    }

    // Out of the manager and deleted with everything in it.
    void DeleteRoot()
    {
        if (root == nullptr)
            return;
        Manager().RemoveWidget(root);
        delete root;
        root = nullptr;
    }

    // An empty root in the manager; the test fills and places it.
    Tandry::PropertyBase* MakeRoot()
    {
        root = new Tandry::PropertyBase();
        Manager().AddWidget(root);
        return root;
    }

    // A press and a release at a screen point; click counts 1 left, -1
    // right, 3 middle.
    void Click(int x, int y, int clickCount = 1)
    {
        Manager().MouseMove(x, y);
        Manager().MouseDown(x, y, clickCount);
        Manager().MouseUp(x, y, clickCount);
    }

    // Characters typed into the field, one by one, as the keyboard gives them.
    void Type(Tandry::EditProp* field, const std::wstring& text)
    {
        Manager().SetFocus(field->edit);
        for (const wchar_t ch : text)
            Manager().KeyChar(ch);
    }
    void Enter(Tandry::EditProp* field)
    {
        Manager().SetFocus(field->edit);
        Manager().KeyDown(kEnterKey);
        Manager().KeyUp(kEnterKey);
    }
    // Empties the field and types the text.
    void Retype(Tandry::EditProp* field, const std::wstring& text)
    {
        field->SetText(L"");
        Type(field, text);
    }

    Tandry::PropertyBase* root = nullptr;
};

} // namespace PropertyTest
