#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/FieldInput.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace eng {

class Component;
class GameObject;
struct TypeInfo;

// Enumerations name their members for content by specialising this with a static `entries` array of
// {name, value} pairs; an enumeration without it is read and written as its number.
template <class E>
struct EnumNames;

// How a field of type F is read from content and written back as text. Specialised below and by
// other headers (EventBinding); an unsupported field type is a compile error at registration.
template <class F, class Enable = void>
struct FieldTraits;

namespace detail {
// Number and boolean texts, read the same way by fields, document attributes, stored-call arguments
// and saved records. White space (space, tab, CR, LF) may surround them (text fields keep theirs).
// Whole numbers: an optional sign and decimal digits ("+7", "-3"; "-0" is zero for any type).
// Numbers add an optional point and exponent ("-2.5", ".5", "1e3"); "inf", "nan" and hex are
// refused, as is any value the type cannot hold. Booleans: "true", "True", "1", "false", "False", "0".
bool parseBool(std::string_view text, bool& out);
bool parseWholeNumber(std::string_view text, bool& negative, std::uint64_t& magnitude);
template <class I>
bool parseInteger(std::string_view text, I& out);
bool parseNumber(std::string_view text, float& out);
bool parseNumber(std::string_view text, double& out);
// The same, telling which way a text beyond the type's range lies, for readers that take it as
// infinity or zero instead of refusing it.
enum class DecimalRead { Read, Malformed, TooLarge, TooSmall };
DecimalRead readNumber(std::string_view text, float& out);
DecimalRead readNumber(std::string_view text, double& out);
// Comma-separated numbers ("1, 2.5, -3"); `found` is how many were read, at most `count`.
bool parseFloats(std::string_view text, float* out, int count, int& found);
bool parseFloats(std::string_view text, double* out, int count, int& found);
std::string formatFloat(float value);
std::string formatDouble(double value);
std::string_view trim(std::string_view text);
GameObject* resolveRef(const FieldInput& in, const RefResolver& resolver, std::string& error);
Component* findComponentOfType(GameObject* object, const TypeInfo& type);
std::string objectPath(const GameObject* object);
void assignGameObject(Ref<GameObject>& out, GameObject* object);
// The C++ name of a type, for messages.
std::string className(const std::type_info* type);
template <class E>
concept NamedEnum = requires {
    EnumNames<E>::entries;
};
// The frame hooks a component class declares itself (Component.h).
template <class T>
unsigned declaredFrameHooks();
// The pointer hooks a component class declares itself (Component.h).
template <class T>
unsigned declaredPointerHooks();
// The animator hooks a component class declares itself (Component.h).
template <class T>
unsigned declaredAnimatorHooks();
template <class T>
unsigned declaredPhysicsHooks();

template <class I>
bool parseInteger(std::string_view text, I& out) {
    static_assert(std::is_integral_v<I> && !std::is_same_v<I, bool>);
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!parseWholeNumber(text, negative, magnitude)) {
        return false;
    }
    if (!negative) {
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
            return false;
        }
        out = static_cast<I>(magnitude);
        return true;
    }
    if constexpr (std::is_unsigned_v<I>) {
        if (magnitude != 0) {
            return false;
        }
        out = 0;  // "-0"
        return true;
    } else {
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<I>::max()) + 1) {
            return false;
        }
        // In unsigned arithmetic, so that the most negative value does not overflow on the way.
        out = static_cast<I>(static_cast<std::int64_t>(0 - magnitude));
        return true;
    }
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static constexpr const char* typeName = "bool";
    static bool parse(const FieldInput& in, bool& out, const RefResolver&, std::string& error) {
        if (detail::parseBool(in.value, out)) {
            return true;
        }
        error = "expected true or false, got \"" + in.value + "\"";
        return false;
    }
    static std::string format(bool v) { return v ? "true" : "false"; }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static constexpr const char* typeName = "integer";
    static bool parse(const FieldInput& in, I& out, const RefResolver&, std::string& error) {
        if (detail::parseInteger(in.value, out)) {
            return true;
        }
        error = "expected a whole number, got \"" + in.value + "\"";
        return false;
    }
    static std::string format(I v) { return std::to_string(v); }
};

