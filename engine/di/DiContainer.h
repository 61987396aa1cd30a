#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

namespace detail {
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Ref<T>> : std::true_type {};
template <class T>
struct IsHandle<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

// A resolution that cannot be met: "no binding for TimerChecker in scene context UI_Quest or its parents".
class DiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Bindings by type, resolved here or, failing that, in the parent (a scene's container falls back to
// the project's). A container does not own what is bound as an instance; it owns its singles.
class DiContainer {
public:
    explicit DiContainer(std::string name, DiContainer* parent = nullptr)
        : name_(std::move(name)), parent_(parent) {}
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    const std::string& name() const { return name_; }
    DiContainer* parent() const { return parent_; }
    // Where resolutions go when this container has no binding; null for none.
    void setParent(DiContainer* parent) { parent_ = parent; }

    // An object that lives elsewhere. A component is held as a Ref, so once destroyed it resolves as an
    // error rather than a dangling pointer. Binding a type twice in one container is a warning; the
    // first binding stays.
    template <class T>
    requires(!detail::IsHandle<T>::value) void BindInstance(T& instance);
    template <class T>
    void BindInstance(const Ref<T>& instance);
    template <class T>
    void BindInstance(std::shared_ptr<T> instance);

    // One Impl for this container's life, made on the first resolve: from a DiContainer& when Impl has
    // such a constructor (to resolve what it needs), else by default.
    template <class T, class Impl = T>
    void BindSingle();

    // Throws DiError naming the type when nothing is bound, the bound object is gone, or a single
    // needs itself while it is being made.
    template <class T>
    T& Resolve();
    // Null where Resolve would throw.
    template <class T>
    T* TryResolve();
    template <class T>
    bool HasBinding() const {
        return findBinding(typeid(T)) != nullptr;
    }

    // Calls `method` on `target` with each argument (T* or T&) resolved: the injection methods
    // ("Init(IncendentChecker*, TimerChecker*)") that components declare.
    template <class C, class... A>
    void Call(C& target, void (C::*method)(A...)) {
        (target.*method)(argument<A>()...);
    }

    // Runs the injection hook of the component's type (or the nearest registered base); false when
    // it has none.
    bool Inject(Component& component);

    // The readable name of a type for messages: a component's registered name, else its C++ name.
    template <class T>
    static std::string typeName();

private:
    struct Binding {
        std::string typeName;
        std::function<void*()> get;  // null when the bound object is gone
        bool resolving = false;
    };

    void bind(std::type_index type, Binding binding);
    const Binding* findBinding(std::type_index type) const;
    void* resolve(std::type_index type, const std::string& typeName, bool* missing);

    template <class A>
    decltype(auto) argument() {
        using T = std::remove_cvref_t<std::remove_pointer_t<A>>;
        if constexpr (std::is_pointer_v<A>) {
            return &Resolve<T>();
        } else {
            return Resolve<T>();
        }
    }

    std::string name_;
    DiContainer* parent_;
    std::unordered_map<std::type_index, Binding> bindings_;
};

// The container of the whole run, the parent of every scene's; reset between tests.
class ProjectContext {
public:
    static DiContainer& Container();
    static void reset();
};

// Component types that take injection register a hook once, in their source file:
//     [[maybe_unused]] const bool injectable = eng::Injection::Register<PanelQuest>();
// and declare `void inject(eng::DiContainer& container)`, usually `container.Call(*this, &PanelQuest::Init)`.
class Injection {
public:
    using Hook = std::function<void(Component&, DiContainer&)>;

    template <class T>
    static bool Register() {
        add(T::staticType(),
            [](Component& c, DiContainer& container) { static_cast<T&>(c).inject(container); });
        return true;
    }
    // The hook of the type or its nearest registered base; null when none.
    static const Hook* find(const TypeInfo& type);

private:
    static void add(const TypeInfo& type, Hook hook);
};

template <class T>
std::string DiContainer::typeName() {
    if constexpr (std::is_base_of_v<Component, T>) {
        return T::staticType().name;
    } else {
        return detail::className(&typeid(T));
    }
}

template <class T>
requires(!detail::IsHandle<T>::value) void DiContainer::BindInstance(T& instance) {
    if constexpr (std::is_base_of_v<Component, T>) {
        BindInstance(Ref<T>(&instance));
    } else {
        T* object = &instance;
        bind(typeid(T), Binding{typeName<T>(), [object]() -> void* { return object; }});
    }
}

template <class T>
void DiContainer::BindInstance(const Ref<T>& instance) {
    bind(typeid(T), Binding{typeName<T>(), [instance]() -> void* { return instance.get(); }});
}

template <class T>
void DiContainer::BindInstance(std::shared_ptr<T> instance) {
    bind(typeid(T), Binding{typeName<T>(), [instance]() -> void* { return instance.get(); }});
}

template <class T, class Impl>
void DiContainer::BindSingle() {
    static_assert(std::is_convertible_v<Impl*, T*>, "a single is bound to a type it derives from");
    auto made = std::make_shared<std::shared_ptr<Impl>>();
    bind(typeid(T), Binding{typeName<T>(), [this, made]() -> void* {
                                if (!*made) {
                                    if constexpr (std::is_constructible_v<Impl, DiContainer&>) {
                                        *made = std::make_shared<Impl>(*this);
                                    } else {
                                        *made = std::make_shared<Impl>();
                                    }
                                }
                                return static_cast<T*>(made->get());
                            }});
}

template <class T>
T& DiContainer::Resolve() {
    return *static_cast<T*>(resolve(typeid(T), typeName<T>(), nullptr));
}

template <class T>
T* DiContainer::TryResolve() {
    bool missing = false;
    void* object = resolve(typeid(T), typeName<T>(), &missing);
    return missing ? nullptr : static_cast<T*>(object);
}

}  // namespace eng
