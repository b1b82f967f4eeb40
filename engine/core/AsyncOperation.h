#pragma once
// AsyncOperation: the progress of something that completes on a later frame (a scene load, an asset load).
// Routines wait for it with `co_await WaitUntil{op}`; code can add a completion callback.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation {
  public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    // Called once when the operation completes; at once when it already has.
    void OnCompleted(std::function<void(AsyncOperation&)> callback) {
        if (done_) {
            callback(*this);
            return;
        }
        callbacks_.push_back(std::move(callback));
    }

    // Completing side.
    void SetProgress(float p) { progress_ = p; }
    void Complete() {
        if (done_) return;
        done_ = true;
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        for (auto& cb : callbacks)
            cb(*this);
    }

  private:
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
