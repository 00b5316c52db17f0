/*
 * Reads layout files into shared, parsed documents and turns those documents into node trees and
 * timelines. Each load resolves the name to a full path, compares the file's size and modification
 * time with a process-wide cache, and parses only when they differ. Building then walks the
 * document recursively: a node is made by type, given its common properties, finished once its
 * size is known, and only then given its children. Problems inside a document are logged and
 * building goes on, while a file that is unusable as a whole gives a null result. The cache and
 * the failure listener are plain statics without a lock, so calls have to stay on one thread.
 */
#include "engine/layout/LayoutLoader.h"

#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTag = "Layout";

// One parsed file with the size and time it had on disk. An entry is reused only while both still
// match. The document is shared, so dropping an entry does not invalidate it for a timeline or
// caller that still holds it.
struct CacheEntry {
    std::uintmax_t size = 0;
    fs::file_time_type modified;
    std::shared_ptr<const LayoutDocument> document;
};

// Keyed by resolved full path, so two names that resolve to the same file share one entry. Being a
// function-local static, the map is constructed on first use.
std::unordered_map<std::string, CacheEntry>& cache() {
    static std::unordered_map<std::string, CacheEntry> entries;
    return entries;
}

// Holds an empty function until a listener is set, so callers test it before calling.
LayoutLoader::FailureListener& failureListener() {
    static LayoutLoader::FailureListener listener;
    return listener;
}

// Where a node's children go: a scroll view's inner container, or the node itself.
Node* containerOf(Node* node) {
    // A null node passes through as null, because dynamic_cast of a null pointer gives null.
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(node))
        return scroll->getInnerContainer();
    return node;
}

// Makes the nodes of one document, reporting what cannot be made with the node's place.
class TreeBuilder {
  public:
    // Keeps a reference only, so the document must outlive the builder.
    explicit TreeBuilder(const LayoutDocument& document) : document_(document) {}

    // The order matters: applyCommon sets the size that finish reads. Recursion goes as deep as
    // the document is nested, and each finished subtree is handed over to its parent's container.
    std::unique_ptr<Node> build(const LayoutNodeDesc& desc) {
        std::unique_ptr<Node> node = make(desc);
        applyCommon(desc, *node);
        finish(desc, *node);
        Node* container = containerOf(node.get());
        for (const LayoutNodeDesc& child : desc.children) {
            std::unique_ptr<Node> made = build(child);
            container->addChildNode(std::move(made), child.localZOrder, child.tag);
        }
        return node;
    }

  private:
    void error(const LayoutNodeDesc& desc, const std::string& what) {
        logError(kTag, "%s: node \"%s\": %s", document_.source.c_str(), desc.label.c_str(),
                 what.c_str());
    }
    void warning(const LayoutNodeDesc& desc, const std::string& what) {
        logWarning(kTag, "%s: node \"%s\": %s", document_.source.c_str(), desc.label.c_str(),
                   what.c_str());
    }

    // Does not leave a type without a node: whatever the switch does not return for ends at the
    // plain node below. A scroll view also goes through setUpPanel, since it is a Layout too.
    std::unique_ptr<Node> make(const LayoutNodeDesc& desc) {
        switch (desc.type) {
            case LayoutNodeType::Sprite:
                return makeSprite(desc);
            case LayoutNodeType::Text:
                return makeText(desc);
            case LayoutNodeType::Particle:
                return makeParticle(desc);
            case LayoutNodeType::Button:
                return makeButton(desc);
            case LayoutNodeType::Panel: {
                auto panel = ui::Layout::create();
                setUpPanel(desc, *panel);
                return panel;
            }
            case LayoutNodeType::ScrollView: {
                auto view = ui::ScrollView::create();
                setUpPanel(desc, *view);
                // Every direction other than None scrolls vertically.
                view->setDirection(desc.scroll.direction == LayoutScrollDirection::None
                                       ? ui::ScrollDirection::None
                                       : ui::ScrollDirection::Vertical);
                view->setBounceEnabled(desc.scroll.bounce);
                return view;
            }
            case LayoutNodeType::Node:
                break;
        }
        return Node::create();
    }

