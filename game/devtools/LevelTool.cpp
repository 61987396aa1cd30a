/*
 * Runs one editing operation picked by name and writes the result outside the content folder. Two
 * texture jobs go straight to their own functions; everything else is looked up as a component
 * method through reflection. For those, each scene or template exists twice, as an editable
 * document and as live objects built from it. The two are paired and the live side recorded, the
 * method runs, and WriteBack carries the differences into the document. The new texts stay in
 * memory until every step before the writing has succeeded. Failures travel up as false or 1 with
 * a message.
 */
#include "game/devtools/LevelTool.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/AtomicWrite.h"
#include "engine/core/Component.h"
#include "engine/core/Document.h"
#include "engine/core/EditableDocument.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/devtools/BrushForTerrainSaveToTexture.h"
#include "game/devtools/PlacedCopies.h"
#include "game/devtools/TextureSpliter.h"
#include "game/world/UniqueObject.h"

namespace {

using eng::EditableDocument;

// What a written object looked like before the helper ran, to write back only what it changed.
struct Written {
    pugi::xml_node element;  // null for an object a template places inside an instance
    std::string path;
    // Held as a Ref because the helper may destroy the object in the meantime; apply() then takes
    // its element out of the document.
    eng::Ref<eng::GameObject> object;
    eng::GameObject* parent = nullptr;
    std::string name;
    eng::Vector3 position, euler, scale;
    int sibling = 0;
    std::map<std::pair<std::string, std::string>, std::string> fields;  // (component, field) -> text
    // Compared by address alone, to tell the components a helper added from those that were there
    // before.
    std::vector<const eng::Component*> components;
};

// A component's readable fields, its base types' included; the element's own attributes write the
// transform's.
std::vector<const eng::FieldInfo*> fieldsOf(const eng::Component& c) {
    // Walks from the component's own type up through its bases, so derived fields come first.
    std::vector<const eng::FieldInfo*> out;
    for (const eng::TypeInfo* t = &c.typeInfo(); t; t = t->base) {
        if (t == &eng::Transform::staticType()) {
            continue;
        }
        for (const eng::FieldInfo& f : t->fields) {
            // A field without a getter can be neither compared nor written back, so it is left
            // out.
            if (f.get) {
                out.push_back(&f);
            }
        }
    }
    return out;
}

Written snapshot(pugi::xml_node element, eng::GameObject& o, const eng::Component* helper) {
    Written w{element,
              o.path(),
              eng::Ref<eng::GameObject>(&o),
              o.parent(),
              o.name(),
              o.transform()->localPosition(),
              o.transform()->localEulerAngles(),
              o.transform()->localScale(),
              o.transform()->GetSiblingIndex(),
              {},
              {}};
    for (const auto& c : o.components()) {
        w.components.push_back(c.get());
        // The helper stays in the component list, so it never counts as an added one, but its
        // fields are not recorded: the settings given to it belong to the run, not to the level,
        // and must not reach the document.
        if (c.get() == helper) {
            continue;
        }
        for (const eng::FieldInfo* f : fieldsOf(*c)) {
            w.fields[{c->typeInfo().name, f->name}] = f->get(*c);
        }
    }
    return w;
}

// The components a helper added to the object.
std::vector<const eng::Component*> addedComponents(const Written& w, const eng::GameObject& o) {
    std::vector<const eng::Component*> added;
    for (const auto& c : o.components()) {
        if (!c->destroyRequested() &&
            std::find(w.components.begin(), w.components.end(), c.get()) == w.components.end()) {
            added.push_back(c.get());
        }
    }
    return added;
}

// A field as the document writes it: a list as its items, anything else as one value.
void writeField(EditableDocument& doc, pugi::xml_node element, const eng::Component& c,
                const eng::FieldInfo& f) {
    if (f.getItems) {
        doc.setListField(element, c.typeInfo().name, f.name, f.getItems(c),
                         f.itemTypeName == "reference" ? "ref" : "value");
    } else {
        doc.setField(element, c.typeInfo().name, f.name, f.get(c),
                     f.typeName == "reference" ? "ref" : "value");
    }
}

// The name an object element builds; an instance without one takes its template root's.
std::string builtName(pugi::xml_node element) {
    // An instance may leave its name out; the live object then bears the template root's name, and
    // pair() would find no match without this lookup.
    if (EditableDocument::isInstance(element) && !element.attribute("name")) {
        if (auto t = eng::Resources::Load<eng::Template>(EditableDocument::attribute(element, "template"))) {
            return t->document().roots.front().name;
        }
    }
    // The last part of the path: "Level/House/Door" gives "Door". For a path without a slash,
    // rfind returns npos, and adding 1 wraps it to 0, so the whole path is the name.
    const std::string path = EditableDocument::pathOf(element);
    return path.substr(path.rfind('/') + 1);
}

// Pairs each object the document writes with the live object built from it: built in document
// order, a placed template's own children first.
void pair(pugi::xml_node element, const std::vector<eng::GameObject*>& live, std::set<eng::GameObject*>& used,
          std::vector<std::pair<pugi::xml_node, eng::GameObject*>>& out) {
    for (pugi::xml_node child : EditableDocument::childObjects(element)) {
        const std::string name = builtName(child);
        for (eng::GameObject* o : live) {
            // The name is tested first, so an object is marked as used only when it is really
            // taken. Two elements named "Wall" therefore get the first and the second live "Wall"
            // in turn. An element without a match gets no pair, and neither do its children.
            if (o->name() == name && used.insert(o).second) {
                out.emplace_back(child, o);
                std::vector<eng::GameObject*> children;
                for (const auto& c : o->children()) {
                    children.push_back(c.get());
                }
                pair(child, children, used, out);
                break;
            }
        }
    }
}

// The objects no element writes: what templates place inside their instances.
void unpaired(eng::GameObject& o, const std::set<eng::GameObject*>& used,
              std::vector<std::pair<pugi::xml_node, eng::GameObject*>>& out) {
    // Needs the set that pair() has filled completely. The null element marks an object whose
    // changes have no place in the document. The walk goes on below paired objects too, since an
    // instance's inner objects hang there.
    if (!used.count(&o)) {
        out.emplace_back(pugi::xml_node(), &o);
    }
    for (const auto& c : o.children()) {
        unpaired(*c, used, out);
    }
}

bool removedWith(pugi::xml_node element, const std::set<pugi::xml_node_struct*>& removed) {
    for (pugi::xml_node n = element; n; n = n.parent()) {
        if (removed.count(n.internal_object())) {
            return true;
        }
    }
    return false;
}

// Adding 0 turns -0 into 0: a turned copy must not write "-0" where its template wrote 0.
std::string vector3(const eng::Vector3& v) {
    return eng::FieldTraits<eng::Vector3>::format(eng::Vector3(v.x + 0.0f, v.y + 0.0f, v.z + 0.0f));
}

// Writes all three attributes, for a new element that has none yet; an existing element gets just
// the changed ones from writeChanges().
void writeTransform(EditableDocument& doc, pugi::xml_node element, const eng::Transform& t) {
    doc.setAttribute(element, "position", vector3(t.localPosition()));
    doc.setAttribute(element, "rotation", vector3(t.localEulerAngles()));
    doc.setAttribute(element, "scale", vector3(t.localScale()));
}

// Carries one target's live state into its document: refuse what cannot be held, then remove,
// move, change and add, in that order. It keeps references to the document and the snapshots,
// which must outlive it. When apply() returns false the document may already hold part of the
// edits; runHelper() then returns without taking its text.
class WriteBack {
public:
    WriteBack(EditableDocument& doc, std::vector<Written>& written,
              std::vector<const PlacedCopies::Copy*> copies)
        : doc_(doc), written_(written), copies_(std::move(copies)) {}

