/*
 * Turns an object definition into a flat recording of objects and component fields, then stamps
 * copies of it into scenes. Fill builds the tree once in a scratch scene, and FieldTaker writes
 * each component's fields to a list of typed values; Instantiate creates fresh objects and
 * components, and FieldGiver reads those lists back. The values carry no names, so both visitors
 * depend on Reflect visiting the same fields in the same order. References inside the tree are
 * stored as node indices, because the scratch objects die when Fill ends. Fill must have finished
 * before Instantiate is called.
 */
#include "engine/scene/Prototype.h"

#include <string_view>
#include <unordered_map>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneError.h"

namespace engine {

namespace {

// Writes down every field of a built component, in visiting order.
class FieldTaker final : public FieldVisitor {
public:
    FieldTaker(std::vector<Prototype::FieldValue>& out, const std::unordered_map<const SceneObject*, int>& nodes,
               const Prototype& filling)
        : _out(out), _nodes(nodes), _filling(filling) {}

    // The type put into the variant is what FieldGiver later asks for by type, so each overload
    // here must match its twin there. Enums are recorded as plain int.
    void Value(std::string_view, bool& v, const FieldInfo&) override { _out.emplace_back(v); }
    void Value(std::string_view, int& v, const FieldInfo&) override { _out.emplace_back(v); }
    void Value(std::string_view, float& v, const FieldInfo&) override { _out.emplace_back(v); }
    void Value(std::string_view, std::string& v, const FieldInfo&) override { _out.emplace_back(v); }
    void Value(std::string_view, glm::vec2& v, const FieldInfo&) override { _out.emplace_back(v); }
    void Value(std::string_view, glm::vec3& v, const FieldInfo&) override { _out.emplace_back(v); }
    void Value(std::string_view, glm::vec4& v, const FieldInfo&) override { _out.emplace_back(v); }
    void EnumValue(std::string_view, int& v, const EnumDesc&, const FieldInfo&) override { _out.emplace_back(v); }
    void Reference(std::string_view, RefField& ref, const FieldInfo&) override {
        switch (ref.GetKind()) {
            case RefField::Kind::Object:
            case RefField::Kind::Component: {
                // An unbound reference, or one to an object outside the recorded tree, keeps the
                // target's default node; FieldGiver clears a reference whose node is negative.
                Prototype::ObjectTarget target;
                if (const SceneObject* o = ref.BoundObject())
                    if (auto it = _nodes.find(o); it != _nodes.end()) target.node = it->second;
                _out.emplace_back(target);
                break;
            }
            case RefField::Kind::Template: {
                Prototype::TemplateValue v;
                if (const TemplateRef* t = ref.BoundTemplate()) v.ref = *t;
                // One still being made holds no pointer here, or prototypes would own each other.
                if (v.ref.prototype && !v.ref.prototype->Ready()) {
                    // The comparison needs the pointer, so it comes before the reset. The flag
                    // lets FieldGiver put the prototype back in each copy.
                    v.self = v.ref.prototype.get() == &_filling;
                    v.ref.prototype.reset();
                }
                _out.emplace_back(std::move(v));
                break;
            }
            case RefField::Kind::Asset:
                _out.emplace_back(ref.BoundAsset());
                break;
        }
    }
    // The count goes first so that the reader can size its list before visiting elements: a list
    // of the ints 4 and 7 is recorded as 2, 4, 7.
    void List(std::string_view name, ListField& list, const FieldInfo&) override {
        _out.emplace_back(list.Size());
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this, name);
    }
    // A group adds no value of its own; its fields land in the same flat sequence.
    void Group(std::string_view, const std::function<void(FieldVisitor&)>& fields, const FieldInfo&) override {
        fields(*this);
    }

private:
    std::vector<Prototype::FieldValue>& _out;
    const std::unordered_map<const SceneObject*, int>& _nodes;
    const Prototype& _filling;
};

// Sets a fresh component's fields from what FieldTaker wrote down for its twin.
class FieldGiver final : public FieldVisitor {
public:
    // Keeps references to all but the type name, so the recording, the made objects and the self
    // pointer must outlive it. It starts at the first value, so each component needs a new one.
    FieldGiver(const std::vector<Prototype::FieldValue>& in, const std::vector<SceneObject*>& made,
               std::string_view type, const std::shared_ptr<const Prototype>& self)
        : _in(in), _made(made), _type(type), _self(self) {}