    // The picture of img as a sprite frame, or nullptr after reporting why (role names
    // the picture, consequence what its absence means).
    std::shared_ptr<SpriteFrame> frameOf(const LayoutNodeDesc& desc, const LayoutImage& img,
                                         const std::string& role,
                                         const char* consequence = "the node is left empty") {
        // A file of its own wins over atlas and frame, which are then not looked at.
        if (!img.file.empty()) {
            std::shared_ptr<Texture> texture = TextureCache::getInstance().getTexture(img.file);
            if (!texture) {
                error(desc,
                      role + " " + img.describe() +
                          (FileUtils::getInstance().isFileExist(img.file) ? " cannot be loaded"
                                                                          : " is not found") +
                          "; " + consequence);
                return nullptr;
            }
            // The frame covers the whole texture: one of 64 by 32 pixels gives Rect(0, 0, 64, 32).
            return SpriteFrame::create(texture, Rect(0, 0, static_cast<float>(texture->width()),
                                                     static_cast<float>(texture->height())));
        }
        SpriteFrameCache& frames = SpriteFrameCache::getInstance();
        // The insert stands last so that an atlas is recorded only when it is named and not loaded
        // yet. On a second picture from the same atlas insert reports false, so a missing index is
        // reported once per tree rather than once per picture.
        if (!img.atlas.empty() && !frames.isSpriteFramesWithFileLoaded(img.atlas) &&
            atlasesTried_.insert(img.atlas).second) {
            if (!FileUtils::getInstance().isFileExist(img.atlas))
                error(desc, "atlas index \"" + img.atlas + "\" is not found");
            else
                frames.addSpriteFramesWithFile(img.atlas);
        }
        // The lookup uses the frame name alone, so it also serves pictures that name no atlas and
        // rely on one loaded earlier. A failed atlas therefore does not end the search.
        std::shared_ptr<SpriteFrame> frame = frames.findSpriteFrame(img.frame);
        if (!frame) {
            error(desc, role + " " + img.describe() + " is not found; " + consequence);
        }
        return frame;
    }

    // A picture for a widget: its name and source type, or false after reporting that
    // it is missing (the widget then goes without it).
    bool widgetPicture(const LayoutNodeDesc& desc, const LayoutImage& img, const std::string& role,
                       std::string& name, ui::TextureResType& type) {
        // An unset picture is not an error and is passed over silently.
        if (img.empty())
            return false;
        // The frame itself is dropped. The call checks that the picture exists and reports it if
        // not, before the button is given its name.
        if (!frameOf(desc, img, role, "the button goes without it"))
            return false;
        // A picture with file "a.png" gives "a.png" and Local; one with only frame "ok" gives "ok"
        // and Plist.
        name = img.file.empty() ? img.frame : img.file;
        type = img.file.empty() ? ui::TextureResType::Plist : ui::TextureResType::Local;
        return true;
    }

    // The three pictures share name and type, which is sound because both are written whenever
    // widgetPicture returns true and read only then.
    std::unique_ptr<Node> makeButton(const LayoutNodeDesc& desc) {
        const LayoutButton& b = desc.button;
        auto button = ui::Button::create();
        std::string name;
        ui::TextureResType type = ui::TextureResType::Local;
        if (b.normal.empty())
            warning(desc, "a button without a \"normal\" picture shows only its title");
        if (widgetPicture(desc, b.normal, "normal picture", name, type))
            button->loadTextureNormal(name, type);
        if (widgetPicture(desc, b.pressed, "pressed picture", name, type))
            button->loadTexturePressed(name, type);
        if (widgetPicture(desc, b.disabled, "disabled picture", name, type))
            button->loadTextureDisabled(name, type);
        button->setScale9Enabled(b.scale9);
        if (b.scale9)
            button->setCapInsets(b.capInsets);
        // An empty font, a size of 0 or an unset color leaves the button's own default in place.
        if (b.title) {
            if (!b.title->font.empty())
                button->setTitleFontName(b.title->font);
            if (b.title->fontSize > 0)
                button->setTitleFontSize(b.title->fontSize);
            if (b.title->color)
                button->setTitleColor(*b.title->color);
            button->setTitleText(b.title->string);
        }
        button->setEnabled(b.enabled);
        return button;
    }

    // Unset optional fields leave the panel's defaults alone. The background opacity counts only
    // together with a background color.
    static void setUpPanel(const LayoutNodeDesc& desc, ui::Layout& panel) {
        const LayoutPanel& p = desc.panel;
        if (p.backgroundColor) {
            panel.setBackGroundColorType(ui::BackGroundColorType::Solid);
            panel.setBackGroundColor(*p.backgroundColor);
            panel.setBackGroundColorOpacity(p.backgroundOpacity);
        }
        if (p.clipping)
            panel.setClippingEnabled(*p.clipping);
        if (p.touchEnabled)
            panel.setTouchEnabled(*p.touchEnabled);
    }

    // What needs the node's size first.
    static void finish(const LayoutNodeDesc& desc, Node& node) {
        // Without an inner size the container gets the view's own size, which applyCommon has set
        // by now; run any earlier, this would pick up the size from before the layout was applied.
        if (auto* view = dynamic_cast<ui::ScrollView*>(&node)) {
            view->setInnerContainerSize(desc.scroll.innerSize ? *desc.scroll.innerSize
                                                              : view->getContentSize());
        }
    }

