/*
 * Turns the XML text of a scene or template into a tree of object descriptions. parseDocument
 * checks the text, then a Parser walks the elements recursively; an instance element loads its
 * template's parsed description, copies the root, shifts the copy's scope numbers and lays
 * overrides and additions on top. Height, object and scope counts are gathered on the way and kept
 * in the description, so that a placing document can add them up without walking the tree. Faults
 * in the content are thrown as ParseError and end as one error string, except inside an optional
 * instance, which is dropped.
 */
#include "engine/core/Document.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/XmlCheck.h"

namespace eng {

namespace {

// The message already starts with file and line. parseInstance catches it for optional instances,
// parseDocument for everything else.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Wraps the text in a FieldInput so that the field parser of T does the work. out is written only
// on success, so a failed read leaves the argument as it was.
template <class T>
bool readArgumentAs(const char* text, Value& out) {
    FieldInput in;
    in.value = text;
    T value{};
    std::string unused;  // the call names its own expectation
    if (!FieldTraits<T>::parse(in, value, {}, unused)) {
        return false;
    }
    out = std::move(value);
    return true;
}

// The kinds of argument a stored call can carry, by the attribute that holds it.
struct ArgumentKind {
    const char* attribute;
    const char* expected;
    bool (*read)(const char* text, Value& out);
};
// The table order decides between several attributes on one call: with both int and float present,
// int is read and float is ignored.
constexpr ArgumentKind kArgumentKinds[] = {
    {"int", "a whole number", readArgumentAs<int>},
    {"float", "a number", readArgumentAs<float>},
    {"bool", "true or false", readArgumentAs<bool>},
    {"string", "text", readArgumentAs<std::string>},
};

// Templates being read right now, to refuse a template that places itself.
thread_local std::set<std::string> templatesInProgress;

// Reads one document into doc, which is held by reference and must outlive the parser. The text
// itself is not kept, only the positions of its newlines, from which lineOf works.
class Parser {
public:
    Parser(const std::string& file, const std::string& text, DocumentDesc& doc) : file_(file), doc_(doc) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                newlines_.push_back(static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    int lineOf(std::ptrdiff_t offset) const {
        return static_cast<int>(std::lower_bound(newlines_.begin(), newlines_.end(), offset) -
                                newlines_.begin()) +
               1;
    }
    int lineOf(const pugi::xml_node& n) const { return lineOf(n.offset_debug()); }

    [[noreturn]] void fail(const pugi::xml_node& n, const std::string& message) const {
        throw ParseError(file_ + ":" + std::to_string(lineOf(n)) + ": " + message);
    }

    void parseRoots(const pugi::xml_node& root) {
        for (pugi::xml_node n : root.children()) {
            if (n.type() != pugi::node_element) {
                continue;
            }
            if (std::string_view(n.name()) == "object") {
                doc_.roots.push_back(parseObject(n, 0));
            } else if (std::string_view(n.name()) == "instance") {
                // An optional instance left out adds no root. A template whose only root goes this
                // way then fails the one-object check in parseDocument.
                if (auto placed = parseInstance(n, 0)) {
                    doc_.roots.push_back(std::move(*placed));
                }
            } else {
                fail(n, "unexpected element <" + std::string(n.name()) + ">");
            }
        }
    }

    int height() const { return height_; }
    int objects() const { return objects_; }

    // Depth and object count are charged before the content is read, so a document over a limit
    // stops at the first object that exceeds it.
    ObjectDesc parseObject(const pugi::xml_node& n, int scope) {
        Level level(*this);
        reach(n, 1);
        add(n, 1);
        ObjectDesc desc;
        desc.file = file_;
        desc.line = lineOf(n);
        // Only the presence of the attribute is required; an empty name passes.
        if (!n.attribute("name")) {
            fail(n, "object without a name");
        }
        applyObjectAttributes(n, n, desc);
        // Must follow the attributes, which supply the name, and precede the children, whose paths
        // are built from it.
        Named named(*this, desc.name);
        parseChildren(n, desc, scope);
        return desc;
    }

    // `where` is the element that errors point at; an override reads its attributes from a copy.
    void applyObjectAttributes(const pugi::xml_node& n, const pugi::xml_node& where, ObjectDesc& desc) {
        // An absent attribute leaves its member of desc untouched. That lets the same loop fill a
        // new object and overlay a template's copy for placeInstance and applyOverride.
        for (pugi::xml_attribute a : n.attributes()) {
            std::string_view key = a.name();
            std::string value = a.value();
            if (key == "name") {
                desc.name = value;
            } else if (key == "tag") {
                desc.tag = value;
            } else if (key == "layer") {
                desc.layer = parseLayer(where, value);
            } else if (key == "active") {
                if (!detail::parseBool(value, desc.active)) {
                    fail(where, "active must be true or false, got \"" + value + "\"");
                }
            } else if (key == "position") {
                desc.position = vector3(where, key, value);
            } else if (key == "rotation") {
                Vector3 e = vector3(where, key, value);
                // On a template's copy this replaces the whole rotation; the two are not combined.
                desc.rotation = Quaternion::euler(e.x, e.y, e.z);
            } else if (key == "scale") {
                desc.scale = vector3(where, key, value);
            } else if (key != "template" && !(key == "optional" && isInstance(n))) {
                // template and optional are read by parseInstance and let through above, optional
                // only on an instance element: on an object it ends up here.
                fail(where, "unknown object attribute \"" + std::string(key) + "\"");
            }
        }
    }

    // A layer is a name or a number, with white space around it allowed as for any number.
    int parseLayer(const pugi::xml_node& n, const std::string& value) {
        const std::string_view text = detail::trim(value);
        // Names come first, so a layer whose name is itself a number wins over the layer of that
        // number.
        if (auto named = Layers::nameToLayer(text)) {
            return *named;
        }
        int layer = -1;
        // Accepted numbers run from 0 to 31; both -1 and 32 are refused.
        if (!detail::parseInteger(text, layer) || layer < 0 || layer > 31) {
            fail(n, "unknown layer \"" + value + "\"");
        }
        return layer;
    }

    Vector3 vector3(const pugi::xml_node& n, std::string_view key, const std::string& value) {
        float v[3] = {0, 0, 0};
        int found = 0;
        // The count must be exactly three: "1,2" is an error, not a vector with z filled in as 0.
        if (!detail::parseFloats(value, v, 3, found) || found != 3) {
            fail(n, std::string(key) + " must be \"x,y,z\", got \"" + value + "\"");
        }
        return {v[0], v[1], v[2]};
    }

    // Also called by placeInstance, with an empty ObjectDesc, to collect what an instance adds.
    // The set elements are passed over because placeInstance has applied them by then.
    void parseChildren(const pugi::xml_node& n, ObjectDesc& desc, int scope) {
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) {
                continue;
            }
            std::string_view kind = c.name();
            if (kind == "component") {
                desc.components.push_back(parseComponent(c, scope));
            } else if (kind == "object") {
                desc.children.push_back(parseObject(c, scope));
            } else if (kind == "instance") {
                if (auto placed = parseInstance(c, scope)) {
                    desc.children.push_back(std::move(*placed));
                }
            } else if (kind != "set") {
                fail(c, "unexpected element <" + std::string(kind) + ">");
            }
        }
    }

