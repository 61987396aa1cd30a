#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Object;

// Shared between an object and every Ref to it; cleared when the object is deleted.
struct ObjectHandle {
    Object* object = nullptr;
};

// Base of everything that lives in a scene: game objects and their components.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::uint64_t instanceId() const { return id_; }
    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

    // Set by Destroy; the object itself goes at the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

protected:
    std::string name_;

private:
    friend class Engine;
    friend class GameObject;
    friend class ObjectBuilder;
    std::uint64_t id_;
    std::shared_ptr<ObjectHandle> handle_;
    bool destroyRequested_ = false;
};

}  // namespace eng
