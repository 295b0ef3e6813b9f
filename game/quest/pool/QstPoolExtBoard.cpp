#include "game/quest/pool/QstPoolExtBoard.h"

#include "game/quest/pool/QstPoolItemExtBase.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/Color.h"

namespace Tandry {

QstPoolExtBoard::QstPoolExtBoard()
{
    mouseVisible = false;
    // Its pictures draw where their flights and the hand have put them.
    redrawsAroundChanges = true;
}

QstPoolExtBoard::~QstPoolExtBoard()
{
    // A picture's destructor may call back into its pool; the list is
    // emptied first so nothing sees it half deleted.
    std::vector<QstPoolItemExtBase*> pictures;
    pictures.swap(mItems);
    for (QstPoolItemExtBase* picture : pictures)
        delete picture;
}

void QstPoolExtBoard::AddItem(QstPoolItemExtBase* picture)
{
    mItems.push_back(picture);
}

void QstPoolExtBoard::UpdateItems(float dt)
{
    // A picture's update may add pictures (an arrival's group taking the
    // next item): walk by index over what is there now.
    const size_t count = mItems.size();
    for (size_t index = 0; index < count && index < mItems.size(); ++index)
        mItems[index]->Update(dt);
    for (size_t index = 0; index < mItems.size();) {
        if (mItems[index]->done) {
            QstPoolItemExtBase* picture = mItems[index];
            mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
            delete picture;
        } else {
            ++index;
        }
    }
    if (!mItems.empty())
        MarkDirty();
}

void QstPoolExtBoard::Draw(Graphics* g)
{
    g->SetColor(Color::White);
    for (auto picture = mItems.rbegin(); picture != mItems.rend(); ++picture)
        (*picture)->Draw(g);
}

bool QstPoolExtBoard::HitTestPoint(int, int)
{
    return false;
}

} // namespace Tandry