    ComponentDesc parseComponent(const pugi::xml_node& n, int scope) {
        ComponentDesc cs;
        cs.line = lineOf(n);
        cs.type = n.attribute("type").value();
        cs.info = TypeRegistry::instance().find(cs.type);
        if (cs.type.empty()) {
            fail(n, "component without a type");
        }
        if (!cs.info) {
            fail(n, "unknown component \"" + cs.type + "\"");
        }
        // A type can be registered without a create function. Refusing it here gives the error the
        // line where the component was written.
        if (!cs.info->create) {
            fail(n, "component \"" + cs.type + "\" is abstract");
        }
        // Without the attribute, enabled keeps the default of ComponentDesc.
        if (auto a = n.attribute("enabled"); a && !detail::parseBool(a.value(), cs.enabled)) {
            fail(n, "enabled must be true or false");
        }
        for (pugi::xml_node f : n.children()) {
            if (f.type() != pugi::node_element) {
                continue;
            }
            if (std::string_view(f.name()) != "field") {
                fail(f, "unexpected element <" + std::string(f.name()) + "> in component " + cs.type);
            }
            setField(cs, f, scope);
        }
        return cs;
    }

    void setField(ComponentDesc& cs, const pugi::xml_node& f, int scope) {
        std::string name = f.attribute("name").value();
        if (!cs.info->findField(name)) {
            fail(f, "unknown field \"" + name + "\" of component " + cs.type);
        }
        FieldInput input = parseInput(f, scope);
        // Keeps each field name once in cs.fields: a field written twice stays at its first
        // position and takes the later value. applyOverride replaces by the same rule.
        auto it =
            std::find_if(cs.fields.begin(), cs.fields.end(), [&](const auto& p) { return p.first == name; });
        if (it != cs.fields.end()) {
            it->second = std::move(input);
        } else {
            cs.fields.emplace_back(std::move(name), std::move(input));
        }
    }

