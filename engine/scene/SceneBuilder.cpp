/*
 * Builds scenes and template copies in two stages. BuildObject first creates the whole tree of
 * objects and components, following template definitions recursively, and notes in a shared list
 * of records which JSON belongs to which component. ApplyRecords then walks that list twice
 * through each component's Reflect, once for values and once for references, so a reference may
 * name an object defined later. JsonFieldReader does the reading and checking, and throws a
 * SceneError naming the file, object, component and field. The free Instantiate at the end copies
 * from a finished prototype when there is one and otherwise builds from the definition.
 */
#include "engine/scene/SceneBuilder.h"

#include <ostream>
#include <set>
#include <sstream>

#include "engine/core/App.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prototype.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

namespace engine {

// One component's pending JSON. The pointers are borrowed: fields points into the ObjectDef being
// built, so the definition must outlive ApplyRecords, and the component stays owned by its object.
struct SceneBuilder::Record {
    Component* component;
    const nlohmann::json* fields;
    SceneObject* holder;
    SceneObject* fileRoot;  // nullptr: the scene's roots
    std::string file;
};

namespace {

std::ostream& NullLog() {
    // A stream with no buffer drops what is written to it; one per thread, so none is shared.
    thread_local std::ostream none(nullptr);
    return none;
}

const char* JsonKind(const nlohmann::json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    return "an object";
}

// Stream formatting keeps messages short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000", and an open limit prints as "inf".
std::string FormatNumber(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// What a reader needs for resolving paths and wording errors. It is made afresh for each record
// and only borrows its data, so readers must not outlive the loop step that made it.
struct ReadContext {
    const std::string& file;
    std::string objectPath;
    std::string_view componentType;
    SceneObject* holder;
    SceneObject* fileRoot;
    Scene* scene;
    const BuildContext* build;
    const SceneBuilder* builder;
};

// Reads one JSON object into the fields that Reflect declares. A missing optional key leaves the
// member as it was, so defaults set by the component survive. Plain values are read again in the
// References pass; records run in the same order both times, so the last writer is the same.
class JsonFieldReader final : public FieldVisitor {
public:
    enum class Pass { Values, References };

    JsonFieldReader(Pass pass, const nlohmann::json& object, const ReadContext& ctx, std::string prefix = {})
        : _pass(pass), _object(object), _ctx(ctx), _prefix(std::move(prefix)) {}

    // Values pass: every key of the entry must have been a declared field.
    void RefuseUnknownKeys() const {
        // Relies on _seen, so it must run after every field has been visited; earlier, valid keys
        // would be refused as well.
        for (auto it = _object.begin(); it != _object.end(); ++it)
            if (!_seen.count(it.key())) Fail(it.key(), "unknown field");
    }

    void Value(std::string_view name, bool& v, const FieldInfo& info) override {
        if (const auto* j = Find(name, info)) {
            if (!j->is_boolean()) Fail(name, std::string("expected true or false, got ") + JsonKind(*j));
            v = j->get<bool>();
        }
    }
    void Value(std::string_view name, int& v, const FieldInfo& info) override {
        if (const auto* j = Find(name, info)) {
            // Tests the JSON type, not the value: 3 is accepted, 3.0 is refused. Reading as long
            // long first lets 3000000000 reach the limit check below instead of being narrowed
            // silently.
            if (!j->is_number_integer()) Fail(name, std::string("expected a whole number, got ") + JsonKind(*j));
            const auto value = j->get<long long>();
            if (value < INT32_MIN || value > INT32_MAX) Fail(name, "does not fit a 32-bit integer");
            CheckRange(name, static_cast<double>(value), info);
            v = static_cast<int>(value);
        }
    }
    void Value(std::string_view name, float& v, const FieldInfo& info) override {
        if (const auto* j = Find(name, info)) {
            if (!j->is_number()) Fail(name, std::string("expected a number, got ") + JsonKind(*j));
            // Checked as a double, before narrowing. With a maximum of 0.1, the JSON value 0.1
            // passes, but as a float it would widen to about 0.1000000015 and be refused.
            CheckRange(name, j->get<double>(), info);
            v = j->get<float>();
        }
    }
    void Value(std::string_view name, std::string& v, const FieldInfo& info) override {
        if (const auto* j = Find(name, info)) {
            if (!j->is_string()) Fail(name, std::string("expected a string, got ") + JsonKind(*j));
            v = j->get<std::string>();
        }
    }
    void Value(std::string_view name, glm::vec2& v, const FieldInfo& info) override { Vector(name, &v[0], 2, info); }
    void Value(std::string_view name, glm::vec3& v, const FieldInfo& info) override { Vector(name, &v[0], 3, info); }
    void Value(std::string_view name, glm::vec4& v, const FieldInfo& info) override { Vector(name, &v[0], 4, info); }

    void EnumValue(std::string_view name, int& v, const EnumDesc& desc, const FieldInfo& info) override {
        if (const auto* j = Find(name, info)) {
            std::string names;
            // The names are collected up front because both failure messages list them. Only names
            // are accepted, so an enum's number in the JSON is refused.
            for (const EnumEntry& e : desc.entries) names += (names.empty() ? "" : ", ") + std::string(e.name);
            if (!j->is_string())
                Fail(name, "expected a " + std::string(desc.typeName) + " name (" + names + "), got " + JsonKind(*j));
            auto parsed = desc.Parse(j->get<std::string>());
            if (!parsed)
                Fail(name, "\"" + j->get<std::string>() + "\" is not a " + std::string(desc.typeName) + " (" + names + ")");
            v = *parsed;
        }
    }

    void Reference(std::string_view name, RefField& ref, const FieldInfo& info) override {
        const auto* j = Find(name, info);
        if (!j) return;
        // The JSON type is checked in both passes, so a number in place of a name already fails in
        // the Values pass, before anything is bound.
        if (!j->is_null() && !j->is_string())
            Fail(name, std::string("expected a name or path, or null, got ") + JsonKind(*j));
        if (_pass != Pass::References) return;
        // An explicit null clears the reference, unlike a missing key, which leaves it alone. A
        // required field has its key by now, and this refuses null as its value.
        if (j->is_null()) {
            if (info.required) Fail(name, "must be set");
            ref.Clear();
            return;
        }
        const std::string target = j->get<std::string>();
        std::string error;
        switch (ref.GetKind()) {
            case RefField::Kind::Object:
            case RefField::Kind::Component: {
                SceneObject* o = Resolve(target);
                if (!o) Fail(name, "no object at \"" + target + "\"");
                error = ref.BindObject(*o);
                break;
            }
            case RefField::Kind::Template: {
                TemplateRef t;
                t.name = target;
                TemplateLibrary& templates = _ctx.build->templates;
                try {
                    t.def = templates.Get(target);
                    // The prototype may still be in the making, when a template refers to itself
                    // directly or through others. Storing it is fine, since the free Instantiate
                    // asks Ready() before using it.
                    t.prototype = templates.PrototypeOf(target, *_ctx.builder);
                } catch (const SceneError& e) {
                    // Wraps the inner error, so the message names both the field that asked for
                    // the template and what went wrong inside it.
                    Fail(name, std::string("template \"") + target + "\": " + e.what());
                }
                error = ref.BindTemplate(t);
                break;
            }
            case RefField::Kind::Asset:
                error = ref.BindAsset(_ctx.build->assets, target);
                break;
        }
        if (!error.empty()) Fail(name, error);
    }

    void List(std::string_view name, ListField& list, const FieldInfo& info) override {
        const auto* j = Find(name, info);
        if (!j) return;
        if (!j->is_array()) Fail(name, std::string("expected an array, got ") + JsonKind(*j));
        // Only the Values pass sizes the list. The References pass expects that length and binds
        // into the existing elements.
        if (_pass == Pass::Values) list.Resize(j->size());
        if (list.Size() != j->size()) Fail(name, "list changed size between passes");
        for (size_t i = 0; i < j->size(); ++i) {
            const std::string element = std::string(name) + "[" + std::to_string(i) + "]";
            // Field looks values up by name, so each element is put in a one-key object under its
            // display name. Element 1 of "wheels" becomes {"wheels[1]": ...}, and errors then name
            // "wheels[1]". The reader refers to this object, so it has to live until VisitElement
            // returns.
            nlohmann::json holder = nlohmann::json::object();
            holder[element] = (*j)[i];
            JsonFieldReader reader(_pass, holder, _ctx, _prefix);
            list.VisitElement(i, reader, element);
        }
    }

    void Group(std::string_view name, const std::function<void(FieldVisitor&)>& fields,
               const FieldInfo& info) override {
        const auto* j = Find(name, info);
        if (!j) return;
        if (!j->is_object()) Fail(name, std::string("expected an object of fields, got ") + JsonKind(*j));
        // The nested reader has its own _seen, so the group's keys are checked apart from the
        // outer ones. The prefix turns "stiffness" in "forwardFriction" into
        // "forwardFriction.stiffness" in messages. An absent group is skipped whole, so required
        // fields inside it count only when the group is present.
        JsonFieldReader reader(_pass, *j, _ctx, _prefix + std::string(name) + ".");
        fields(reader);
        if (_pass == Pass::Values) reader.RefuseUnknownKeys();
    }

private:
    const nlohmann::json* Find(std::string_view name, const FieldInfo& info) {
        // Noted even when the key is absent, as _seen means "declared", not "found".
        _seen.insert(std::string(name));
        auto it = _object.find(name);
        if (it == _object.end()) {
            if (info.required && _pass == Pass::Values) Fail(name, "is required but not set");
            return nullptr;
        }
        return &*it;
    }

    void Vector(std::string_view name, float* out, size_t n, const FieldInfo& info) {
        if (const auto* j = Find(name, info)) {
            bool ok = j->is_array() && j->size() == n;
            // A wrong length makes ok false before the loop starts, so no index runs past the
            // array. Nothing is written to out until all n elements have proved to be numbers.
            for (size_t i = 0; ok && i < n; ++i) ok = (*j)[i].is_number();
            if (!ok) Fail(name, "expected an array of " + std::to_string(n) + " numbers, got " + JsonKind(*j));
            for (size_t i = 0; i < n; ++i) out[i] = (*j)[i].get<float>();
        }
    }

    // Both ends are inclusive. With min 0 and no max, 0 passes and -5 fails with "-5 is outside
    // [0, inf]".
    void CheckRange(std::string_view name, double v, const FieldInfo& info) const {
        if (v < info.min || v > info.max)
            Fail(name, FormatNumber(v) + " is outside " + "[" + FormatNumber(info.min) + ", " + FormatNumber(info.max) + "]");
    }

    // A leading "/" starts at the template's root, or at the scene's roots when fileRoot is null;
    // other paths start at the holder. "/" alone means the template's root, but gives nullptr in a
    // scene file, which has no single root.
    SceneObject* Resolve(const std::string& path) const {
        if (!path.empty() && path.front() == '/') {
            const std::string rest = path.substr(1);
            if (_ctx.fileRoot) return rest.empty() ? _ctx.fileRoot : _ctx.fileRoot->Find(rest);
            return rest.empty() ? nullptr : _ctx.scene->Find(rest);
        }
        return _ctx.holder->Find(path);
    }

    // Being noreturn, it lets callers go on to use a value right after a failed test without an
    // else.
    [[noreturn]] void Fail(std::string_view field, const std::string& reason) const {
        throw SceneError(_ctx.file + ": object \"" + _ctx.objectPath + "\", component " +
                         std::string(_ctx.componentType) + ", field \"" + _prefix + std::string(field) + "\": " + reason);
    }

    Pass _pass;
    const nlohmann::json& _object;
    const ReadContext& _ctx;
    std::string _prefix;  // "group." inside a group, for messages
    std::set<std::string, std::less<>> _seen;
};

}  // namespace

// The registry, assets and templates are dereferenced here, so the app must have them set. The log
// may be null, which Prepare handles.
BuildContext BuildContext::Of(const App& app) {
    return BuildContext{*app.registry, *app.assets, *app.templates, app.systems, app.log};
}

std::unique_ptr<Scene> SceneBuilder::Build(const SceneDef& def) const {
    auto scene = std::make_unique<Scene>(def.name);
    scene->fixedDeltaTime = def.fixedDeltaTime;
    std::vector<Record> records;
    // All objects share one record list, applied only after the loop, so objects of the scene can
    // refer to each other in any order.
    for (const ObjectDef& o : def.objects) BuildObject(*scene, o, nullptr, nullptr, records, false, false);
    ApplyRecords(*scene, records);
    return scene;
}

void SceneBuilder::Prepare(Scene& scene, const std::vector<PrepareJob>& jobs) const {
    std::ostream& log = _ctx.log ? *_ctx.log : NullLog();
    for (const PrepareJob& job : jobs) job(scene, log);
}

// The result is only whether it throws. References are bound too, so a missing asset or a bad
// nested template is found, and the scratch scene is then discarded.
void SceneBuilder::Validate(const ObjectDef& def) const {
    Scene scratch("validation");  // detached: no physics world or drawing for a dry run
    BuildDetached(scratch, def);
}

// Passes templateTop as true, so "/" paths resolve from the template's root just as in a run-time
// copy. The returned object belongs to scratch and is valid only while that scene lives.
SceneObject& SceneBuilder::BuildDetached(Scene& scratch, const ObjectDef& def) const {
    std::vector<Record> records;
    SceneObject& root = BuildObject(scratch, def, nullptr, nullptr, records, false, true);
    ApplyRecords(scratch, records);
    return root;
}

SceneObject& SceneBuilder::Instantiate(Scene& scene, const ObjectDef& def, SceneObject* parent,
                                       const std::optional<glm::vec3>& position,
                                       const std::optional<glm::quat>& rotation) const {
    std::vector<Record> records;
    // The root is forced inactive because the scene may be live: its components must not start
    // before their fields are set.
    SceneObject& o = BuildObject(scene, def, parent, nullptr, records, true, true);
    // A given pose replaces the one from the definition, and is in place before the fields are
    // read and the object is activated.
    if (position) o.GetTransform().SetPosition(*position);
    if (rotation) o.GetTransform().SetRotation(*rotation);
    ApplyRecords(scene, records);
    bool active = def.active.value_or(true);
    // The instance's own flag wins, then the template's, then true. With no flag on def and active
    // false on its template, the copy stays inactive.
    if (!def.active && def.templateDef && def.templateDef->active) active = *def.templateDef->active;
    o.SetActive(active);
    return o;
}

// Creates def's object and everything below it, and appends to records without reading any
// component fields. Records come out with a template's own first, then added components, children
// and overrides, and ApplyRecords keeps that order, so a plain value set twice ends with the later
// one.
SceneObject& SceneBuilder::BuildObject(Scene& scene, const ObjectDef& def, SceneObject* parent,
                                       SceneObject* fileRoot, std::vector<Record>& records,
                                       bool forceInactiveRoot, bool templateTop) const {
    SceneObject* o;
    if (def.templateDef) {
        // The template is built first and def is then laid over it, so only what def sets replaces
        // the template's name, tag or pose. fileRoot is null because the template becomes its own
        // root.
        o = &BuildObject(scene, *def.templateDef, parent, nullptr, records, forceInactiveRoot, true);
        if (def.name) o->SetName(*def.name);
        if (def.tag) o->SetTag(*def.tag);
        // Under forceInactiveRoot the flag is left for Instantiate to apply at the end; setting it
        // here would wake the copy too early.
        if (def.active && !forceInactiveRoot) o->SetActive(*def.active);
    } else {
        o = &scene.CreateObject(def.name.value_or("Object"), parent);
        if (def.tag) o->SetTag(*def.tag);
        if (forceInactiveRoot) o->SetActive(false);
        else if (def.active) o->SetActive(*def.active);
    }
    Transform& t = o->GetTransform();
    if (def.position) t.SetLocalPosition(*def.position);
    if (def.rotation) t.SetLocalEulerAngles(*def.rotation);
    if (def.scale) t.SetLocalScale(*def.scale);

    // Paths starting with "/" in a template file start at the template's root object.
    SceneObject* root = templateTop ? o : fileRoot;
    for (const ComponentDef& c : def.components) {
        auto component = _ctx.registry.Create(c.type);
        if (!component) throw SceneError(def.file + ": object \"" + o->Path() + "\": unknown component \"" + c.type + "\"");
        Component& added = o->AddComponent(std::move(component));
        // The raw pointer is taken after the object has received the component, which keeps it
        // alive until the record is applied.
        records.push_back(Record{&added, &c.fields, o, root, def.file});
    }
    // Children need no forcing, since they hang below a root that is already inactive in a live
    // copy.
    for (const ObjectDef& child : def.children) BuildObject(scene, child, o, root, records, false, false);

    for (const OverrideDef& ov : def.overrides) {
        // Looked up after the children are built, so an override can also reach an object added by
        // this definition. An empty path means the object itself.
        SceneObject* target = ov.objectPath.empty() ? o : o->Find(ov.objectPath);
        if (!target)
            throw SceneError(def.file + ": object \"" + o->Path() + "\", \"set\": template \"" + def.templateName +
                             "\" has no object \"" + ov.objectPath + "\"");
        Component* found = nullptr;
        // Stops at the first component of that type; if the object has two, the second cannot be
        // reached from here.
        for (const auto& c : target->Components())
            if (c->TypeName() == ov.componentType) { found = c.get(); break; }
        if (!found)
            throw SceneError(def.file + ": object \"" + target->Path() + "\", \"set\": no component " + ov.componentType);
        // Uses this definition's root and file, not the template's, so "/" paths and error
        // messages follow the file in which the override is written.
        records.push_back(Record{found, &ov.fields, target, root, def.file});
    }
    return *o;
}

// The pass loop is the outer one, so every record has its values, and its lists their length,
// before any reference is bound. Swapping the loops would bind references while later records are
// still unread.
void SceneBuilder::ApplyRecords(Scene& scene, std::vector<Record>& records) const {
    for (const auto pass : {JsonFieldReader::Pass::Values, JsonFieldReader::Pass::References}) {
        for (Record& r : records) {
            ReadContext ctx{r.file, r.holder->Path(), r.component->TypeName(), r.holder, r.fileRoot, &scene, &_ctx, this};
            JsonFieldReader reader(pass, *r.fields, ctx);
            r.component->Reflect(reader);
            // Has to follow Reflect, which fills the set of declared names. One check is enough,
            // as the second pass reads the same keys.
            if (pass == JsonFieldReader::Pass::Values) reader.RefuseUnknownKeys();
        }
    }
}

SceneObject& Instantiate(Scene& scene, const TemplateRef& templ, const glm::vec3& position,
                         const glm::quat& rotation, SceneObject* parent) {
    if (!templ.def) throw SceneError("Instantiate: the template reference is not set");
    // Ready() is false while the prototype is still being filled, and copying then would give a
    // partial object. The slower build from the definition takes over.
    if (templ.prototype && templ.prototype->Ready()) return templ.prototype->Instantiate(scene, parent, position, rotation);
    // Kept in a named local because the builder stores only a reference to it.
    const BuildContext context = BuildContext::Of(scene.GetApp());
    SceneBuilder builder(context);
    return builder.Instantiate(scene, *templ.def, parent, position, rotation);
}

}  // namespace engine
