// The diary opened over each close-up of the sample on the game board, as
// the book button opens it: the book hides the close-up's own Close and
// Skip under it, so that the only Close the player sees is the diary's,
// and the diary's Close lies on the book.
#include "game/boards/GameBoard.h"
#include "game/controls/ScaleButton.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/guide/QstBook.h"
#include "game/quest/guide/QstBookButton.h"
#include "game/quest/scene/QstScene.h"
#include "tests/game/support/GameBoardFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tandry::Rect;

// Helpers for the check below. Rectangles are compared in screen coordinates, which are built from
// each widget's absolute position plus its children's offsets, and the diary is looked up among
// the board's children after its button is clicked.
class QstBookOverCloseUpTest : public ShellTest::GameBoardFixture {
protected:
    // Edges count as inside: a rectangle whose right or bottom edge lies exactly on outer's
    // passes, so a button flush with the book's border is still covered.
    static bool Inside(const Rect& inner, const Rect& outer)
    {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    }
    static std::string Text(const Rect& r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
               std::to_string(r.height);
    }
    static Tandry::QstBook* OpenBook(Tandry::GameBoard& board)
    {
        // Clicks the book button's id on the board, then returns the first child that is a
        // QstBook, or null if the board holds none.
        board.OnButtonClick(Tandry::QstBookButton::kId);
        for (Tandry::Widget* child : board.children)
            if (auto* book = dynamic_cast<Tandry::QstBook*>(child); book != nullptr)
                return book;
        return nullptr;
    }
};

TEST_F(QstBookOverCloseUpTest, OverEveryCloseUpTheBookHidesTheCloseUpsButtonsAndShowsItsOwnClose)
{
    int checked = 0;
    for (const char* sceneName : {"lamphouse", "study", "tower", "workshop", "crypt"}) {
        Tandry::GameBoard& board = OpenFromMenu(sceneName);
        // The close-up names are collected first, so the loop below walks a fixed list while it
        // opens and closes fields.
        std::vector<std::string> closeUps;
        for (const auto& [fieldName, field] : board.scene->GetFields())
            if (fieldName != "main")
                closeUps.push_back(fieldName);
        for (const std::string& fieldName : closeUps) {
            SCOPED_TRACE(std::string(sceneName) + " " + fieldName);
            Tandry::QstField* field = board.scene->OpenField(fieldName, true);
            ASSERT_NE(field, nullptr);
            Tandry::QstBook* book = OpenBook(board);
            ASSERT_NE(book, nullptr);
            // Until the book has popped in (34 updates): its buttons stand at
            // full size.
            for (int update = 0; update < 40; ++update)
                ShellTest::RunUpdatePass(Game());
            // Buttons are placed relative to their parent, so each button's screen rectangle adds
            // its x and y to the parent's absolute position, as the book's cover rectangle does
            // with its own.
            const Tandry::Point bookAt = book->GetAbsPos();
            const Rect cover(bookAt.x, bookAt.y, book->width, book->height);
            bool ownClose = false;
            for (const Tandry::ScaleButton* button : book->Buttons())
                if (button->id == Tandry::QstBook::kCloseId) {
                    ownClose = true;
                    const Rect at(bookAt.x + button->x, bookAt.y + button->y, button->width, button->height);
                    EXPECT_TRUE(Inside(at, cover)) << "the diary's Close " << Text(at) << " off the book " << Text(cover);
                }
            EXPECT_TRUE(ownClose);
            const Tandry::Point fieldAt = field->GetAbsPos();
            for (const Tandry::QstFieldButton* button : field->buttons) {
                // A button at alpha 0 cannot be seen, so it is skipped and not counted in checked.
                if (button->alpha == 0.0f)
                    continue;
                const Rect at(fieldAt.x + button->x, fieldAt.y + button->y, button->width, button->height);
                EXPECT_TRUE(Inside(at, cover)) << "the close-up's button " << button->id << " at " << Text(at)
                                               << " shows beside the book " << Text(cover);
                ++checked;
            }
            book->StartClose();
            field->Close(true);
            // Up to 200 passes, until the field reports closed and the book has left the board;
            // otherwise the next OpenBook could find this book still among the children and return
            // it.
            for (int update = 0; update < 200 && (!field->closed || board.HasWidget(book)); ++update)
                ShellTest::RunUpdatePass(Game());
        }
    }
    // At least nine visible close-up buttons must have been checked across the five scenes, so the
    // test cannot pass only because every button was hidden.
    EXPECT_GE(checked, 9);
}

} // namespace
