#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"

namespace eng {

class Text;
class Graphic;

enum class ContentType { Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password, Pin };
enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
enum class EditKey { Backspace, Delete, Return, Escape, Left, Right, Home, End };

template <>
struct EnumNames<ContentType> {
    static constexpr std::pair<const char*, ContentType> entries[] = {
        {"Standard", ContentType::Standard},         {"Autocorrected", ContentType::Autocorrected},
        {"IntegerNumber", ContentType::IntegerNumber}, {"DecimalNumber", ContentType::DecimalNumber},
        {"Alphanumeric", ContentType::Alphanumeric}, {"Name", ContentType::Name},
        {"EmailAddress", ContentType::EmailAddress}, {"Password", ContentType::Password},
        {"Pin", ContentType::Pin}};
};
template <>
struct EnumNames<LineType> {
    static constexpr std::pair<const char*, LineType> entries[] = {{"SingleLine", LineType::SingleLine},
                                                                   {"MultiLineSubmit", LineType::MultiLineSubmit},
                                                                   {"MultiLineNewline", LineType::MultiLineNewline}};
};

// A line of typed text. Clicked, it takes the keyboard: the input layer hands it typed text and edit
// keys; what the content type refuses and what passes the character limit (counted in characters,
// not bytes) is dropped. Return (on a single line) and a click elsewhere end the edit.
class InputField : public Selectable {
    ENGINE_COMPONENT(InputField)
public:
    static void reflect(Reflector& r);

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    int characterLimit = 0;  // 0: none
    bool readOnly = false;
    char asteriskChar = '*';
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    UIEvent<std::string> onSubmit;

    const std::string& text() const { return text_; }
    // Filtered and cut to the limit like typed text.
    void setText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }

    // The field that takes typed text now (the selected one, while focused), or null: where the
    // input layer sends the keyboard.
    static InputField* focusedField();

    void ActivateInputField();
    void DeactivateInputField();
    // Typed text (UTF-8) from the input layer; ignored unless focused.
    void typeText(std::string_view utf8);
    void pressKey(EditKey key);

    // The text as shown: masked for passwords and pins.
    std::string shownText() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& event) override;
    void OnDeselect() override;

private:
    // What the content type and the limit let through of a text set whole.
    std::u32string filtered(std::string_view utf8) const;
    bool accepts(char32_t c, std::size_t at, std::u32string_view current) const;
    void assign(std::u32string value, bool notify);
    void refreshShown();

    std::string text_;
    std::u32string chars_;
    int caret_ = 0;
    bool focused_ = false;
};

}  // namespace eng