    void Value(std::string_view n, bool& v, const FieldInfo&) override { v = Next<bool>(n); }
    void Value(std::string_view n, int& v, const FieldInfo&) override { v = Next<int>(n); }
    void Value(std::string_view n, float& v, const FieldInfo&) override { v = Next<float>(n); }
    void Value(std::string_view n, std::string& v, const FieldInfo&) override { v = Next<std::string>(n); }
    void Value(std::string_view n, glm::vec2& v, const FieldInfo&) override { v = Next<glm::vec2>(n); }
    void Value(std::string_view n, glm::vec3& v, const FieldInfo&) override { v = Next<glm::vec3>(n); }
    void Value(std::string_view n, glm::vec4& v, const FieldInfo&) override { v = Next<glm::vec4>(n); }
    void EnumValue(std::string_view n, int& v, const EnumDesc&, const FieldInfo&) override { v = Next<int>(n); }
    void Reference(std::string_view n, RefField& ref, const FieldInfo&) override {
        std::string error;
        switch (ref.GetKind()) {
            case RefField::Kind::Object:
            case RefField::Kind::Component: {
                const int node = Next<Prototype::ObjectTarget>(n).node;
                if (node < 0) ref.Clear();
                else error = ref.BindObject(*_made[static_cast<std::size_t>(node)]);
                break;
            }
            case RefField::Kind::Template: {
                const Prototype::TemplateValue& v = Next<Prototype::TemplateValue>(n);
                if (!v.ref.IsSet()) {
                    ref.Clear();
                } else if (v.self) {
                    // The recording is shared by all copies and stays const, so the pointer is set
                    // on a local copy. The component then refers to this prototype without the
                    // prototype owning itself.
                    TemplateRef t = v.ref;
                    t.prototype = _self;
                    error = ref.BindTemplate(t);
                } else {
                    error = ref.BindTemplate(v.ref);
                }
                break;
            }
            case RefField::Kind::Asset: {
                const auto& asset = Next<std::shared_ptr<const void>>(n);
                if (asset) ref.SetAsset(asset);
                else ref.Clear();
                break;
            }
        }
        if (!error.empty()) Fail(n, error);
    }
    void List(std::string_view n, ListField& list, const FieldInfo&) override {
        // Resizing comes first, as the loop below visits as many elements as the list now has.
        list.Resize(Next<std::size_t>(n));
        for (std::size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this, n);
    }
    void Group(std::string_view, const std::function<void(FieldVisitor&)>& fields, const FieldInfo&) override {
        fields(*this);
    }

private:
    // Returns the next recorded value and steps past it. Running off the end or meeting another
    // type throws: if an int was recorded where a float is now visited, get_if gives null and Fail
    // names the field. Two swapped fields of the same type would go unnoticed.
    template <class T>
    const T& Next(std::string_view name) {
        const T* v = _at < _in.size() ? std::get_if<T>(&_in[_at]) : nullptr;
        if (!v) Fail(name, "its fields are not visited as they were when the template was built");
        ++_at;
        return *v;
    }
    [[noreturn]] void Fail(std::string_view field, const std::string& reason) const {
        throw SceneError("copying a template: component " + std::string(_type) + ", field \"" + std::string(field) +
                         "\": " + reason);
    }

    const std::vector<Prototype::FieldValue>& _in;
    const std::vector<SceneObject*>& _made;
    std::string_view _type;
    const std::shared_ptr<const Prototype>& _self;
    std::size_t _at = 0;
};

// Lists parents before their children: a root with children A and C, where A has child B, gives
// root, A, B, C, with parent indices -1, 0, 1, 0. Instantiate relies on this to find each parent
// already made.
void Collect(const SceneObject& o, std::vector<const SceneObject*>& out) {
    out.push_back(&o);
    for (const SceneObject* c : o.Children()) Collect(*c, out);
}

}  // namespace