// Read at the field's own precision: a double read through a float would not write back as written.
template <class Fl>
struct FieldTraits<Fl, std::enable_if_t<std::is_same_v<Fl, float> || std::is_same_v<Fl, double>>> {
    static constexpr const char* typeName = "number";
    static bool parse(const FieldInput& in, Fl& out, const RefResolver&, std::string& error) {
        if (detail::parseNumber(in.value, out)) {
            return true;
        }
        error = "expected a number, got \"" + in.value + "\"";
        return false;
    }
    static std::string format(Fl v) {
        if constexpr (std::is_same_v<Fl, float>) {
            return detail::formatFloat(v);
        } else {
            return detail::formatDouble(v);
        }
    }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* typeName = "text";
    static bool parse(const FieldInput& in, std::string& out, const RefResolver&, std::string&) {
        out = in.value;
        return true;
    }
    static std::string format(const std::string& v) { return v; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* typeName = "enumeration";
    static bool parse(const FieldInput& in, E& out, const RefResolver& r, std::string& error) {
        std::string_view t = detail::trim(in.value);
        if constexpr (detail::NamedEnum<E>) {
            for (const auto& [name, value] : EnumNames<E>::entries) {
                if (t == name) {
                    out = value;
                    return true;
                }
            }
        }
        std::underlying_type_t<E> n{};
        FieldInput number = in;
        if (!FieldTraits<std::underlying_type_t<E>>::parse(number, n, r, error)) {
            error = "unknown enumeration member \"" + in.value + "\"";
            return false;
        }
        out = static_cast<E>(n);
        return true;
    }
    static std::string format(E v) {
        if constexpr (detail::NamedEnum<E>) {
            for (const auto& [name, value] : EnumNames<E>::entries) {
                if (value == v) {
                    return std::string(name);
                }
            }
        }
        return std::to_string(static_cast<std::underlying_type_t<E>>(v));
    }
};

// An enumeration value as content writes it: its member name, or its number when it has none.
template <class E>
std::string enumName(E value) {
    return FieldTraits<E>::format(value);
}

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr const char* typeName = "list";
    static bool parse(const FieldInput& in, std::vector<T>& out, const RefResolver& r, std::string& error) {
        std::vector<T> result;
        result.reserve(in.items.size());
        for (const FieldInput& item : in.items) {
            T value{};
            if (!FieldTraits<T>::parse(item, value, r, error)) {
                return false;
            }
            result.push_back(std::move(value));
        }
        out = std::move(result);
        return true;
    }
    static std::string format(const std::vector<T>& v) {
        std::string s;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) {
                s += ";";
            }
            s += FieldTraits<T>::format(v[i]);
        }
        return s;
    }
};

// Object references are written in content as paths within the document.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr const char* typeName = "reference";
    static bool parse(const FieldInput& in, Ref<T>& out, const RefResolver& r, std::string& error) {
        if (!in.ref && detail::trim(in.value).empty()) {
            out.reset();
            return true;
        }
        GameObject* object = detail::resolveRef(in, r, error);
        if (!object) {
            return false;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            detail::assignGameObject(out, object);
        } else {
            Component* c = detail::findComponentOfType(object, T::staticType());
            if (!c) {
                error =
                    "object \"" + detail::objectPath(object) + "\" has no component " + T::staticType().name;
                return false;
            }
            out = Ref<T>(static_cast<T*>(c));
        }
        return true;
    }
    static std::string format(const Ref<T>& v) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::objectPath(v.get());
        } else {
            return v ? detail::objectPath(v->gameObject()) : std::string();
        }
    }
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(Component&, const FieldInput&, const RefResolver&, std::string&)> set;
    std::function<std::string(const Component&)> get;
    // A list's items one by one, as content writes each, and their kind: a writer needs both to put
    // them back as <item> elements. Empty for other fields.
    std::string itemTypeName;
    std::function<std::vector<std::string>(const Component&)> getItems;
};

struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    std::function<void(Component&, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // The frame hooks the class declares (FrameHook bits; all of them when unknown) and the class
    // itself, so that an unregistered subclass is recognised and keeps every hook.
    unsigned frameHooks = ~0u;
    unsigned pointerHooks = ~0u;   // PointerHook bits, read the same way
    unsigned animatorHooks = ~0u;  // AnimatorHook bits, read the same way
    unsigned physicsHooks = ~0u;   // PhysicsHook bits, read the same way
    const std::type_info* cppType = nullptr;

    const FieldInfo* findField(std::string_view fieldName) const;
    const MethodInfo* findMethod(std::string_view methodName) const;
    bool isA(const TypeInfo& other) const;
};

