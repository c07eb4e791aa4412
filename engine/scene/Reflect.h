/*
 * Turns a component's typed members into a small set of virtual calls, so that code which reads or
 * copies them needs no knowledge of their C++ types. FieldVisitor::Field picks a branch from the
 * member's type at compile time: plain values go to Value, enums travel as int, and references and
 * vectors are wrapped in a RefField or ListField adapter. The visitor changes the member through
 * that adapter, which holds a C++ reference to it and lives only for the one call. A list passes
 * its elements back into Field, so they follow the same rules.
 */
#pragma once
// Field reflection: each component declares its scene-data fields once, in Reflect():
//
//     void Vehicle::Reflect(engine::FieldVisitor& f) {
//         f.Field("motorTorque", motorTorque, {.unit = "N m per driven wheel", .min = 0});
//         f.Field("turnWheel", turnWheel);
//     }
//
// The same declaration drives loading, validation and error messages.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/TemplateRef.h"

namespace engine {

class FieldVisitor;

struct FieldInfo {
    std::string_view unit = {};  // for readers of the declaration and of messages
    // The infinite defaults mean no limit, so a declaration may give one end alone: {.min = 0}
    // leaves the top open.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool required = false;       // a scene that leaves it out is refused
};

// A reference-valued field seen through one interface. Bind* return an empty string on
// success, otherwise the reason.
class RefField {
public:
    // Tells a visitor which Bind function to call, so GetKind and the overridden Bind function
    // must agree. Object and Component both go through BindObject, which takes the object that has
    // the component.
    enum class Kind { Object, Component, Template, Asset };
    virtual ~RefField() = default;
    virtual Kind GetKind() const = 0;
    virtual std::string_view TargetType() const = 0;  // component type or asset kind
    // These defaults answer a call of the wrong kind with a reason, so a mismatch surfaces as a
    // message instead of passing as a successful bind.
    virtual std::string BindObject(SceneObject&) { return "not an object reference"; }
    virtual std::string BindTemplate(const TemplateRef&) { return "not a template reference"; }
    virtual std::string BindAsset(AssetLibrary&, const std::string&) { return "not an asset reference"; }
    virtual void Clear() = 0;
    // What it points at now (a component reference: its object), for copying a built template.
    virtual SceneObject* BoundObject() const { return nullptr; }
    virtual const TemplateRef* BoundTemplate() const { return nullptr; }
    virtual std::shared_ptr<const void> BoundAsset() const { return nullptr; }
    // An asset taken from BoundAsset of the same field on a component of the same type.
    virtual void SetAsset(std::shared_ptr<const void>) {}
};

// A list seen without its element type. The visitor sets the length first and then visits indices
// below Size(), as the vector version indexes without a check.
class ListField {
public:
    virtual ~ListField() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(size_t index, FieldVisitor& visitor, std::string_view name) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Value(std::string_view name, bool& v, const FieldInfo& info) = 0;
    virtual void Value(std::string_view name, int& v, const FieldInfo& info) = 0;
    virtual void Value(std::string_view name, float& v, const FieldInfo& info) = 0;
    virtual void Value(std::string_view name, std::string& v, const FieldInfo& info) = 0;
    virtual void Value(std::string_view name, glm::vec2& v, const FieldInfo& info) = 0;
    virtual void Value(std::string_view name, glm::vec3& v, const FieldInfo& info) = 0;
    virtual void Value(std::string_view name, glm::vec4& v, const FieldInfo& info) = 0;
    virtual void EnumValue(std::string_view name, int& v, const EnumDesc& desc, const FieldInfo& info) = 0;
    virtual void Reference(std::string_view name, RefField& ref, const FieldInfo& info) = 0;
    virtual void List(std::string_view name, ListField& list, const FieldInfo& info) = 0;
    // A group of fields written as one JSON object: "forwardFriction": {"stiffness": 2, ...}.
    virtual void Group(std::string_view name, const std::function<void(FieldVisitor&)>& fields,
                       const FieldInfo& info) = 0;

