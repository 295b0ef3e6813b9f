// The inventory bar's widget on the game board: it forwards drawing and
// mouse input to its pool and keeps the overlay on which the pool's dragged
// and flying pictures are drawn, registered with the pool while it lives.
#pragma once

#include "widgets/Widget.h"

namespace Tandry {

class QstPoolData;
class QstPoolExtBoard;

class QstPoolWidget : public Widget {
public:
    explicit QstPoolWidget(QstPoolData* pool);
    QstPoolWidget(const QstPoolWidget&) = delete;
    QstPoolWidget& operator=(const QstPoolWidget&) = delete;
    // Unregisters from the pool and deletes the overlay, which must be out
    // of the manager by then (RemovedFromManager takes it out).
    ~QstPoolWidget() override;

    void Draw(Graphics* g) override;
    bool HitTestPoint(int localX, int localY) override;
    void MouseMove(int mouseX, int mouseY) override;
    void MouseDrag(int mouseX, int mouseY) override;
    void MouseLeave() override;
    using Widget::MouseDown;
    using Widget::MouseUp;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;
    void MouseUp(int mouseX, int mouseY, int button, int clickCount) override;
    void AddedToManager(WidgetManager* widgetManager) override;
    void RemovedFromManager(WidgetManager* widgetManager) override;

    // Over the bar (once the pool has its layout), the overlay over the screen.
    void PlaceOnBar(int screenWidth, int screenHeight);

    QstPoolData* GetPool() { return mPool; }
    QstPoolExtBoard* GetOverlay() { return mOverlay; }

private:
    QstPoolData* mPool;
    QstPoolExtBoard* mOverlay;
};

} // namespace Tandry