// Whether F is a std::vector: list fields here, lists of records in the XML serializer.
template <class F>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

namespace detail {

// By value, so that a method taking `const std::string&` never gets a reference to a temporary.
template <class A, class D = std::decay_t<A>>
D valueAs(const Value& v) {
    if (const D* exact = std::get_if<D>(&v)) {
        return *exact;
    }
    if constexpr (std::is_same_v<D, std::string>) {
        return std::string();
    } else if constexpr (std::is_arithmetic_v<D>) {
        if (const int* i = std::get_if<int>(&v)) {
            return static_cast<D>(*i);
        }
        if (const float* f = std::get_if<float>(&v)) {
            return static_cast<D>(*f);
        }
        if (const bool* b = std::get_if<bool>(&v)) {
            return static_cast<D>(*b);
        }
        return D{};
    } else {
        return D{};
    }
}
}  // namespace detail

// Lists a component type's fields and methods once; scenes, bindings and tools all read the list.
class Reflector {
public:
    explicit Reflector(TypeInfo& info) : info_(info) {}

    template <class C, class F>
    Reflector& field(std::string name, F C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTraits<F>::typeName;
        f.set = [member](Component& c, const FieldInput& in, const RefResolver& r, std::string& err) {
            return FieldTraits<F>::parse(in, static_cast<C&>(c).*member, r, err);
        };
        f.get = [member](const Component& c) {
            return FieldTraits<F>::format(static_cast<const C&>(c).*member);
        };
        if constexpr (IsVector<F>::value) {
            using Item = typename F::value_type;
            f.itemTypeName = FieldTraits<Item>::typeName;
            f.getItems = [member](const Component& c) {
                std::vector<std::string> out;
                for (const auto& item : static_cast<const C&>(c).*member) {
                    out.push_back(FieldTraits<Item>::format(item));
                }
                return out;
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    Reflector& method(std::string name, void (C::*m)()) {
        info_.methods.push_back(
            {std::move(name), false, [m](Component& c, const Value&) { (static_cast<C&>(c).*m)(); }});
        return *this;
    }

    template <class C, class A>
    Reflector& method(std::string name, void (C::*m)(A)) {
        info_.methods.push_back({std::move(name), true, [m](Component& c, const Value& v) {
                                     (static_cast<C&>(c).*m)(detail::valueAs<A>(v));
                                 }});
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

    template <class T, class Base>
    const TypeInfo& registerType(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        if constexpr (!std::is_void_v<Base>) {
            info->base = &Base::staticType();
        }
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        }
        info->frameHooks = detail::declaredFrameHooks<T>();
        info->pointerHooks = detail::declaredPointerHooks<T>();
        info->animatorHooks = detail::declaredAnimatorHooks<T>();
        info->physicsHooks = detail::declaredPhysicsHooks<T>();
        info->cppType = &typeid(T);
        Reflector reflector(*info);
        if constexpr (std::is_void_v<Base>) {
            T::reflect(reflector);
        } else if (&T::reflect != &Base::reflect) {
            T::reflect(reflector);
        }
        return add(std::move(info));
    }

private:
    const TypeInfo& add(std::unique_ptr<TypeInfo> info);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
    std::vector<std::unique_ptr<TypeInfo>> refused_;  // kept alive: their types still point at them
};

}  // namespace eng

// Inside a component's class body.
#define ENGINE_COMPONENT(Type)                         \
public:                                                \
    static const ::eng::TypeInfo& staticType();        \
    const ::eng::TypeInfo& typeInfo() const override { \
        return Type::staticType();                     \
    }

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// In the component's source file: registers the type under a content name (usually the class name).
#define ENGINE_REGISTER_COMPONENT_NAMED(Type, Base, Name)                                                    \
    const ::eng::TypeInfo& Type::staticType() {                                                              \
        static const ::eng::TypeInfo& info = ::eng::TypeRegistry::instance().registerType<Type, Base>(Name); \
        return info;                                                                                         \
    }                                                                                                        \
    namespace {                                                                                              \
    [[maybe_unused]] const bool ENGINE_CONCAT(engineRegistered_, __LINE__) = (Type::staticType(), true);     \
    }

#define ENGINE_REGISTER_COMPONENT(Type, Base) ENGINE_REGISTER_COMPONENT_NAMED(Type, Base, #Type)
