#pragma once
// An asynchronous template load (Resources::LoadTemplateAsync). It completes on a later frame, from
// Resources::Update; asset() is the template then, or null when the path has no template.

#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class TemplateRequest : public AsyncOperation {
  public:
    explicit TemplateRequest(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // Null until done, when nothing is registered at the path, or once the template is destroyed.
    GameObject* asset() const { return asset_.Get(); }

  private:
    friend class Resources;

    std::string path_;
    Ref<GameObject> asset_;
    int64_t requestFrame_ = 0;
};

}  // namespace engine
