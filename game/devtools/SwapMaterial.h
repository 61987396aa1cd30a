#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Image;
class Material;
}  // namespace eng

// Level design: gives the UI images of every loaded scene one material, where they have none or a
// stock one.
class SwapMaterial : public eng::Component {
    ENGINE_COMPONENT(SwapMaterial)
public:
    static void reflect(eng::Reflector& r);

    std::shared_ptr<eng::Material> mat;

    void Swap();
    // The object, then all its descendants depth-first (a parent before its children), inactive ones
    // included.
    static std::vector<eng::GameObject*> GetChilds(eng::GameObject& object);
    // The component of every object of the loaded scenes, in scene order.
    template <class T>
    static std::vector<T*> GetAll() {
        return GetType<T>(allObjects());
    }
    // The component of each listed object that has one, in order.
    template <class T>
    static std::vector<T*> GetType(const std::vector<eng::GameObject*>& objects) {
        std::vector<T*> out;
        for (eng::GameObject* o : objects) {
            if (T* c = o->GetComponent<T>()) {
                out.push_back(c);
            }
        }
        return out;
    }

private:
    static std::vector<eng::GameObject*> allObjects();
};