    bool apply(std::string& message) {
        // Changes the document cannot hold would otherwise be dropped without a word.
        for (const Written& w : written_) {
            // This pass runs before the first edit, so a refusal here leaves the document as it
            // was.
            if (!w.element && changed(w)) {
                message = w.path +
                          " is placed by a template inside an instance; its change cannot be written "
                          "to this scene (run the helper where the object is written)";
                return false;
            }
        }
        // Moves are collected first and carried out after the loop, because their order has to
        // follow the live sibling order and not the order of the snapshots.
        std::vector<Written*> moved;
        for (Written& w : written_) {
            if (!w.element) {
                continue;
            }
            if (removedWith(w.element, removed_)) {
                continue;
            }
            eng::GameObject* o = w.object.get();
            if (!o || o->destroyRequested()) {
                removed_.insert(w.element.internal_object());
                doc_.remove(w.element);
                continue;
            }
            if (o->parent() != w.parent) {
                moved.push_back(&w);
            }
        }
        // In the order they now stand under their parents, which is where each was put last.
        std::stable_sort(moved.begin(), moved.end(), [](const Written* a, const Written* b) {
            return a->object->transform()->GetSiblingIndex() < b->object->transform()->GetSiblingIndex();
        });
        for (Written* w : moved) {
            if (!reparent(*w, *w->object, message)) {
                return false;
            }
        }
        for (Written& w : written_) {
            // Each object the helper destroyed has its element in removed_ since the first loop,
            // so the objects dereferenced here still exist.
            if (w.element && !removedWith(w.element, removed_)) {
                writeChanges(w, *w.object);
            }
        }
        for (const PlacedCopies::Copy* copy : copies_) {
            // A copy may have been destroyed again by the helper after it was placed; then there
            // is nothing to write.
            if (copy->object && !copy->object->destroyRequested() &&
                !place(*copy->object, copy->templatePath, message)) {
                return false;
            }
        }
        return true;
    }

private:
    static bool changed(const Written& w) {
        const eng::GameObject* o = w.object.get();
        // The null test has to stand first, since the tests after it dereference the object.
        if (!o || o->destroyRequested() || o->parent() != w.parent || o->name() != w.name) {
            return true;
        }
        const eng::Transform& t = *o->transform();
        if (t.localPosition() != w.position || t.localEulerAngles() != w.euler || t.localScale() != w.scale ||
            !addedComponents(w, *o).empty()) {
            return true;
        }
        for (const auto& c : o->components()) {
            for (const eng::FieldInfo* f : fieldsOf(*c)) {
                auto before = w.fields.find({c->typeInfo().name, f->name});
                // Values are compared as text, the form the document stores. A field that was not
                // recorded is passed over: it belongs to the helper itself or to a new component,
                // which addedComponents() reports.
                if (before != w.fields.end() && f->get(*c) != before->second) {
                    return true;
                }
            }
        }
        return false;
    }

