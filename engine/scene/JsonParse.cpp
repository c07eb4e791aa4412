// Scene and template JSON, read through SAX events so that what the library would take on
// trust is refused with a place: numbers no float can hold, and nesting deep enough to
// exhaust the stack of the recursive readers after this one.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/SceneFile.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Deeper than any scene or template needs (they reach 16), shallow enough for every reader.
constexpr std::size_t MaxDepth = 128;

// Hands the text to the parser a byte at a time and remembers how far it has read, which is
// where the parser stands when it reports a value.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, const char** farthest) : _at(at), _farthest(farthest) {}
    reference operator*() const { return *_at; }
    CountingIterator& operator++() {
        *_farthest = ++_at;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return _at == other._at; }

private:
    const char* _at;
    const char** _farthest;
};

class CheckedBuilder {
public:
    CheckedBuilder(const std::string& text, const std::string& file) : _text(text), _file(file), _read(text.data()) {}

    const char** ReadPointer() { return &_read; }
    Json& Result() { return _root; }
    const std::string& Error() const { return _error; }

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) {
        if (v > static_cast<Json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return Refuse(ReadOffset() - 1, "number " + std::to_string(v) + " is out of range");
        return Add(Json(v));
    }
    bool number_float(Json::number_float_t v, const std::string& literal) {
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
            return Refuse(LiteralOffset(literal), "number " + literal + " is out of range (a float holds at most 3.4e38)");
        return Add(Json(v));
    }
    bool string(std::string& v) {
        if (!_frames.empty() && _frames.back().node->is_object()) {
            Frame& f = _frames.back();
            if (f.key == "name") f.name = v;
            else if (f.key == "type") f.type = v;
        }
        return Add(Json(std::move(v)));
    }
    bool binary(Json::binary_t&) { return Refuse(ReadOffset(), "binary data is not JSON"); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k) {
        _frames.back().key = k;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        constexpr int NumberOverflow = 406;
        if (e.id == NumberOverflow) return number_float(std::numeric_limits<double>::infinity(), token);
        std::string what = e.what();
        if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
        else if (auto q = what.find("] "); q != std::string::npos) what = what.substr(q + 2);
        // The library counts the byte it stopped at as read.
        return Refuse(position == 0 ? 0 : position - 1, "malformed JSON: " + what);
    }

private:
    struct Frame {
        Json* node;
        std::string key;    // the member being read, in an object
        std::string name;   // its "name" and "type" members, when seen: for messages
        std::string type;
    };

    bool Add(Json value) {
        if (_frames.empty()) {
            _root = std::move(value);
            return true;
        }
        Frame& f = _frames.back();
        if (f.node->is_array()) f.node->push_back(std::move(value));
        else (*f.node)[f.key] = std::move(value);
        return true;
    }
    bool Open(Json container) {
        if (_frames.size() >= MaxDepth)
            return Refuse(ReadOffset() - 1, "nested deeper than " + std::to_string(MaxDepth) + " levels");
        Json* node = nullptr;
        if (_frames.empty()) {
            _root = std::move(container);
            node = &_root;
        } else {
            Frame& f = _frames.back();
            if (f.node->is_array()) {
                f.node->push_back(std::move(container));
                node = &f.node->back();
            } else {
                node = &((*f.node)[f.key] = std::move(container));
            }
        }
        _frames.push_back(Frame{node, {}, {}, {}});
        return true;
    }
    bool Close() {
        _frames.pop_back();
        return true;
    }

    std::size_t ReadOffset() const { return static_cast<std::size_t>(_read - _text.data()); }
    // A number is reported once the byte after it has been read, unless the text ends there.
    std::size_t LiteralOffset(const std::string& literal) const {
        const std::size_t read = ReadOffset();
        const std::size_t after = read == _text.size() ? read : read - 1;
        return after >= literal.size() ? after - literal.size() : 0;
    }

    // "file:line:column: object "A/B", component C, field "f": why".
    bool Refuse(std::size_t offset, const std::string& why) {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < offset && i < _text.size(); ++i) {
            if (_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string object, component, field;
        for (const Frame& f : _frames) {
            if (!f.name.empty()) object += (object.empty() ? "" : "/") + f.name;
            if (!f.type.empty()) component = f.type;
            if (f.node->is_object() && !f.key.empty()) field = f.key;
        }
        std::string where;
        if (!object.empty()) where += "object \"" + object + "\", ";
        if (!component.empty()) where += "component " + component + ", ";
        if (!field.empty()) where += "field \"" + field + "\", ";
        if (!where.empty()) where = where.substr(0, where.size() - 2) + ": ";
        _error = _file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + where + why;
        return false;
    }

    const std::string& _text;
    const std::string& _file;
    const char* _read;
    Json _root;
    std::vector<Frame> _frames;
    std::string _error;
};

}  // namespace

nlohmann::json ParseJson(const std::string& text, const std::string& file) {
    CheckedBuilder builder(text, file);
    const char* begin = text.data();
    const char* end = begin + text.size();
    const bool ok = Json::sax_parse(CountingIterator(begin, builder.ReadPointer()),
                                    CountingIterator(end, builder.ReadPointer()), &builder);
    if (!ok) throw SceneError(builder.Error().empty() ? file + ": malformed JSON" : builder.Error());
    return std::move(builder.Result());
}

}  // namespace engine
