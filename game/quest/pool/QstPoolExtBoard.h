// The full-screen overlay of the inventory pool's widget on which the item in
// the hand and the flying items are drawn above everything else. It owns the
// pictures handed to it and takes no mouse input.
#pragma once

#include "widgets/Widget.h"

#include <vector>

namespace Tandry {

class QstPoolItemExtBase;

class QstPoolExtBoard : public Widget {
public:
    QstPoolExtBoard();
    ~QstPoolExtBoard() override;

    void AddItem(QstPoolItemExtBase* picture);
    // Updates every picture, then deletes those that are done.
    void UpdateItems(float dt);
    // The last picture added is drawn first.
    void Draw(Graphics* g) override;
    bool HitTestPoint(int localX, int localY) override;
    const std::vector<QstPoolItemExtBase*>& GetItems() const { return mItems; }

private:
    std::vector<QstPoolItemExtBase*> mItems;
};

} // namespace Tandry