    // Defined below the adapters, because its body creates them and they in turn need the complete
    // FieldVisitor.
    template <class T>
    void Field(std::string_view name, T& value, const FieldInfo& info = {});
};

namespace reflect_detail {

// These traits match one exact shape each and expose the inner type. An asset field has to be a
// shared_ptr to const: a shared_ptr<T> without the const matches none of them and ends at the
// static_assert in Field.
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsAsset : std::false_type {};
template <class T> struct IsAsset<std::shared_ptr<const T>> : std::true_type { using Target = T; };

// Serves Ref<SceneObject> and Ref to a component type with one class. The if constexpr branches
// are needed because GetComponent<T> and Object() make sense only for a component.
template <class T>
class ObjectOrComponentRef final : public RefField {
public:
    explicit ObjectOrComponentRef(Ref<T>& ref) : _ref(ref) {}
    Kind GetKind() const override {
        return std::is_same_v<T, SceneObject> ? Kind::Object : Kind::Component;
    }
    std::string_view TargetType() const override {
        if constexpr (std::is_same_v<T, SceneObject>) return "object";
        else return TypeNameOf();
    }
    std::string BindObject(SceneObject& o) override {
        if constexpr (std::is_same_v<T, SceneObject>) {
            _ref.Reset(&o);
        } else {
            // Scene data names an object, and the field's type decides which component is taken
            // from it. If the object lacks one, the reason is returned and the reference keeps its
            // earlier target.
            T* c = o.GetComponent<T>();
            if (!c) return "object \"" + o.Path() + "\" has no " + std::string(TypeNameOf());
            _ref.Reset(c);
        }
        return {};
    }
    void Clear() override { _ref.Reset(); }
    SceneObject* BoundObject() const override {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return _ref.Get();
        } else {
            // An unset reference gives nullptr here, so the component is tested before its object
            // is asked for.
            T* c = _ref.Get();
            return c ? &c->Object() : nullptr;
        }
    }

private:
    static std::string_view TypeNameOf() {
        // The requires test lets a type without StaticTypeName still compile as a target; only the
        // wording of the message becomes more general.
        if constexpr (requires { T::StaticTypeName; }) return T::StaticTypeName;
        else return "component of the field's type";
    }
    Ref<T>& _ref;
};

class TemplateRefField final : public RefField {
public:
    explicit TemplateRefField(TemplateRef& ref) : _ref(ref) {}
    Kind GetKind() const override { return Kind::Template; }
    std::string_view TargetType() const override { return "template"; }
    std::string BindTemplate(const TemplateRef& t) override { _ref = t; return {}; }
    void Clear() override { _ref = {}; }
    // Points at the field itself, so the result is non-null even when no template is set. Callers
    // have to look inside the TemplateRef to tell.
    const TemplateRef* BoundTemplate() const override { return &_ref; }

private:
    TemplateRef& _ref;
};

template <class T>
class AssetRefField final : public RefField {
public:
    explicit AssetRefField(std::shared_ptr<const T>& ref) : _ref(ref) {}
    Kind GetKind() const override { return Kind::Asset; }
    std::string_view TargetType() const override { return "asset"; }
    // Success is judged by the pointer, not by the error text: with a non-null asset an empty
    // string is returned whatever the library wrote to error.
    std::string BindAsset(AssetLibrary& lib, const std::string& name) override {
        std::string error;
        _ref = lib.Get<T>(name, error);
        return _ref ? std::string{} : error;
    }
    void Clear() override { _ref.reset(); }
    // The conversion to const void drops the type but shares ownership, so the asset stays alive
    // while a copier holds the result.
    std::shared_ptr<const void> BoundAsset() const override { return _ref; }
    // The static cast checks nothing at run time, so the pointer must really have started as a
    // const T.
    void SetAsset(std::shared_ptr<const void> asset) override { _ref = std::static_pointer_cast<const T>(asset); }

private:
    std::shared_ptr<const T>& _ref;
};

template <class E>
class VectorList final : public ListField {
public:
    explicit VectorList(std::vector<E>& v) : _v(v) {}
    size_t Size() const override { return _v.size(); }
    // Elements below the new length keep their contents and added ones are value-initialised.
    // Growth may move the storage, so references to elements must not be held across this call.
    void Resize(size_t n) override { _v.resize(n); }
    // Going back through Field lets an element be another list, a reference or an enum. Since
    // Field takes T&, the element must be a real lvalue, which the proxies of std::vector<bool>
    // are not.
    void VisitElement(size_t i, FieldVisitor& visitor, std::string_view name) override {
        visitor.Field(name, _v[i]);
    }

private:
    std::vector<E>& _v;
};

}  // namespace reflect_detail

template <class T>
void FieldVisitor::Field(std::string_view name, T& value, const FieldInfo& info) {
    using namespace reflect_detail;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
                  std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
        Value(name, value, info);
    } else if constexpr (DescribedEnum<T>) {
        // Starts from the current value, so a visitor that leaves v alone, as for a key absent
        // from the data, writes the same value back.
        int v = static_cast<int>(value);
        EnumValue(name, v, DescribeEnum(T{}), info);
        value = static_cast<T>(v);
    } else if constexpr (IsRef<T>::value) {
        ObjectOrComponentRef<typename IsRef<T>::Target> field(value);
        Reference(name, field, info);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        TemplateRefField field(value);
        Reference(name, field, info);
    } else if constexpr (IsAsset<T>::value) {
        AssetRefField<typename IsAsset<T>::Target> field(value);
        Reference(name, field, info);
    } else if constexpr (IsVector<T>::value) {
        VectorList<typename IsVector<T>::Element> list(value);
        List(name, list, info);
    } else {
        // The condition depends on T, so it fires only when Field is used with an unsupported
        // type, not whenever this header is compiled.
        static_assert(sizeof(T) == 0, "this field type cannot be set from scene data");
    }
}

}  // namespace engine