    // Finds the element that writes a live object. No object means the top level and gives the
    // document's root. An empty node comes back for an object that a template placed, whose
    // element was removed or that belongs to another target; callers turn that into an error.
    pugi::xml_node elementOf(const eng::GameObject* o) const {
        if (!o) {
            return doc_.root();
        }
        for (const Written& w : written_) {
            if (w.object.get() == o && w.element && !removedWith(w.element, removed_)) {
                return w.element;
            }
        }
        return {};
    }

    bool reparent(const Written& w, eng::GameObject& o, std::string& message) {
        // The lookup covers this target's snapshots alone, so moving an object under one from
        // another scene of the same run is refused.
        pugi::xml_node to = elementOf(o.parent());
        if (!to) {
            // o.parent() can be used in the text because an object without a parent was given the
            // document's root above.
            message =
                o.name() + " moved under " + o.parent()->path() + ", which the scene document does not write";
            return false;
        }
        doc_.move(w.element, to);
        return true;
    }

    void writeChanges(const Written& w, eng::GameObject& o) {
        const eng::Transform& t = *o.transform();
        // A building piece finds its colour mesh as its first child.
        if (t.GetSiblingIndex() == 0 && w.sibling != 0) {
            // Of the changes in order under the same parent, only becoming the first child is
            // written. An object that went from index 2 to 0 is moved, also when it got there
            // because those before it were destroyed; one that was already first is left alone.
            doc_.moveFirst(w.element);
        }
        if (o.name() != w.name) {
            doc_.setAttribute(w.element, "name", o.name());
        }
        // Each attribute is written only when its value differs from the snapshot, so untouched
        // ones keep the text they have in the document.
        if (t.localPosition() != w.position) {
            doc_.setAttribute(w.element, "position", vector3(t.localPosition()));
        }
        if (t.localEulerAngles() != w.euler) {
            doc_.setAttribute(w.element, "rotation", vector3(t.localEulerAngles()));
        }
        if (t.localScale() != w.scale) {
            doc_.setAttribute(w.element, "scale", vector3(t.localScale()));
        }
        for (const auto& c : o.components()) {
            for (const eng::FieldInfo* f : fieldsOf(*c)) {
                auto before = w.fields.find({c->typeInfo().name, f->name});
                if (before != w.fields.end() && f->get(*c) != before->second) {
                    writeField(doc_, w.element, *c, *f);
                }
            }
        }
        // A new component is written with what it holds beyond a fresh one's defaults.
        for (const eng::Component* c : addedComponents(w, o)) {
            doc_.addComponent(w.element, c->typeInfo().name);
            // A type without a factory offers nothing to compare with, so all its readable fields
            // are written.
            const std::unique_ptr<eng::Component> fresh =
                c->typeInfo().create ? c->typeInfo().create() : nullptr;
            for (const eng::FieldInfo* f : fieldsOf(*c)) {
                if (!fresh || f->get(*c) != f->get(*fresh)) {
                    writeField(doc_, w.element, *c, *f);
                }
            }
        }
    }

