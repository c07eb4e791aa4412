/*
 * Turns a sprite name into pixels plus the part of them to show. The loader from MakeSpriteLoader
 * passes each name to LoadSprite, which splits off an optional rectangle after '#', then generates
 * a built-in picture or asks the SheetCache for a file. Failures return null and fill the error
 * string. Sprites made in code skip the loader but get their id from the same name hash.
 */
#include "engine/ui/Sprite.h"

#include <array>
#include <charconv>
#include <map>
#include <mutex>

#include "engine/ui/BuiltinSprites.h"

namespace engine {
namespace {

constexpr std::string_view BuiltinPrefix = "builtin:";

// "x,y,w,h" of whole numbers.
bool ParseRect(std::string_view text, glm::ivec4& out) {
    // Numbers are collected here first, so `out` stays untouched unless the whole text parses.
    // from_chars takes no leading spaces or plus sign but does accept a minus, which is why
    // LoadSprite checks the signs itself.
    std::array<int, 4> v{};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        auto [next, ec] = std::from_chars(p, end, v[static_cast<std::size_t>(i)]);
        if (ec != std::errc{}) return false;
        p = next;
        if (i < 3) {
            if (p == end || *p != ',') return false;
            ++p;
        }
    }
    // Anything after the fourth number is refused, so "0,0,64,64,1" fails.
    if (p != end) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// Images by file, so the pieces of one sheet share their pixels.
class SheetCache {
public:
    std::shared_ptr<const Image> Load(const std::string& path, std::string& error) {
        // The lock is held through the file load, so two threads asking for the same sheet read it
        // once, and loads of different sheets wait for each other.
        std::lock_guard lock(_mutex);
        // The map holds weak references: a sheet lives as long as some sprite uses it, and an
        // expired entry is loaded again and overwritten below. Failed loads leave no entry, so the
        // next request tries the file again.
        if (auto it = _images.find(path); it != _images.end())
            if (auto image = it->second.lock()) return image;
        auto image = std::make_shared<Image>();
        const RenderStatus status = LoadImageFile(path, *image);
        if (!status) {
            error = status.Message();
            return nullptr;
        }
        _images[path] = image;
        return image;
    }

private:
    std::mutex _mutex;
    std::map<std::string, std::weak_ptr<const Image>> _images;
};

std::shared_ptr<const Sprite> LoadSprite(const std::string& root, SheetCache& sheets, const std::string& name,
                                         std::string& error) {
    std::string_view base = name;
    glm::ivec4 rect{0};
    if (const std::size_t hash = base.find('#'); hash != std::string_view::npos) {
        if (!ParseRect(base.substr(hash + 1), rect) || rect.x < 0 || rect.y < 0 || rect.z <= 0 || rect.w <= 0) {
            error = "sprite \"" + name + "\": expected \"<file>#x,y,width,height\" with whole pixel numbers";
            return nullptr;
        }
        base = base.substr(0, hash);
    }
    std::shared_ptr<const Image> image;
    glm::vec4 border{0.0f};
    if (base.starts_with(BuiltinPrefix)) {
        auto generated = GenerateBuiltinSprite(base.substr(BuiltinPrefix.size()));
        if (!generated) {
            error = "sprite \"" + name + "\": no built-in picture of that name (white, circle, ring, roundrect, bar, "
                    "wheel, pedal, arrow-left, arrow-right, arrow-up, arrow-down)";
            return nullptr;
        }
        // Built-in pictures bypass the sheet cache, so each load of one generates its own pixels.
        image = std::make_shared<const Image>(std::move(*generated));
        border = BuiltinSpriteBorder(base.substr(BuiltinPrefix.size()));
    } else {
        std::string why;
        image = sheets.Load(root + "/sprites/" + std::string(base) + ".png", why);
        if (!image) {
            error = "sprite \"" + name + "\": " + why;
            return nullptr;
        }
    }
    // A width of 0 means the name had no '#' part, since LoadSprite refuses a written rectangle
    // without area.
    if (rect.z > 0 && (rect.x + rect.z > image->width || rect.y + rect.w > image->height)) {
        error = "sprite \"" + name + "\": the rectangle reaches outside the " + std::to_string(image->width) + " x " +
                std::to_string(image->height) + " image";
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->image = std::move(image);
    sprite->rect = rect;
    if (rect.z == 0) sprite->border = border;  // a piece of a built-in keeps no border
    sprite->id = SpriteIdOf(name);
    return sprite;
}

}  // namespace

glm::vec2 Sprite::Size() const {
    if (rect.z > 0 && rect.w > 0) return {rect.z, rect.w};
    return image ? glm::vec2(image->width, image->height) : glm::vec2(0.0f);
}

// On a 128 x 128 sheet the piece 64,0,64,64 gives 0.5, 0, 1, 0.5. Without a piece or usable image
// the full 0..1 range is returned, which also avoids dividing by zero.
glm::vec4 Sprite::UvRect() const {
    if (!image || image->width <= 0 || image->height <= 0 || rect.z <= 0 || rect.w <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

std::uint64_t SpriteIdOf(const std::string& name) {
    // FNV-1a: the same name gives the same id in every run.
    std::uint64_t h = 14695981039346656037ull;
    for (const char ch : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would make ids differ between platforms. The product wraps modulo 2^64 by design of the
        // hash.
        h ^= static_cast<std::uint8_t>(ch);
        h *= 1099511628211ull;
    }
    return h;
}

std::shared_ptr<const Sprite> MakeSprite(std::string name, Image image) {
    auto sprite = std::make_shared<Sprite>();
    // The id is taken before the name is moved away.
    sprite->id = SpriteIdOf(name);
    sprite->name = std::move(name);
    sprite->image = std::make_shared<const Image>(std::move(image));
    return sprite;
}

std::function<std::shared_ptr<const Sprite>(const std::string&, std::string&)> MakeSpriteLoader(std::string root) {
    // The cache is held by shared pointer because std::function needs a copyable target and a
    // mutex cannot be copied; copies of the loader thus share one cache.
    auto sheets = std::make_shared<SheetCache>();
    return [root = std::move(root), sheets](const std::string& name, std::string& error) {
        return LoadSprite(root, *sheets, name, error);
    };
}

}  // namespace engine