    // A sprite whose picture is unset or missing keeps no frame, which is what lets applyCommon
    // give it the size from the file.
    std::unique_ptr<Node> makeSprite(const LayoutNodeDesc& desc) {
        auto sprite = Sprite::create();
        if (!desc.image.empty()) {
            if (auto frame = frameOf(desc, desc.image, "image"))
                sprite->setSpriteFrame(std::move(frame));
        }
        sprite->setFlippedX(desc.flipX);
        sprite->setFlippedY(desc.flipY);
        return sprite;
    }

    // applyCommon multiplies the node's scale by the same factor, so lengths are divided by it
    // here to come out unchanged. With a factor of 0.5, a width of 200 becomes 400 in the label
    // and shows as 200 again at scale 0.5. The factor must not be 0.
    std::unique_ptr<Node> makeText(const LayoutNodeDesc& desc) {
        const LayoutText& t = desc.text;
        const float f = desc.scaleFactor();
        auto label = std::make_unique<Label>();
        if (!label->setFont(t.font)) {
            error(desc, "font \"" + t.font + "\" cannot be loaded; the text shows nothing");
        }
        label->setAlignment(t.hAlign, t.vAlign);
        if (desc.size)
            label->setContentSize(Size(desc.size->width / f, desc.size->height / f));
        if (t.maxWidth > 0)
            label->setMaxLineWidth(t.maxWidth / f);
        if (t.lineHeight > 0)
            label->setLineHeight(t.lineHeight / f);
        label->setString(t.string);
        return label;
    }

    std::unique_ptr<Node> makeParticle(const LayoutNodeDesc& desc) {
        if (desc.particleFile.empty()) {  // reported by the reader
            // A stopped system with a default config stands in, so the node keeps its place and
            // its children.
            auto idle = ParticleSystem::create(ParticleConfig{});
            idle->stopSystem();
            return idle;
        }
        if (!FileUtils::getInstance().isFileExist(desc.particleFile)) {
            error(desc, "particle file \"" + desc.particleFile +
                            "\" is not found; the node shows nothing");
        }
        std::unique_ptr<ParticleSystem> system = ParticleSystem::create(desc.particleFile);
        // An inactive system means the file was unusable. The existence check is repeated so that
        // a missing file, reported above, does not get a second error.
        if (!system->isActive() && FileUtils::getInstance().isFileExist(desc.particleFile)) {
            error(desc, "particle file \"" + desc.particleFile +
                            "\" cannot be used; the node shows nothing");
        }
        return system;
    }

    void applyCommon(const LayoutNodeDesc& desc, Node& node) {
        const float f = desc.scaleFactor();
        node.setName(desc.name);
        if (desc.anchor)
            node.setAnchorPoint(*desc.anchor);
        // Text is left out because makeText has already set its size divided by the scale factor;
        // setting it again would undo that.
        if (desc.size && desc.type != LayoutNodeType::Text) {
            // A sprite is as large as its picture; the size stands in for a missing one.
            auto* sprite = dynamic_cast<Sprite*>(&node);
            if (!sprite || !sprite->getSpriteFrame())
                node.setContentSize(*desc.size);
        }
        node.setPosition(desc.position);
        // The factor is the counterpart of the division in makeText, so the two must change
        // together.
        node.setScale(desc.scaleX * f, desc.scaleY * f);
        node.setRotation(desc.rotation);
        node.setOpacity(desc.opacity);
        node.setColor(desc.color);
        node.setVisible(desc.visible);
        node.setLocalZOrder(desc.localZOrder);
        // The invalid tag marks a node for which the file gives none.
        if (desc.tag != Node::kInvalidTag)
            node.setTag(desc.tag);
        node.setCascadeOpacityEnabled(desc.cascadeOpacity);
        if (desc.cascadeColor)
            node.setCascadeColorEnabled(*desc.cascadeColor);
    }

    const LayoutDocument& document_;
    // Lives as long as the builder, so the next tree tries a missing atlas again.
    std::unordered_set<std::string> atlasesTried_;
};

}  // namespace