    bool place(eng::GameObject& o, const std::string& templatePath, std::string& message) {
        // Looked up at the end of apply(), when the removals are known, so a copy is not put under
        // an element that has gone.
        pugi::xml_node parent = elementOf(o.parent());
        if (!parent) {
            message = "a copy of " + templatePath + " went under " + o.parent()->path() +
                      ", which the scene document does not write";
            return false;
        }
        // The copy becomes a reference to its template: the element gets the name, the transform
        // and the two ids below, and everything else comes from the template when the scene is
        // built.
        pugi::xml_node added = doc_.append(parent, "instance");
        doc_.setAttribute(added, "template", templatePath);
        doc_.setAttribute(added, "name", o.name());
        writeTransform(doc_, added, *o.transform());
        if (o.transform()->GetSiblingIndex() == 0) {
            doc_.moveFirst(added);
        }
        // The ids are what saves refer to; the copy carries the ones of what it replaced.
        if (auto* unique = o.GetComponent<UniqueObject>()) {
            doc_.setField(added, unique->typeInfo().name, "typeId", std::to_string(unique->typeId));
            doc_.setField(added, unique->typeInfo().name, "uniqueId", std::to_string(unique->uniqueId));
        }
        return true;
    }

    EditableDocument& doc_;
    std::vector<Written>& written_;
    std::vector<const PlacedCopies::Copy*> copies_;
    std::set<pugi::xml_node_struct*> removed_;
};

bool within(const std::filesystem::path& file, std::filesystem::path folder) {
    if (!folder.has_filename()) {
        folder = folder.parent_path();  // "content/" names the same folder as "content"
    }
    // Compares whole path parts, not characters. For the folder /game/content the file
    // /game/content/scenes/a.xml matches up to the folder's end and is inside;
    // /game/content2/a.xml differs at the last part and is not. The folder itself counts as
    // inside.
    auto mismatch = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return mismatch.first == folder.end();
}

// By the path as given and by where its links lead: neither may reach into the folder.
bool insideFolder(const std::filesystem::path& file, const std::filesystem::path& folder) {
    // Normalising first resolves "..", so content/../out/a.xml is judged as out/a.xml.
    // weakly_canonical below follows links in the part of the path that exists and accepts an
    // output file that does not exist yet.
    const auto plain = std::filesystem::absolute(file).lexically_normal();
    const auto plainFolder = std::filesystem::absolute(folder).lexically_normal();
    return within(plain, plainFolder) ||
           within(std::filesystem::weakly_canonical(plain), std::filesystem::weakly_canonical(plainFolder));
}

// Every tool writes only to an output of its own, never into content.
bool outputAllowed(const std::filesystem::path& output, std::string& message) {
    if (output.empty()) {
        message = "no output file given";
        return false;
    }
    if (insideFolder(output, eng::Resources::contentRoot())) {
        message = "the output " + output.string() + " lies in the content folder, which tools only read";
        return false;
    }
    return true;
}

bool applySetting(eng::Component& helper, const std::string& setting, std::string& message) {
    const std::size_t equals = setting.find('=');
    // Splits at the first '=', so the value may hold more of them: "a=b=c" sets field a to "b=c".
    // Without any '=' the name is the whole setting, which the message then shows.
    const std::string name = setting.substr(0, equals);
    const eng::FieldInfo* field = helper.typeInfo().findField(name);
    if (equals == std::string::npos || !field) {
        message = "no field \"" + name + "\" of " + helper.typeInfo().name + " (settings are field=value)";
        return false;
    }
    eng::FieldInput in;
    in.file = "--set " + name;
    in.value = setting.substr(equals + 1);
    // A reference is given as text like any other value, so the same text is passed as ref too.
    if (field->typeName == std::string_view("reference")) {
        in.ref = in.value;
    }
    // A list is given as its items with ';' between them, as the engine writes one as text.
    if (field->getItems) {
        in.isList = true;
        // Stepping to semi + 1 and testing with <= keeps empty items: "a;b" gives a and b, while
        // "a;;b;" gives a, an empty item, b and another empty item. An empty value gives an empty
        // list instead of a list with one empty item.
        for (std::size_t from = 0; !in.value.empty() && from <= in.value.size();) {
            const std::size_t semi = std::min(in.value.find(';', from), in.value.size());
            eng::FieldInput item;
            item.file = in.file;
            item.value = in.value.substr(from, semi - from);
            in.items.push_back(std::move(item));
            from = semi + 1;
        }
    }
    const eng::RefResolver resolve = [](const std::string& path) { return eng::GameObject::Find(path); };
    std::string why;
    // A material or picture that does not load is only a warning in a scene; here it is the fault.
    eng::Log::Capture capture;
    if (!field->set(helper, in, resolve, why)) {
        message = helper.typeInfo().name + "." + name + ": " + why;
        return false;
    }
    // The setter can return true and still have logged a problem, so its captured lines are
    // searched as well.
    for (const eng::Log::Line& line : capture.lines()) {
        if (line.level == eng::Log::Level::Warning || line.level == eng::Log::Level::Error) {
            message = helper.typeInfo().name + "." + name + ": " + line.text;
            return false;
        }
    }
    return true;
}

std::pair<std::string, std::string> splitSetting(const std::string& setting) {
    // Unlike applySetting(), this accepts a setting without '=' and gives it an empty value.
    const std::size_t equals = setting.find('=');
    return {setting.substr(0, equals), equals == std::string::npos ? "" : setting.substr(equals + 1)};
}

bool mixMasks(const LevelTool::Options& options, std::string& message) {
    TextureSpliter spliter;
    // Ties each setting name to the member of spliter it fills. The assignment in the loop goes
    // through these pointers, so when a name is given twice the later value stands.
    const std::pair<const char*, std::filesystem::path*> fields[] = {
        {"mask1", &spliter.mask1},     {"mask2", &spliter.mask2},     {"chanalR", &spliter.chanalR},
        {"chanalG", &spliter.chanalG}, {"chanalB", &spliter.chanalB}, {"chanal1", &spliter.chanal1},
        {"chanal2", &spliter.chanal2}};
    for (const std::string& setting : options.settings) {
        // Named, not bound: a lambda may not capture a structured binding in every compiler we build with.
        const std::pair<std::string, std::string> split = splitSetting(setting);
        const std::string& name = split.first;
        const std::string& value = split.second;
        auto field = std::find_if(std::begin(fields), std::end(fields),
                                  [&](const auto& f) { return name == f.first; });
        if (field == std::end(fields)) {
            message = "no field \"" + name +
                      "\" of TextureSpliter (mask1, mask2, chanalR, chanalG, chanalB, "
                      "chanal1, chanal2)";
            return false;
        }
        *field->second = value;
    }
    // Members that no setting named keep their initial value; judging them is left to Convert().
    return spliter.Convert(options.output, message);
}

bool bakeTerrain(const LevelTool::Options& options, std::string& message) {
    BrushForTerrainSaveToTexture::Material material;
    for (const std::string& setting : options.settings) {
        const auto [name, value] = splitSetting(setting);
        // rfind with position 0 tests whether the name starts with the prefix. The full name stays
        // the key: "_SizeURG=20" is stored in floats under "_SizeURG" with the value 20.
        if (name.rfind("_Control", 0) == 0 || name.rfind("_Splat", 0) == 0) {
            auto texture = TexturePixels::Read(value, message);
            if (!texture) {
                return false;
            }
            material.textures[name] = std::move(*texture);
        } else if (name.rfind("_Size", 0) == 0) {
            float tiling = 0;
            // Infinity and NaN are refused too, because the tiling goes into the calculation of
            // sample positions.
            if (!eng::detail::parseNumber(value, tiling) || !std::isfinite(tiling)) {
                message = name + " must be a number, not \"" + value + "\"";
                return false;
            }
            material.floats[name] = tiling;
        } else {
            message = "no texture or tiling \"" + name +
                      "\" of a terrain material (_Control..., _Splat..., _Size...)";
            return false;
        }
    }
    // Which textures have to be there is decided in Save(), not here.
    return BrushForTerrainSaveToTexture::Save(material, options.output, message);
}

// In the scene just loaded alone: objects of an earlier one may still wait for their end of frame.
eng::GameObject* findInScene(const std::vector<eng::GameObject*>& roots, const std::string& path) {
    // For "House/Door/Handle" the root must be named "House" and findChild() gets "Door/Handle".
    // The first root of that name decides, even when it lacks the child. An empty path finds
    // nothing.
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (eng::GameObject* root : roots) {
        if (!path.empty() && root->name() == first) {
            return slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
        }
    }
    return nullptr;
}

std::optional<std::string> readText(const std::filesystem::path& file) {
    // Opened as binary so that line ends reach the document as they stand in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One document a helper works on, with the live objects built from it.
struct Target {
    std::unique_ptr<EditableDocument> doc;
    // The top objects as they were just after loading or placing. owns() tells by them which
    // document an object belongs to.
    std::vector<eng::GameObject*> roots;
    std::filesystem::path output;
    // Filled by runHelper() before the helper runs, with one entry for each live object, whether
    // an element writes it or not.
    std::vector<Written> written;
    std::string text;  // what goes to the output
};

bool owns(const Target& target, const eng::GameObject& object) {
    // Climbs to the topmost parent and looks for it among the target's roots. An object the helper
    // created at the top level is in no target's roots, so no target owns it.
    const eng::GameObject* top = &object;
    while (top->parent()) {
        top = top->parent();
    }
    return std::find(target.roots.begin(), target.roots.end(), top) != target.roots.end();
}

// Runs the helper on `object` and writes what it changed into each target's text.
bool runHelper(const eng::MethodInfo& method, const std::string& typeName, eng::GameObject& object,
               std::vector<Target>& targets, const LevelTool::Options& options, std::string& message) {
    eng::Component* helper = object.GetComponent(typeName);
    // Remembered so that a helper added for this run is taken off again, while one that was
    // already part of the level stays.
    const bool added = !helper;
    if (added) {
        helper = object.AddComponent(typeName);
    }
    // Every target is recorded after the helper was added and before any setting is applied.
    // Recorded earlier, an added helper would be missing from the component list; recorded later,
    // changes made by the run would look like the original state.
    for (Target& target : targets) {
        std::vector<std::pair<pugi::xml_node, eng::GameObject*>> pairs;
        std::set<eng::GameObject*> used;
        pair(target.doc->root(), target.roots, used, pairs);
        for (eng::GameObject* root : target.roots) {
            // Must come after pair() has gone through the whole document, because whatever is not
            // in used by now counts as placed by a template.
            unpaired(*root, used, pairs);
        }
        for (const auto& [element, live] : pairs) {
            target.written.push_back(snapshot(element, *live, helper));
        }
    }
    for (const std::string& setting : options.settings) {
        if (!applySetting(*helper, setting, message)) {
            return false;
        }
    }
    // The list of copies is shared by all runs. Clearing it here also drops what an earlier run
    // left behind when it returned early with an error.
    PlacedCopies::Clear();
    {
        eng::Log::Capture capture;
        // The empty argument matches the check in LevelTool::Run(), which turns away methods that
        // take one. A helper reports failure by logging an error; warnings do not stop the run.
        method.call(*helper, {});
        for (const eng::Log::Line& line : capture.lines()) {
            if (line.level == eng::Log::Level::Error) {
                message = options.tool + " failed: " + line.text;
                return false;
            }
        }
    }
    if (added) {
        // Gone at once, before WriteBack looks at the components of the live objects.
        eng::DestroyImmediate(helper);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // A copy placed at the top of no document goes to the first, as a scene's new root.
        std::vector<const PlacedCopies::Copy*> copies;
        for (const PlacedCopies::Copy& copy : PlacedCopies::All()) {
            // With two scenes, a copy placed under an object of the second goes to the second
            // alone. A copy that stands at the top level belongs to neither and is taken by the
            // first, where i is 0.
            const bool elsewhere = std::any_of(targets.begin(), targets.end(), [&](const Target& t) {
                return copy.object && owns(t, *copy.object);
            });
            if (copy.object && (owns(targets[i], *copy.object) || (i == 0 && !elsewhere))) {
                copies.push_back(&copy);
            }
        }
        WriteBack back(*targets[i].doc, targets[i].written, std::move(copies));
        if (!back.apply(message)) {
            return false;
        }
        // Kept as text only. Nothing is on disk until writeAll() runs, so a later target that
        // fails leaves no output behind.
        targets[i].text = targets[i].doc->write();
    }
    PlacedCopies::Clear();
    return true;
}

bool writeAll(const std::vector<Target>& targets, std::string& message) {
    // Every file's place is checked before the first is written, so that a run over several
    // documents does not stop halfway with some of them out.
    for (const Target& target : targets) {
        std::error_code error;
        // Made absolute because a bare "out.xml" has an empty parent path; this way the folder
        // checked is the working directory.
        const std::filesystem::path folder = std::filesystem::absolute(target.output, error).parent_path();
        if (error || !std::filesystem::is_directory(folder, error) ||
            std::filesystem::is_directory(target.output, error)) {
            message = "cannot write " + target.output.string();
            return false;
        }
    }
    for (const Target& target : targets) {
        if (!eng::writeFileAtomically(target.output, target.text)) {
            message = "cannot write " + target.output.string();
            return false;
        }
    }
    return true;
}

// Several documents go to a folder of their own, one file each.
bool outputFolder(const std::filesystem::path& folder, std::string& message) {
    std::error_code error;
    // Its return value says whether a folder was created, and that is false for one that already
    // exists, so success is judged by the error code and by the folder being there.
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        message = "cannot write the folder " + folder.string();
        return false;
    }
    return true;
}

int runOnScenes(eng::Engine& engine, const eng::MethodInfo& method, const std::string& typeName,
                const LevelTool::Options& options, std::string& message) {
    if (options.scenes.empty()) {
        message = "no scene given (--scene NAME) for " + options.tool;
        return 1;
    }
    std::vector<Target> targets;
    for (const std::string& name : options.scenes) {
        // With several scenes each output is named after its scene, so a repeated name would lead
        // to two results for one file.
        if (std::count(options.scenes.begin(), options.scenes.end(), name) > 1) {
            message = "scene \"" + name + "\" is named twice";
            return 1;
        }
        const std::filesystem::path file = eng::Resources::contentRoot() / "scenes" / (name + ".xml");
        const std::optional<std::string> text = readText(file);
        if (!text) {
            message = "no scene \"" + name + "\" (" + file.string() + ")";
            return 1;
        }
        // All documents are read and parsed before the first scene is loaded; parse() gets message
        // to say what is wrong with the text.
        Target target{EditableDocument::parse(file.string(), *text, message), {}, {}, {}, {}};
        if (!target.doc) {
            return 1;
        }
        targets.push_back(std::move(target));
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::string& name = options.scenes[i];
        std::string error;
        if (!engine.scenes().LoadSceneNow(
                name, i == 0 ? eng::LoadSceneMode::Single : eng::LoadSceneMode::Additive, &error)) {
            message = "scene \"" + name + "\" does not load: " + error;
            return 1;
        }
        targets[i].roots = engine.scenes().GetSceneByName(name)->GetRootGameObjects();
        // One scene goes to the output path itself, several go into it as a folder: scenes A and B
        // with the output "out" give out/A.xml and out/B.xml.
        targets[i].output = targets.size() > 1 ? options.output / (name + ".xml") : options.output;
    }
    // The object that carries the helper is looked up in the first scene named, so the order of
    // the scenes matters.
    eng::GameObject* object = findInScene(targets.front().roots, options.object);
    if (!object) {
        message = "no object \"" + options.object + "\" in scene " + options.scenes.front();
        return 1;
    }
    // The order counts: the folder is created only after the helper succeeded, and writeAll()
    // requires it to exist.
    if (!runHelper(method, typeName, *object, targets, options, message) ||
        (targets.size() > 1 && !outputFolder(options.output, message)) || !writeAll(targets, message)) {
        return 1;
    }
    eng::Log::info(options.tool + ": " + std::to_string(targets.size()) + " scene(s) written to " +
                   options.output.string());
    return 0;
}

// Each template is placed alone, the helper run on it, and the copy destroyed before the next.
int runOnTemplates(const eng::MethodInfo& method, const std::string& typeName,
                   const LevelTool::Options& options, std::string& message) {
    if (!options.scenes.empty()) {
        message = "--scene and --template name what the helper works on: give one of them";
        return 1;
    }
    const std::filesystem::path root = eng::Resources::contentRoot();
    // The name is relative to the content folder and has no ".xml". If a folder of that name
    // exists it is used, even when a template file of the same name stands beside it.
    const std::filesystem::path folder = root / options.templates;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".xml") {
                files.push_back(entry.path());
            }
        }
        // Directory entries come in no fixed order; sorting makes runs go through the templates in
        // the same order.
        std::sort(files.begin(), files.end());
    } else if (std::filesystem::is_regular_file(folder.string() + ".xml", error)) {
        // The ending is appended, not replaced, so a name with a dot in it such as "wall.big"
        // keeps it and becomes "wall.big.xml".
        files.push_back(folder.string() + ".xml");
    }
    if (files.empty()) {
        message =
            "no template or folder of templates \"" + options.templates + "\" (" + folder.string() + ")";
        return 1;
    }
    // Depends on a folder being named, not on the number of files: a folder with a single template
    // still gets an output folder.
    const bool several = std::filesystem::is_directory(folder, error);
    std::vector<Target> done;
    for (const std::filesystem::path& file : files) {
        // Turns the file into the name it is loaded by: templates/house.xml under the content
        // folder becomes "templates/house", with forward slashes on every platform.
        const std::string path = file.lexically_relative(root).replace_extension().generic_string();
        const std::optional<std::string> text = readText(file);
        if (!text) {
            message = "cannot read the template " + file.string();
            return 1;
        }
        std::vector<Target> targets;
        targets.push_back({EditableDocument::parse(file.string(), *text, message),
                           {},
                           several ? options.output / file.filename() : options.output,
                           {},
                           {}});
        if (!targets.front().doc) {
            return 1;
        }
        const auto original = eng::Resources::Load<eng::Template>(path);
        if (!original) {
            message = "template \"" + path + "\" does not load";
            return 1;
        }
        // pair() matches by name, so the copy has to get the document's root name below before
        // runHelper() is called.
        eng::GameObject* placed = eng::Instantiate(*original);
        if (!placed) {
            message = "template \"" + path + "\" does not place";
            return 1;
        }
        // Named as the document names it, not as a copy.
        placed->setName(original->document().roots.front().name);
        targets.front().roots = {placed};
        // Without an object name the helper goes on the template's root.
        eng::GameObject* object = options.object.empty() ? placed : findInScene({placed}, options.object);
        const bool ran = object && runHelper(method, typeName, *object, targets, options, message);
        // Destroyed whether the helper succeeded or not. After this, object is only tested for
        // null, and of the target just the output and the text are still used, since its live
        // pointers no longer lead anywhere.
        eng::DestroyImmediate(placed);
        if (!object) {
            message = "no object \"" + options.object + "\" in template " + path;
            return 1;
        }
        if (!ran) {
            message = path + ": " + message;
            return 1;
        }
        done.push_back(std::move(targets.front()));
    }
    // Reached only when every template went through, so one that fails keeps all of them from
    // being written.
    if ((several && !outputFolder(options.output, message)) || !writeAll(done, message)) {
        return 1;
    }
    eng::Log::info(options.tool + ": " + std::to_string(done.size()) + " template(s) written to " +
                   options.output.string());
    return 0;
}

}  // namespace

