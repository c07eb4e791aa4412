/*
 * Finds one field by name by running the component's own Reflect() with a visitor that ignores
 * every other name. The matching callback stores text in `result`, which stays empty if nothing
 * matches. Dotted names descend through groups, one nested Probe per level. Nothing is written to
 * the fields, although the visitor interface hands them over as mutable.
 */
#include "engine/scene/FieldProbe.h"

#include <sstream>

#include "engine/scene/Reflect.h"

namespace engine {

namespace {

// Nine significant digits are enough to tell any two floats apart, at the price of showing
// rounding: 0.1f prints as 0.100000001.
std::string Num(double v) {
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

class Probe final : public FieldVisitor {
public:
    explicit Probe(std::string_view wanted) : _wanted(wanted) {}
    std::optional<std::string> result;

    void Value(std::string_view n, bool& v, const FieldInfo&) override { if (n == _wanted) result = v ? "true" : "false"; }
    void Value(std::string_view n, int& v, const FieldInfo&) override { if (n == _wanted) result = std::to_string(v); }
    void Value(std::string_view n, float& v, const FieldInfo&) override { if (n == _wanted) result = Num(v); }
    void Value(std::string_view n, std::string& v, const FieldInfo&) override { if (n == _wanted) result = v; }
    void Value(std::string_view n, glm::vec2& v, const FieldInfo&) override { if (n == _wanted) result = Num(v.x) + " " + Num(v.y); }
    void Value(std::string_view n, glm::vec3& v, const FieldInfo&) override {
        if (n == _wanted) result = Num(v.x) + " " + Num(v.y) + " " + Num(v.z);
    }
    void Value(std::string_view n, glm::vec4& v, const FieldInfo&) override {
        if (n == _wanted) result = Num(v.x) + " " + Num(v.y) + " " + Num(v.z) + " " + Num(v.w);
    }
    // A value without a member name falls back to its number, so the caller still gets text.
    void EnumValue(std::string_view n, int& v, const EnumDesc& d, const FieldInfo&) override {
        if (n == _wanted) {
            const std::string_view name = d.Name(v);
            result = name.empty() ? std::to_string(v) : std::string(name);
        }
    }
    void Reference(std::string_view n, RefField&, const FieldInfo&) override {
        if (n == _wanted) result = "<reference>";
    }
    void List(std::string_view n, ListField& l, const FieldInfo&) override {
        if (n == _wanted) result = "<" + std::to_string(l.Size()) + " items>";
    }

    // Enters the group only when the wanted name is the group's name, a dot and at least one more
    // character. For "forwardFriction.stiffness" the 15-letter prefix matches, index 15 is the
    // dot, and the inner probe looks for "stiffness". Asking for "forwardFriction" alone finds
    // nothing.
    void Group(std::string_view n, const std::function<void(FieldVisitor&)>& fields, const FieldInfo&) override {
        if (_wanted.size() > n.size() + 1 && _wanted.substr(0, n.size()) == n && _wanted[n.size()] == '.') {
            Probe inner(_wanted.substr(n.size() + 1));
            fields(inner);
            if (inner.result) result = inner.result;
        }
    }

private:
    // A view, not a copy: the caller's text must outlive the probe, and inner probes point into
    // the same text.
    std::string_view _wanted;
};

}  // namespace

std::optional<std::string> FieldAsText(Component& component, std::string_view field) {
    Probe probe(field);
    component.Reflect(probe);
    return probe.result;
}

}  // namespace engine
