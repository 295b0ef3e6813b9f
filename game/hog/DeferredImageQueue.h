// The images of hidden-object paint elements that wait to be loaded: one
// request {image path, sprite} per frame, appended by pictures loaded
// without their images and worked off by the board's loading tasks. A sprite
// that goes away drops its own requests. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace Tandry {

class Sprite;

class DeferredImageQueue {
public:
    struct Request {
        std::string path;
        Sprite* sprite;
    };

    void Append(std::string path, Sprite* sprite);
    int Count() const { return static_cast<int>(mRequests.size()); }
    // Removes the first request and loads its image into its sprite; false
    // when the queue is empty.
    bool LoadFirst();
    void DropRequestsOf(const Sprite* sprite);
    void Clear() { mRequests.clear(); }
    const std::vector<Request>& Requests() const { return mRequests; }

private:
    std::vector<Request> mRequests;
};

DeferredImageQueue& GetDeferredImageQueue();
// Tests only: forgets every request.
void ResetDeferredImageQueue();

// The image of path through the widget host's loader, set on the sprite (no
// image when it does not load or no host is installed).
void LoadSpriteImage(const std::string& path, Sprite* sprite);

} // namespace Tandry