// Records the definition into this prototype. An unregistered component type throws SceneError
// before the ready flag is set.
void Prototype::Fill(const SceneBuilder& builder, const ComponentRegistry& registry, const ObjectDef& def) {
    Scene scratch("prototype");  // detached: nothing runs, nothing is attached
    const SceneObject& root = builder.BuildDetached(scratch, def);
    std::vector<const SceneObject*> order;
    Collect(root, order);
    std::unordered_map<const SceneObject*, int> index;
    for (std::size_t i = 0; i < order.size(); ++i) index[order[i]] = static_cast<int>(i);

    _nodes.clear();
    _nodes.reserve(order.size());
    for (const SceneObject* o : order) {
        Node& n = _nodes.emplace_back();
        n.name = o->Name();
        n.tag = o->Tag();
        n.activeSelf = o->ActiveSelf();
        n.parent = o->Parent() ? index.at(o->Parent()) : -1;
        const Transform& t = o->GetTransform();
        n.position = t.LocalPosition();
        n.rotation = t.LocalRotation();
        n.scale = t.LocalScale();
        for (const auto& c : o->Components()) {
            Part& part = n.parts.emplace_back();
            // Points at the factory inside the registry, so the registry must outlive this
            // prototype and keep its entries.
            part.make = registry.Find(c->TypeName());
            if (!part.make) throw SceneError("template: component " + std::string(c->TypeName()) + " is not registered");
            FieldTaker taker(part.fields, index, *this);
            c->Reflect(taker);
        }
    }
    // The definition's own setting wins, then that of its template, then true. With none of its
    // own and a template saying false, copies start inactive.
    bool active = def.active.value_or(true);
    if (!def.active && def.templateDef && def.templateDef->active) active = *def.templateDef->active;
    _rootActive = active;
    // Stored last with release order, so a thread that sees the flag through an acquiring load
    // also sees the finished nodes.
    _ready.store(true, std::memory_order_release);
}

// Works in two passes, first the objects with empty components, then the fields, and wakes the
// root at the end. The prototype must be held by a shared_ptr, or shared_from_this throws. A given
// position or rotation replaces the recorded one on the root alone.
SceneObject& Prototype::Instantiate(Scene& scene, SceneObject* parent, const std::optional<glm::vec3>& position,
                                    const std::optional<glm::quat>& rotation) const {
    std::vector<SceneObject*> made;
    made.reserve(_nodes.size());
    for (const Node& n : _nodes) {
        const bool top = n.parent < 0;
        // Recorded roots hang under the caller's parent; other nodes find theirs in made, which
        // has the same indices as _nodes.
        SceneObject& o = scene.CreateObject(n.name, top ? parent : made[static_cast<std::size_t>(n.parent)]);
        o.SetTag(n.tag);
        if (top || !n.activeSelf) o.SetActive(false);  // the copy wakes only once it is whole
        o.GetTransform().SetLocalPoseExactly(n.position, n.rotation, n.scale);
        for (const Part& p : n.parts) o.AddComponent((*p.make)());
        made.push_back(&o);
    }
    SceneObject& root = *made.front();
    if (position) root.GetTransform().SetPosition(*position);
    if (rotation) root.GetTransform().SetRotation(*rotation);
    const std::shared_ptr<const Prototype> self = shared_from_this();
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        const auto& components = made[i]->Components();
        for (std::size_t j = 0; j < _nodes[i].parts.size(); ++j) {
            // Components are matched by index, so they must sit on the object in the order the
            // first pass added them.
            Component& c = *components[j];
            FieldGiver giver(_nodes[i].parts[j].fields, made, c.TypeName(), self);
            c.Reflect(giver);
        }
    }
    // Uses the setting worked out in Fill, since the first pass switched the root off whatever it
    // was.
    root.SetActive(_rootActive);
    return root;
}

}  // namespace engine
