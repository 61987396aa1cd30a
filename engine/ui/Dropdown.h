#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/ui/Selectable.h"

namespace eng {

class RectTransform;
class Text;
class Image;

struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
};

// In content an option is its text.
template <>
struct FieldTraits<OptionData> {
    static constexpr const char* typeName = "option";
    static bool parse(const FieldInput& in, OptionData& out, const RefResolver&, std::string&) {
        out = OptionData{in.value, nullptr};
        return true;
    }
    static std::string format(const OptionData& v) { return v.text; }
};

// A choice of one option. Clicked, it shows its list: its `templateRect` object made active, with one
// copy of the item template (a resource path) per option under the template's content, each with a
// Toggle that is on for the chosen option and a Text for its caption.
class Dropdown : public Selectable {
    ENGINE_COMPONENT(Dropdown)
public:
    static void reflect(Reflector& r);

    Ref<RectTransform> templateRect;
    Ref<RectTransform> listContent;  // where items go; the template itself when not set
    std::string itemTemplate;        // "prefabs/ui/DropdownItem"
    Ref<Text> captionText;
    Ref<Image> captionImage;
    std::vector<OptionData> options;
    UIEvent<int> onValueChanged;

    int value() const { return value_; }
    void setValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return expanded_; }
    // The items of the list while shown, in option order.
    const std::vector<Ref<GameObject>>& items() const { return items_; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& event) override;

private:
    void set(int v, bool notify);
    void onItemToggled(int index, bool on);
    int value_ = 0;
    bool expanded_ = false;
    std::vector<Ref<GameObject>> items_;
};

}  // namespace eng