    // Recursive, since an item is a FieldInput too and may hold items and calls of its own. Each
    // level gets the same scope, that of the document being read.
    FieldInput parseInput(const pugi::xml_node& n, int scope) {
        FieldInput in;
        in.file = file_;
        in.line = lineOf(n);
        in.scope = scope;
        // The value attribute wins over element text. Text counts only when there is no item or
        // call child; with such children and no attribute, the value stays unset by this function.
        // A field element with nothing in it gets empty text.
        if (auto a = n.attribute("value")) {
            in.value = a.value();
        } else if (!n.first_element_by_path("item") && !n.child("call")) {
            in.value = n.text().get();
        }
        if (auto a = n.attribute("ref")) {
            in.ref = a.value();
        }
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) {
                continue;
            }
            std::string_view kind = c.name();
            if (kind == "item") {
                in.isList = true;
                in.items.push_back(parseInput(c, scope));
            } else if (kind == "call") {
                in.calls.push_back(parseCall(c, scope));
            } else {
                fail(c, "unexpected element <" + std::string(kind) + "> in a field");
            }
        }
        // Needed to write an empty list, which has no item to mark it as one. Only the presence of
        // the attribute counts, not what it says.
        if (n.attribute("list")) {
            in.isList = true;
        }
        return in;
    }

    // Component and method are checked against the registry here, so a misspelt one is reported
    // with its line. The target path is stored as written and not checked.
    CallDesc parseCall(const pugi::xml_node& c, int scope) {
        CallDesc call;
        call.line = lineOf(c);
        call.scope = scope;
        call.targetPath = c.attribute("target").value();
        call.component = c.attribute("component").value();
        call.method = c.attribute("method").value();
        const TypeInfo* type = TypeRegistry::instance().find(call.component);
        if (!type) {
            fail(c, "unknown component \"" + call.component + "\" in a call");
        }
        const MethodInfo* method = type->findMethod(call.method);
        if (!method) {
            fail(c, "unknown method \"" + call.method + "\" of component " + call.component);
        }
        readArgument(c, call);
        return call;
    }

    // The argument is read by the reader of a field of its kind, so that a call's "2.5" is the same
    // number as a field's; a typo is an error, not a silent 0. The first kind present wins.
    void readArgument(const pugi::xml_node& c, CallDesc& call) {
        // A call with none of these attributes keeps the default argument of CallDesc.
        for (const ArgumentKind& kind : kArgumentKinds) {
            if (pugi::xml_attribute a = c.attribute(kind.attribute)) {
                if (!kind.read(a.value(), call.argument)) {
                    fail(c, std::string(kind.attribute) + " argument of " + call.method + " must be " +
                                kind.expected + ", got \"" + a.value() + "\"");
                }
                return;
            }
        }
    }

    static bool isInstance(const pugi::xml_node& n) { return std::string_view(n.name()) == "instance"; }

    // An instance marked optional="true" whose template or overrides fail is left out with one error,
    // so that one broken piece of content (a creature's model, say) does not take the whole region
    // down; the document itself must still be sound.
    std::optional<ObjectDesc> parseInstance(const pugi::xml_node& n, int scope) {
        const std::string path = n.attribute("template").value();
        if (path.empty()) {
            fail(n, "instance without a template");
        }
        bool optional = false;
        // This check, like the one for a missing template, lies outside the try below: a badly
        // written instance element fails the document even if it was meant to be optional.
        if (auto a = n.attribute("optional"); a && !detail::parseBool(a.value(), optional)) {
            fail(n, "optional must be true or false, got \"" + std::string(a.value()) + "\"");
        }
        if (!optional) {
            return placeInstance(n, path, scope);
        }
        // placeInstance may raise these three before it fails. They are put back in the catch, or
        // an instance left out would still count towards the limits and the totals of this
        // document. depth_ and names_ need no copy, because Level and Named undo themselves while
        // the exception unwinds.
        const int scopeCount = doc_.scopeCount;
        const int height = height_;
        const int objects = objects_;
        try {
            return placeInstance(n, path, scope);
        } catch (const ParseError& e) {
            doc_.scopeCount = scopeCount;
            height_ = height;
            objects_ = objects;
            std::string name = n.attribute("name").value();
            if (name.empty()) {
                // Takes the last part of the path: "creatures/wolf" gives "wolf". Without a slash
                // rfind returns npos, npos + 1 wraps to 0, and the whole path is used.
                name = path.substr(path.rfind('/') + 1);
            }
            Log::error(std::string(e.what()) + "; the optional instance \"" + name + "\" is left out");
            // names_ holds only the parents here, as the failed instance's own entry has been
            // popped, so pathHere yields the instance's full path.
            leftOut_.push_back(pathHere(name));
            return std::nullopt;
        }
    }

    // Drops the list items of this document that name an instance left out, or something inside
    // one; any other reference to it still fails the build.
    void dropItemsLeftOut() {
        // Called once all roots are read, because a list item may name an instance that comes
        // later in the document.
        if (leftOut_.empty()) {
            return;
        }
        for (ObjectDesc& root : doc_.roots) {
            dropItemsLeftOut(root);
        }
    }

    // The order of steps matters: copy the template's root, shift its scopes, apply the instance's
    // own attributes, then the set overrides, and last append the additions. Since additions come
    // last, an override path reaches only what the template itself holds.
    ObjectDesc placeInstance(const pugi::xml_node& n, const std::string& path, int scope) {
        Level level(*this);
        // parseDocument enters a template under its file name, hence the extension:
        // "creatures/wolf" is looked up as "creatures/wolf.xml".
        if (templatesInProgress.count(path + ".xml")) {
            fail(n, "template \"" + path + "\" places itself");
        }
        // Each template being read adds at least its root's level; stop the chain before its reads
        // recurse past what the objects may nest.
        if (templatesInProgress.size() >= static_cast<std::size_t>(kXmlDepthLimit)) {
            fail(n, "templates placed inside templates nest deeper than " + std::to_string(kXmlDepthLimit) +
                        " levels");
        }
        // A template that failed once fails again: its reason is logged once, not for every placing.
        std::shared_ptr<Template> t =
            failedTemplates_.count(path) ? nullptr : Resources::Load<Template>(path);
        if (!t) {
            // The set lives as long as this parser, so another document tries the template again.
            failedTemplates_.insert(path);
            fail(n, "template \"" + path + "\" does not load");
        }
        const DocumentDesc& td = t->document();
        // height and objects of the template already include the templates placed inside it, so
        // these two calls cover the whole copy.
        reach(n, td.height);
        add(n, td.objects);  // before the copy, which is what would run out of memory
        // A loaded template has exactly one root, as parseDocument refuses any other count. The
        // description is const and may be placed again, so changes go into a copy.
        ObjectDesc desc = td.roots.front();
        // Moves the copy's scopes past those in use here: with a count of 3 and a template of 2
        // scopes, its scopes 0 and 1 become 3 and 4, and the count becomes 5.
        const int offset = doc_.scopeCount;
        doc_.scopeCount += td.scopeCount;
        offsetScopes(desc, offset);
        desc.line = lineOf(n);
        applyObjectAttributes(n, n, desc);
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) {
                continue;
            }
            std::string_view kind = c.name();
            if (kind == "set") {
                applyOverride(desc, c, scope);
            }
        }
        // Added children and components are written in the placing document, in its scope.
        ObjectDesc extra;
        // Taken after the attributes and overrides, since either may rename the root, and
        // references use the final name.
        Named named(*this, desc.name);
        parseChildren(n, extra, scope);
        // Appending keeps the template's own components and children first, in their order.
        for (auto& c : extra.components) {
            desc.components.push_back(std::move(c));
        }
        for (auto& c : extra.children) {
            desc.children.push_back(std::move(c));
        }
        return desc;
    }

    // Must run on the fresh copy only. Overrides and additions carry scopes of the placing
    // document, and shifting those would tie their references to the wrong scope.
    static void offsetScopes(ObjectDesc& desc, int offset) {
        // A negative value marks an object that is not the root of a scope, and has to stay
        // negative.
        if (desc.scopeRoot >= 0) {
            desc.scopeRoot += offset;
        }
        for (auto& cs : desc.components) {
            for (auto& [name, in] : cs.fields) {
                offsetInput(in, offset);
            }
        }
        for (auto& child : desc.children) {
            offsetScopes(child, offset);
        }
    }

    // Items and calls each store a scope of their own, so shifting only the outer input would
    // leave them pointing at the old one.
    static void offsetInput(FieldInput& in, int offset) {
        in.scope += offset;
        for (auto& item : in.items) {
            offsetInput(item, offset);
        }
        for (auto& call : in.calls) {
            call.scope += offset;
        }
    }

    // Has two forms: without a component attribute the set element changes the object itself, with
    // one it replaces a single field of that component. In both, path starts below the instance's
    // root, and an empty path or "." means the root.
    void applyOverride(ObjectDesc& instanceRoot, const pugi::xml_node& s, int scope) {
        std::string path = s.attribute("path").value();
        ObjectDesc* target = findDesc(instanceRoot, path);
        if (!target) {
            fail(s, "override path \"" + path + "\" is not in the template");
        }
        std::string type = s.attribute("component").value();
        if (type.empty()) {
            // An override of the object itself: name, active, position...
            for (pugi::xml_attribute a : s.attributes()) {
                std::string_view key = a.name();
                if (key != "path") {
                    // Each attribute goes through a temporary element, so that path never reaches
                    // applyObjectAttributes, which would refuse it as unknown. The temporary has
                    // no position in the text, so errors point at s instead.
                    pugi::xml_document tmp;
                    auto node = tmp.append_child("object");
                    node.append_attribute(a.name()) = a.value();
                    applyObjectAttributes(node, s, *target);
                }
            }
            return;
        }
        // Takes the first component of the type; a second one of the same type on that object
        // cannot be reached by an override.
        auto it = std::find_if(target->components.begin(), target->components.end(),
                               [&](const ComponentDesc& c) { return c.type == type; });
        if (it == target->components.end()) {
            fail(s, "object \"" + path + "\" of the template has no component " + type);
        }
        std::string field = s.attribute("field").value();
        // info is not null here, because parseComponent refuses unknown types before a component
        // enters a description.
        if (!it->info->findField(field)) {
            fail(s, "unknown field \"" + field + "\" of component " + type);
        }
        // The set element is read like a field element and its input replaces the old one whole.
        // An override of a list therefore has to give every item, not just the new ones.
        FieldInput input = parseInput(s, scope);
        input.line = lineOf(s);
        auto f = std::find_if(it->fields.begin(), it->fields.end(),
                              [&](const auto& p) { return p.first == field; });
        if (f != it->fields.end()) {
            f->second = std::move(input);
        } else {
            it->fields.emplace_back(field, std::move(input));
        }
    }

    // Siblings may share a name, so a child that matches the first part but lacks the rest does
    // not end the search: for "a/b" with two children called a, the second is tried when the first
    // has no b. The pointer leads into root and holds only until a children vector on the way
    // changes.
    static ObjectDesc* findDesc(ObjectDesc& root, std::string_view path) {
        if (path.empty() || path == ".") {
            return &root;
        }
        std::size_t slash = path.find('/');
        for (auto& child : root.children) {
            // Without a slash, slash is npos and substr yields the whole path, so the last part
            // needs no separate case.
            if (child.name == path.substr(0, slash)) {
                if (slash == std::string_view::npos) {
                    return &child;
                }
                if (ObjectDesc* found = findDesc(child, path.substr(slash + 1))) {
                    return found;
                }
            }
        }
        return nullptr;
    }

