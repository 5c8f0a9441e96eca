/*
 * Runs a one-line text entry: filters what is typed, pasted or set in code, and keeps the shown
 * text and caret matching. chars_ holds the text as code points for editing and text holds the
 * same in UTF-8 for callers; an edit changes chars_, rewrites text from it and ends in Changed,
 * which updates the display before listeners hear of it. Focus starts in OnSelect and ends in
 * OnDeselect, by way of the UI service's selection when there is a service. OnUpdateSelected acts
 * only between the two, and RefreshDisplay picks up direct writes to text.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiService.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

ENGINE_ENUM(InputContentType, InputField::ContentType,
            {{InputField::ContentType::Standard, "Standard"},
             {InputField::ContentType::IntegerNumber, "IntegerNumber"},
             {InputField::ContentType::DecimalNumber, "DecimalNumber"},
             {InputField::ContentType::Alphanumeric, "Alphanumeric"},
             {InputField::ContentType::Name, "Name"},
             {InputField::ContentType::EmailAddress, "EmailAddress"},
             {InputField::ContentType::Password, "Password"},
             {InputField::ContentType::Pin, "Pin"},
             {InputField::ContentType::IdNumber, "IdNumber"}});
ENGINE_COMPONENT(InputField) {
    t.Base<Selectable>()
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("contentType", &InputField::contentType)
        .Field("readOnly", &InputField::readOnly)
        .Field("caretBlinkRate", &InputField::caretBlinkRate)
        .Field("caretColor", &InputField::caretColor);
}

namespace {
bool Digit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool AsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
}  // namespace

std::u32string InputField::Filter(ContentType type, const std::u32string& current, int at,
                                  const std::u32string& candidate, int limit) {
    if (type == ContentType::IdNumber) limit = limit > 0 ? std::min(limit, 18) : 18;
    // Works on a copy that grows with each accepted character, so the tests below see the result
    // so far: pasting 1.2.3 into an empty DecimalNumber field gives 1.23, the second point being
    // refused.
    std::u32string value = current;
    std::u32string accepted;
    int pos = std::clamp(at, 0, static_cast<int>(value.size()));
    for (char32_t c : candidate) {
        if (limit > 0 && static_cast<int>(value.size()) >= limit) break;
        if (c < 0x20 || c == 0x7F) continue;
        bool ok = false;
        switch (type) {
            case ContentType::Standard:
            case ContentType::Password:
                ok = true;
                break;
            case ContentType::Pin:
                ok = Digit(c);
                break;
            case ContentType::IntegerNumber:
                ok = Digit(c) || (c == U'-' && pos == 0 && value.find(U'-') == std::u32string::npos);
                break;
            case ContentType::DecimalNumber:
                ok = Digit(c) || (c == U'-' && pos == 0 && value.find(U'-') == std::u32string::npos) ||
                     (c == U'.' && value.find(U'.') == std::u32string::npos);
                break;
            case ContentType::Alphanumeric:
                ok = Digit(c) || AsciiLetter(c);
                break;
            case ContentType::Name:
                // A space needs a character other than a space on its left, so a leading space or
                // a second one typed in a row is refused.
                ok = AsciiLetter(c) || IsCjk(c) || c > 0x7F ||
                     (c == U' ' && pos > 0 && value[pos - 1] != U' ') || c == U'·';
                break;
            case ContentType::EmailAddress:
                ok = Digit(c) || AsciiLetter(c) ||
                     std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.@").find(c) != std::u32string_view::npos;
                break;
            case ContentType::IdNumber:
                // c is the loop's own copy, so the capital goes into both value and accepted.
                if (c == U'x') c = U'X';
                // Digits anywhere before the check character; X only as the 18th.
                ok = (Digit(c) && pos < 18) || (c == U'X' && pos == 17 && value.size() == 17);
                break;
        }
        if (!ok) continue;
        value.insert(value.begin() + pos, c);
        accepted.push_back(c);
        ++pos;
    }
    return accepted;
}

void InputField::Awake() {
    Selectable::Awake();
    // Saved text passes the same checks as typed text, but no onValueChanged is raised for it.
    std::string initial = text;
    text.clear();
    chars_.clear();
    std::u32string ok = Filter(contentType, {}, 0, DecodeUtf8(initial), characterLimit);
    chars_ = ok;
    text = EncodeUtf8(chars_);
    caret_ = static_cast<int>(chars_.size());
    UpdateDisplay();
}

void InputField::OnDisable() {
    if (focused_) {
        // If the service has this object selected, the selection is cleared there so that it does
        // not stay on a disabled field; otherwise the edit is ended directly.
        if (auto* s = App::Current().Find<UiService>(); s && s->Selected() == GetGameObject())
            s->SetSelected(nullptr);
        else
            OnDeselect();
    }
    Selectable::OnDisable();
}

void InputField::SetText(const std::string& value) {
    std::u32string ok = Filter(contentType, {}, 0, DecodeUtf8(value), characterLimit);
    // Both forms are compared, because code may have written text directly. With 12 in chars_ and
    // 12a in an IntegerNumber field's text, the filtered value equals chars_, yet text must still
    // be put back.
    if (ok == chars_ && text == EncodeUtf8(ok)) return;
    chars_ = ok;
    text = EncodeUtf8(chars_);
    caret_ = std::min(caret_, static_cast<int>(chars_.size()));
    Changed();
}

void InputField::Changed() {
    UpdateDisplay();
    onValueChanged.Invoke(text);
}

void InputField::Erased() {
    // Deleting can leave what the type forbids (the X of an id number no longer last).
    chars_ = Filter(contentType, {}, 0, chars_, characterLimit);
    caret_ = std::min(caret_, static_cast<int>(chars_.size()));
    text = EncodeUtf8(chars_);
    Changed();
}

void InputField::Insert(const std::string& utf8) {
    std::u32string ok = Filter(contentType, chars_, caret_, DecodeUtf8(utf8), characterLimit);
    if (ok.empty()) return;
    // Only accepted characters go in and move the caret: in a Standard field with a limit of 5,
    // abcd and the caret at 2, pasting xyz adds x and gives abxcd with the caret at 3.
    chars_.insert(static_cast<size_t>(caret_), ok);
    caret_ += static_cast<int>(ok.size());
    text = EncodeUtf8(chars_);
    Changed();
}

void InputField::UpdateDisplay() {
    // One star per code point, not per byte, so caret_ points at the same place in the shown text.
    shown_ = contentType == ContentType::Password ? std::string(chars_.size(), '*') : text;
    if (ui::Text* t = textComponent.Get()) t->text = shown_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(chars_.empty());
}

void InputField::RefreshDisplay() {
    // Code may write `text` directly; bring it through the checks once it does.
    if (text != EncodeUtf8(chars_)) SetText(text);
    if (ui::Text* t = textComponent.Get()) {
        if (t->text != shown_) t->text = shown_;
        bool on = focused_;
        if (on && caretBlinkRate > 0) {
            // Counting from focusTime_ shows the caret at once on focus. At 0.85 blinks a second a
            // cycle lasts about 1.18 seconds, and the caret shows for its first half.
            double phase = (Time::UnscaledNow() - focusTime_) * caretBlinkRate;
            on = (phase - std::floor(phase)) < 0.5;
        }
        t->caretIndex = on ? caret_ : -1;
        t->caretColor = caretColor;
    }
}

void InputField::ActivateInputField() {
    if (auto* s = App::Current().Find<UiService>())
        s->SetSelected(GetGameObject());
    else
        OnSelect();
}

void InputField::DeactivateInputField() {
    if (auto* s = App::Current().Find<UiService>(); s && s->Selected() == GetGameObject())
        s->SetSelected(nullptr);
    else if (focused_)
        OnDeselect();
}

void InputField::OnPointerClick(PointerEventData&) {
    // A press while focused is ignored, as OnSelect would replace the text Escape restores and
    // move the caret to the end.
    if (IsInteractable() && !focused_) ActivateInputField();
}

void InputField::OnSelect() {
    if (!IsInteractable()) return;
    focused_ = true;
    focusTime_ = Time::UnscaledNow();
    original_ = text;
    caret_ = static_cast<int>(chars_.size());
}

void InputField::OnDeselect() {
    // onEndEdit is raised once per edit: focused_ is cleared before the event, so a listener that
    // ends the edit again has no effect here.
    if (!focused_) return;
    focused_ = false;
    if (ui::Text* t = textComponent.Get()) t->caretIndex = -1;
    onEndEdit.Invoke(text);
}

void InputField::OnUpdateSelected() {
    if (!focused_ || !IsInteractable()) return;
    bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // The old text goes back first, so that onEndEdit reports the restored value.
        SetText(original_);
        DeactivateInputField();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        DeactivateInputField();
        onSubmit.Invoke(text);
        return;
    }
    // Every press counts, in the order it came with the typed text: a fast typist's two
    // Backspaces in one frame remove two characters, and a held one repeats.
    for (const Input::TextEdit& ed : Input::TextEdits()) {
        // Read again for each edit, since the one before may have changed the length.
        int n = static_cast<int>(chars_.size());
        switch (ed.key) {
            case KeyCode::None:
                // With Ctrl held typed characters are ignored, so a shortcut does not also enter
                // its letter.
                if (!ctrl && !readOnly) Insert(ed.text);
                break;
            case KeyCode::C:
                if (ctrl) Input::SetClipboardText(contentType == ContentType::Password ? "" : text);
                break;
            case KeyCode::LeftArrow:
                caret_ = std::max(0, caret_ - 1);
                break;
            case KeyCode::RightArrow:
                caret_ = std::min(n, caret_ + 1);
                break;
            case KeyCode::Home:
                caret_ = 0;
                break;
            case KeyCode::End:
                caret_ = n;
                break;
            case KeyCode::Backspace:
                if (!readOnly && caret_ > 0) {
                    chars_.erase(static_cast<size_t>(caret_ - 1), 1);
                    --caret_;
                    Erased();
                }
                break;
            case KeyCode::Delete:
                if (!readOnly && caret_ < n) {
                    chars_.erase(static_cast<size_t>(caret_), 1);
                    Erased();
                }
                break;
            case KeyCode::V:
                if (ctrl && !readOnly) {
                    // Filter drops control characters, so breaks and tabs become spaces first;
                    // otherwise the words on either side would be joined.
                    std::string clip = Input::ClipboardText();
                    // A pasted block is one line.
                    for (char& c : clip)
                        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
                    Insert(clip);
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace engine::ui