// Writes error only when it returns nullptr; on success the caller's string is untouched.
std::shared_ptr<const LayoutDocument> LayoutLoader::loadDocument(const std::string& file,
                                                                 std::string& error) {
    FileUtils& files = FileUtils::getInstance();
    const std::string full = files.fullPathForFilename(file);
    if (full.empty()) {
        error = formatString("%s: layout file not found (resource root \"%s\")", file.c_str(),
                             files.getResourceRoot().c_str());
        return nullptr;
    }
    // The error_code overloads report failure here instead of throwing, for instance when the file
    // vanishes after its path was resolved.
    std::error_code sizeError, timeError;
    // Size and time are taken before the content is read. If the file changes in between, the
    // entry carries the older stamp and a later call reads the file again.
    const std::uintmax_t size = fs::file_size(full, sizeError);
    const fs::file_time_type modified = fs::last_write_time(full, timeError);
    if (sizeError || timeError) {
        error = formatString("%s: cannot read the layout file: %s", file.c_str(),
                             (sizeError ? sizeError : timeError).message().c_str());
        return nullptr;
    }
    // Checked before reading, so an oversized file is not pulled into memory. A file of exactly
    // the limit passes.
    if (size > kMaxFileBytes) {
        error = formatString("%s: the layout file is %ju bytes, above the limit of %zu",
                             file.c_str(), size, kMaxFileBytes);
        return nullptr;
    }
    auto cached = cache().find(full);
    if (cached != cache().end() && cached->second.size == size &&
        cached->second.modified == modified) {
        return cached->second.document;
    }

    std::string text, readError;
    if (!files.readFile(full, text, readError)) {
        error =
            formatString("%s: cannot read the layout file: %s", file.c_str(), readError.c_str());
        return nullptr;
    }
    std::vector<std::string> errors, warnings;
    std::shared_ptr<LayoutDocument> document = parseLayoutDocument(text, file, errors, warnings);
    for (const std::string& w : warnings)
        logWarning(kTag, "%s", w.c_str());
    if (!document) {
        // Drops the document of an earlier, usable state of the file; those who already hold it
        // keep it.
        cache().erase(full);
        // The first error says what made the file unusable; the rest are logged.
        for (std::size_t i = 1; i < errors.size(); ++i)
            logError(kTag, "%s", errors[i].c_str());
        error = errors.empty() ? file + ": the layout file cannot be used" : errors.front();
        return nullptr;
    }
    // The document is usable despite these errors, so they go to the log and not to the caller. A
    // later cache hit does not repeat them.
    for (const std::string& e : errors)
        logError(kTag, "%s", e.c_str());
    cache()[full] = CacheEntry{size, modified, document};
    return document;
}

// Wraps the overload above, adding the log line and the listener call for a file that cannot be
// used.
std::shared_ptr<const LayoutDocument> LayoutLoader::loadDocument(const std::string& file) {
    std::string error;
    std::shared_ptr<const LayoutDocument> document = loadDocument(file, error);
    if (!document) {
        logError(kTag, "%s", error.c_str());
        if (failureListener())
            failureListener()(file, error);
    }
    return document;
}

// An empty function turns the notification off.
void LayoutLoader::setFailureListener(FailureListener listener) {
    failureListener() = std::move(listener);
}

// Each call uses a fresh builder, which is gone when the tree is returned.
std::unique_ptr<Node> LayoutLoader::createNode(const LayoutDocument& document) {
    return TreeBuilder(document).build(document.root);
}

std::unique_ptr<Node> LayoutLoader::createNode(const std::string& file) {
    // This local share keeps the document alive while the tree is built from it.
    std::shared_ptr<const LayoutDocument> document = loadDocument(file);
    return document ? createNode(*document) : nullptr;
}

std::unique_ptr<LayoutTimeline> LayoutLoader::createTimeline(const std::string& file) {
    std::shared_ptr<const LayoutDocument> document = loadDocument(file);
    // The timeline takes over the share, so it outlasts a cleared cache.
    return document ? std::make_unique<LayoutTimeline>(std::move(document)) : nullptr;
}

void LayoutLoader::clearCache() {
    cache().clear();
}

// Steps name nodes as the document nests them: build puts children into a scroll view's inner
// container, so the search goes through containerOf and the container needs no step of its own. A
// null root gives nullptr.
Node* LayoutLoader::findByPath(Node* root, const LayoutNodePath& path) {
    Node* node = root;
    for (const LayoutPathStep& step : path) {
        if (!node)
            return nullptr;
        Node* container = containerOf(node);
        int seen = 0;
        Node* found = nullptr;
        for (Node* child : container->getChildren()) {
            // The counter moves only on a name match, since && stops before it otherwise. For name
            // "btn" and occurrence 1 among "btn", "icon", "btn", the first match compares 0 and
            // raises it to 1, "icon" is skipped, and the third child is found.
            if (child->getName() == step.name && seen++ == step.occurrence) {
                found = child;
                break;
            }
        }
        // A step without a match leaves null here, which ends the search at the next step or is
        // returned after the last.
        node = found;
    }
    return node;
}

}  // namespace engine