private:
    // The name of the object being read, for the paths of instances left out.
    struct Named {
        Named(Parser& p, const std::string& name) : parser(p) { parser.names_.push_back(name); }
        // Also runs when fail throws through a nested element, which keeps names_ right for an
        // optional instance that is caught and skipped.
        ~Named() { parser.names_.pop_back(); }
        Named(const Named&) = delete;
        Named& operator=(const Named&) = delete;
        Parser& parser;
    };

    // A path as this document's references write it: from a root's name in a scene, from inside the
    // root in a template.
    std::string pathHere(const std::string& name) const {
        std::string path;
        // With names_ holding "body" and "arm", an instance "hand" becomes "body/arm/hand" in a
        // scene but "arm/hand" in a template.
        for (std::size_t i = doc_.isTemplate ? 1 : 0; i < names_.size(); ++i) {
            path += names_[i] + "/";
        }
        return path + name;
    }

    // Asking for a slash after the prefix keeps longer names apart: with "den/wolf" left out,
    // "den/wolf/tail" matches while "den/wolfpack" does not.
    bool isLeftOut(std::string_view path) const {
        return std::any_of(leftOut_.begin(), leftOut_.end(), [&](const std::string& out) {
            return path == out ||
                   (path.size() > out.size() && path.substr(0, out.size()) == out && path[out.size()] == '/');
        });
    }

    void dropItemsLeftOut(ObjectDesc& desc) {
        for (ComponentDesc& cs : desc.components) {
            for (auto& [name, in] : cs.fields) {
                dropItemsLeftOut(in, cs.type + "." + name);
            }
        }
        for (ObjectDesc& child : desc.children) {
            dropItemsLeftOut(child);
        }
    }

    // Only references written in this document (its scope 0) can name what it left out.
    void dropItemsLeftOut(FieldInput& in, const std::string& field) {
        auto gone = [&](const FieldInput& item) {
            if (item.scope != 0 || !item.ref || !isLeftOut(*item.ref)) {
                return false;
            }
            Log::warning(file_ + ":" + std::to_string(item.line) + ": " + field + ": the item \"" +
                         *item.ref + "\" names an instance left out and is dropped");
            return true;
        };
        // Only the items are tested, not the input itself, so a field that is a single reference
        // is kept as written. The remaining items keep their order.
        in.items.erase(std::remove_if(in.items.begin(), in.items.end(), gone), in.items.end());
        // Lists may nest, so the surviving items are searched as well.
        for (FieldInput& item : in.items) {
            dropItemsLeftOut(item, field);
        }
    }

    // One object level entered; the element check bounds a single document, this bounds the objects
    // that templates placed inside templates add, since building and teardown recurse per level.
    struct Level {
        // Must be constructed before reach is called, which counts on depth_ including the current
        // object.
        explicit Level(Parser& p) : parser(p) { ++parser.depth_; }
        ~Level() { --parser.depth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        Parser& parser;
    };

    // The object at this level reaches `levels` levels down, itself included.
    void reach(const pugi::xml_node& n, int levels) {
        // depth_ and levels both count the current object, hence the minus one: at depth 3 a
        // template of height 4 reaches level 3 - 1 + 4 = 6. The deepest such level ends up as the
        // height of this document, which a placing document passes in as levels.
        const int bottom = depth_ - 1 + levels;
        if (bottom > kXmlDepthLimit) {
            fail(n, "objects nest deeper than " + std::to_string(kXmlDepthLimit) +
                        " levels with the templates they place");
        }
        height_ = std::max(height_, bottom);
    }

    void add(const pugi::xml_node& n, int objects) {
        // Written as a subtraction so that no sum can overflow. objects_ never passes the limit,
        // so the right side is never negative.
        if (objects > kDocumentObjectLimit - objects_) {
            fail(n, "the document builds more than " + std::to_string(kDocumentObjectLimit) +
                        " objects with the templates it places");
        }
        objects_ += objects;
    }

    std::string file_;
    DocumentDesc& doc_;
    std::vector<std::ptrdiff_t> newlines_;
    std::vector<std::string> names_;
    // Paths as pathHere builds them, in the form that references in this document use.
    std::vector<std::string> leftOut_;
    std::set<std::string> failedTemplates_;
    // Level of the object being read: 1 for a root, 0 outside any object.
    int depth_ = 0;
    int height_ = 0;
    int objects_ = 0;
};

}  // namespace

