// One running action of a scene script, made from its loaded data for one
// owner item. Its holder (a group or the scene) starts it once, updates it
// every frame until it is done, then deletes it.
#pragma once

namespace Tandry {

class QstActionContext;
class QstItem;

class QstAction {
public:
    QstAction(QstActionContext* actionContext, QstItem* ownerItem) : context(actionContext), owner(ownerItem) {}
    QstAction(const QstAction&) = delete;
    QstAction& operator=(const QstAction&) = delete;
    virtual ~QstAction() = default;

    // dt in seconds.
    virtual void Update(float dt);
    virtual void Start() = 0;

    QstActionContext* context = nullptr;
    // May be null.
    QstItem* owner = nullptr;
    bool done = false;
};

} // namespace Tandry
