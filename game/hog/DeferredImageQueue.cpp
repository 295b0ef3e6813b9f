/*
 * Keeps pending sprite-image loads in a vector, in the order they were appended. LoadFirst takes
 * them from the front one at a time, and DropRequestsOf removes every request of a given sprite. A
 * single process-wide queue is reached through GetDeferredImageQueue.
 */
#include "game/hog/DeferredImageQueue.h"

#include "game/hog/Sprite.h"
#include "graphics/display/DDImage.h"
#include "widgets/WidgetHost.h"

#include <algorithm>
#include <utility>

namespace Tandry {

void DeferredImageQueue::Append(std::string path, Sprite* sprite)
{
    mRequests.push_back({std::move(path), sprite});
}

bool DeferredImageQueue::LoadFirst()
{
    if (mRequests.empty())
        return false;
    // The request is moved out and erased before the load, so the queue no longer holds it while
    // the image loads.
    const Request request = std::move(mRequests.front());
    mRequests.erase(mRequests.begin());
    LoadSpriteImage(request.path, request.sprite);
    return true;
}

void DeferredImageQueue::DropRequestsOf(const Sprite* sprite)
{
    std::erase_if(mRequests, [sprite](const Request& request) { return request.sprite == sprite; });
}

DeferredImageQueue& GetDeferredImageQueue()
{
    // Never destroyed: sprites of levels held by other statics may still
    // drop their requests at exit.
    static DeferredImageQueue* const queue = new DeferredImageQueue;
    return *queue;
}

void ResetDeferredImageQueue()
{
    GetDeferredImageQueue().Clear();
}

void LoadSpriteImage(const std::string& path, Sprite* sprite)
{
    WidgetHost* host = GetWidgetHost();
    if (host == nullptr || sprite == nullptr)
        return;
    sprite->SetImage(host->LoadImageFile(path, true));
}

} // namespace Tandry