// Returns null and fills error at the first fault that is not confined to an optional instance. On
// success error is not touched.
std::shared_ptr<const DocumentDesc> parseDocument(const std::string& file, const std::string& text,
                                                  bool isTemplate, std::string& error) {
    auto doc = std::make_shared<DocumentDesc>();
    doc->file = file;
    doc->isTemplate = isTemplate;
    // Built before the XML is parsed because its newline table is needed to give a line even for
    // malformed text.
    Parser parser(file, text, *doc);
    pugi::xml_document xml;
    pugi::xml_parse_result result =
        xml.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        error = file + ":" + std::to_string(parser.lineOf(result.offset)) +
                ": malformed XML: " + result.description();
        return nullptr;
    }
    // Has to pass before the recursive walk starts, since Parser counts levels of objects but not
    // of other nested elements such as items.
    if (auto fault = checkXml(text)) {
        error = file + ":" + std::to_string(fault->line) + ": " + fault->what;
        return nullptr;
    }
    const char* rootName = isTemplate ? "template" : "scene";
    pugi::xml_node root = xml.document_element();
    if (std::string_view(root.name()) != rootName) {
        error = file + ":" + std::to_string(parser.lineOf(root)) + ": the root element must be <" + rootName +
                ">";
        return nullptr;
    }
    // insert reports false when the file is already in the set. That entry then belongs to an
    // outer call, so only the call that added it may erase it, on success and failure alike.
    const bool pushed = isTemplate && templatesInProgress.insert(file).second;
    try {
        parser.parseRoots(root);
        // Must follow parseRoots, which collects both the tree and the paths left out.
        parser.dropItemsLeftOut();
        if (isTemplate && doc->roots.size() != 1) {
            throw ParseError(file + ":" + std::to_string(parser.lineOf(root)) +
                             ": a template holds exactly one object");
        }
        // A template that is one instance of another keeps that one's scope on its root, so that the
        // references inside it still resolve (its own references then need a root object of its own).
        if (isTemplate && doc->roots.front().scopeRoot < 0) {
            doc->roots.front().scopeRoot = 0;
        }
        // Stored for the documents that place this one: placeInstance charges both numbers against
        // its own limits.
        doc->height = parser.height();
        doc->objects = parser.objects();
    } catch (const ParseError& e) {
        error = e.what();
        if (pushed) {
            templatesInProgress.erase(file);
        }
        return nullptr;
    }
    if (pushed) {
        templatesInProgress.erase(file);
    }
    return doc;
}

}  // namespace eng
