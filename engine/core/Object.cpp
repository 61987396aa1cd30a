/*
 * Numbers objects from 1 and gives each a shared handle, nulled when it is deleted.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<std::uint64_t> nextObjectId{1};
}

Object::Object() : id_(nextObjectId++), handle_(std::make_shared<ObjectHandle>()) {
    handle_->object = this;
}

Object::~Object() {
    handle_->object = nullptr;
}

}  // namespace eng