int LevelTool::Run(eng::Engine& engine, const Options& options, std::string& message) {
    // Checked ahead of everything else, so the texture jobs are bound by it as well.
    if (!outputAllowed(options.output, message)) {
        return 1;
    }
    if (options.tool == "TextureSpliter.Convert") {
        return mixMasks(options, message) ? 0 : 1;
    }
    if (options.tool == "BrushForTerrainSaveToTexture.Save") {
        return bakeTerrain(options, message) ? 0 : 1;
    }
    // Splits at the last dot: "SetOnGround.Set" gives the type "SetOnGround" and the method "Set".
    // Without a dot the whole text is taken as the type, method stays null and the message below
    // is given.
    const std::size_t dot = options.tool.rfind('.');
    const std::string typeName = options.tool.substr(0, dot);
    const eng::TypeInfo* type = eng::TypeRegistry::instance().find(typeName);
    const eng::MethodInfo* method =
        type && dot != std::string::npos ? type->findMethod(options.tool.substr(dot + 1)) : nullptr;
    if (!method || method->takesArgument) {
        message = "no tool \"" + options.tool + "\" (Component.Operation, as SetOnGround.Set)";
        return 1;
    }
    // Naming a template selects that way of working; scenes given along with it are refused there.
    return options.templates.empty() ? runOnScenes(engine, *method, typeName, options, message)
                                     : runOnTemplates(*method, typeName, options, message);
}
