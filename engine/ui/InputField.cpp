/*
 * Edits a line of text held twice: chars_ holds code points, which the caret and the limit count,
 * and text_ is its UTF-8 copy for callers and events. Whole texts pass through filtered and typed
 * ones through typeText; both ask accepts about each character and end in assign, which updates
 * both copies, the caret and what is shown. Editing needs focus, which ActivateInputField gives
 * and DeactivateInputField takes away, raising onEndEdit. The keyboard goes to the field that
 * focusedField finds through the event system's selection.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(InputField, Selectable)

namespace {
// Each pass takes at least one byte off the front, so the loop ends even on broken input.
std::u32string decode(std::string_view text) {
    std::u32string out;
    while (!text.empty()) {
        if (auto c = decodeUtf8(text)) {
            out.push_back(c->code);
            text.remove_prefix(c->length);
        } else {
            text.remove_prefix(1);  // a broken byte is dropped, not shown
        }
    }
    return out;
}

// Writes one to four bytes by the size of the code point, six bits in each continuation byte.
// U+20AC takes the three byte branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
std::string encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
}  // namespace

void InputField::reflect(Reflector& r) {
    r.field("text", &InputField::text_)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("contentType", &InputField::contentType)
        .field("lineType", &InputField::lineType)
        .field("characterLimit", &InputField::characterLimit)
        .field("readOnly", &InputField::readOnly)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .field("onSubmit", &InputField::onSubmit);
}

void InputField::Awake() {
    Selectable::Awake();
    onValueChanged.setOwner(gameObject());
    onEndEdit.setOwner(gameObject());
    onSubmit.setOwner(gameObject());
    // Text set by content goes through the same filter as typed text.
    const std::string initial = text_;
    // Both copies must be empty before the filter runs. If it refuses the whole text, assign sees
    // no change against chars_ and returns early, and text_ would otherwise keep the refused text.
    text_.clear();
    chars_.clear();
    SetTextWithoutNotify(initial);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    refreshShown();
}

void InputField::OnDisable() {
    // Focus is dropped directly here, so disabling a field does not raise onEndEdit.
    focused_ = false;
    Selectable::OnDisable();
}

// Judges one character for position at in current, the text built so far. The caller checks the
// character limit. Line breaks are settled first, because the control character test below would
// refuse them.
bool InputField::accepts(char32_t c, std::size_t at, std::u32string_view current) const {
    if (c == U'\n' || c == U'\r') {
        return lineType == LineType::MultiLineNewline && contentType != ContentType::Pin;
    }
    if (c < 0x20 || c == 0x7F) {
        return false;
    }
    switch (contentType) {
        case ContentType::IntegerNumber:
            // A minus is taken only at the front and only once. Refused characters do not move the
            // position, so "a-5" set whole becomes "-5", while "5-3" becomes "53".
            return isDigit(c) || (c == U'-' && at == 0 && current.find(U'-') == std::u32string_view::npos);
        case ContentType::DecimalNumber:
            return isDigit(c) || (c == U'-' && at == 0 && current.find(U'-') == std::u32string_view::npos) ||
                   (c == U'.' && current.find(U'.') == std::u32string_view::npos);
        case ContentType::Pin:
            return isDigit(c);
        case ContentType::Alphanumeric:
            return isDigit(c) || isAsciiLetter(c);
        case ContentType::Name:
            return !isDigit(c) && (c == U' ' || c == U'\'' || c == U'-' || c >= 0x41);
        case ContentType::EmailAddress:
            return isDigit(c) || isAsciiLetter(c) || std::u32string_view(U"@.!#$%&'*+-/=?^_`{|}~").find(c) !=
                                                          std::u32string_view::npos;
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
            return true;
    }
    return true;
}

// The one place where chars_ and text_ change together after Awake. An unchanged value returns
// early, so no event is raised for it. The listener runs last and finds the text, caret and shown
// text already up to date.
void InputField::assign(std::u32string value, bool notify) {
    if (value == chars_) {
        return;
    }
    chars_ = std::move(value);
    text_ = encode(chars_);
    caret_ = std::clamp(caret_, 0, static_cast<int>(chars_.size()));
    refreshShown();
    if (notify) {
        onValueChanged.Invoke(text_);
    }
}

std::u32string InputField::filtered(std::string_view utf8) const {
    std::u32string out;
    for (char32_t c : decode(utf8)) {
        // Only accepted characters count towards the limit: with a limit of 3 and an integer
        // field, "1a234" gives "123".
        if ((characterLimit <= 0 || out.size() < static_cast<std::size_t>(characterLimit)) && accepts(c, out.size(), out)) {
            out.push_back(c);
        }
    }
    return out;
}

void InputField::setText(std::string value) {
    std::u32string out = filtered(value);
    // The caret goes to the end before assign, so it moves even when the text is unchanged, and a
    // listener reads the new position.
    caret_ = static_cast<int>(out.size());
    assign(std::move(out), true);
}

void InputField::SetTextWithoutNotify(std::string value) {
    std::u32string out = filtered(value);
    caret_ = static_cast<int>(out.size());
    assign(std::move(out), false);
}

// Selection alone is not enough: after Return or Escape a field can still be selected but no
// longer takes text.
InputField* InputField::focusedField() {
    const EventSystem* es = EventSystem::current();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    return field && field->isFocused() ? field : nullptr;
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable() || focused_) {
        return;
    }
    focused_ = true;
    // Editing starts with the caret behind the last character.
    caret_ = static_cast<int>(chars_.size());
    refreshShown();
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Focus is cleared before the event, so a listener that calls this again returns at once
    // instead of raising onEndEdit twice.
    focused_ = false;
    refreshShown();
    onEndEdit.Invoke(text_);
}

void InputField::typeText(std::string_view utf8) {
    if (!focused_ || readOnly) {
        return;
    }
    // The edit is made on a copy, so assign can compare it with chars_ and raise a single
    // onValueChanged for the whole run of characters.
    std::u32string next = chars_;
    std::size_t at = static_cast<std::size_t>(caret_);
    for (char32_t c : decode(utf8)) {
        if (c == U'\n' && lineType != LineType::MultiLineNewline) {
            pressKey(EditKey::Return);
            return;
        }
        if (characterLimit > 0 && next.size() >= static_cast<std::size_t>(characterLimit)) {
            break;
        }
        // A refused character leaves the position alone. Typing "1x2" at caret 1 of the integer
        // "90" gives "9120" with the caret at 3.
        if (accepts(c, at, next)) {
            next.insert(next.begin() + static_cast<std::ptrdiff_t>(at), c);
            ++at;
        }
    }
    caret_ = static_cast<int>(at);
    assign(std::move(next), true);
}

void InputField::pressKey(EditKey key) {
    if (!focused_) {
        return;
    }
    const int size = static_cast<int>(chars_.size());
    switch (key) {
        case EditKey::Backspace:
            if (!readOnly && caret_ > 0) {
                std::u32string next = chars_;
                next.erase(static_cast<std::size_t>(caret_ - 1), 1);
                // The caret steps back before assign, so that a listener does not see the old
                // position. Delete needs no such step, as it removes the character after the
                // caret.
                --caret_;
                assign(std::move(next), true);
            }
            break;
        case EditKey::Delete:
            if (!readOnly && caret_ < size) {
                std::u32string next = chars_;
                next.erase(static_cast<std::size_t>(caret_), 1);
                assign(std::move(next), true);
            }
            break;
        case EditKey::Return:
            if (lineType == LineType::MultiLineNewline) {
                typeText("\n");
            } else {
                // onSubmit comes before onEndEdit, which DeactivateInputField raises. Escape
                // raises only onEndEdit.
                onSubmit.Invoke(text_);
                DeactivateInputField();
            }
            break;
        case EditKey::Escape:
            DeactivateInputField();
            break;
        case EditKey::Left:
            caret_ = std::max(0, caret_ - 1);
            break;
        case EditKey::Right:
            caret_ = std::min(size, caret_ + 1);
            break;
        case EditKey::Home:
            caret_ = 0;
            break;
        case EditKey::End:
            caret_ = size;
            break;
    }
}

std::string InputField::shownText() const {
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        // One mask character stands for each code point, so a letter of two bytes shows as one.
        return std::string(chars_.size(), asteriskChar);
    }
    return text_;
}

void InputField::refreshShown() {
    if (Text* t = textComponent.get()) {
        t->setText(shownText());
    }
    if (Graphic* p = placeholder.get()) {
        // The placeholder is enabled only while the text is empty, whether or not the field has
        // focus.
        p->setEnabled(chars_.empty());
    }
}

void InputField::OnPointerClick(PointerEventData& event) {
    if (event.button == InputButton::Left) {
        ActivateInputField();
    }
}

void InputField::OnDeselect() {
    // The edit ends first, so onEndEdit is raised before the base class handles the deselection.
    DeactivateInputField();
    Selectable::OnDeselect();
}

}  // namespace eng
