// The dialog a won hidden-object level leaves behind: the shared text panel
// naming the quest item it yields, with the item's "pool" picture resting in
// "placeholders/item". On the close the panel shrinks while the picture flies
// down to the inventory bar and fades out; the dialog leaves only when both
// are over. It puts the item into no pool: that is its creator's affair.
#pragma once

#include "game/quest/guide/QstTextPanel.h"
#include "widgets/BoundCall.h"

#include <string>

namespace Tandry {

class QstPoolItemFly;

class QstTrashDialog : public QstTextPanel {
public:
    // The flight advances by this much per update while closing, not by the
    // frame time: at 100 updates a second it takes twice its nominal time.
    static constexpr float kFlightStep = 0.005f;

    // An item reference that names no item, or an item without a "pool"
    // state, gives a dialog without a picture that still closes normally.
    QstTrashDialog(const BoundCall<void()>& onClosed, DarkBack* backdrop, const std::string& reference);
    ~QstTrashDialog() override;
    QstTrashDialog(const QstTrashDialog&) = delete;
    QstTrashDialog& operator=(const QstTrashDialog&) = delete;

    // Starts the shrink, the backdrop's fade and the flight. The close
    // button and a click on the backdrop call it.
    void StartClose() { Close(); }
    void Close() override;
    void Update() override;
    // The panel and its text, then the picture in screen coordinates.
    void Draw(Graphics* g) override;

    // The picture's opacity for the flight's progress: whole until 70 % of
    // the way, then falling to nothing at the end.
    float PictureAlpha() const;
    QstPoolItemFly* Flight() { return mFlight; }
    bool IsClosing() const { return mClosing; }
    bool HasArrived() const { return mArrived; }

    std::string itemRef;

protected:
    bool MayEnd() override { return mArrived; }

private:
    void OnFlightArrived(QstPoolItemFly* flight);

    // Owned; null when the item has no picture to fly.
    QstPoolItemFly* mFlight = nullptr;
    bool mClosing = false;
    bool mArrived = false;
};

} // namespace Tandry
