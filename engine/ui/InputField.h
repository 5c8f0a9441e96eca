#pragma once
// InputField: a one-line text entry. Pressing it selects it (focus); while focused it takes
// the text typed this frame (Input::InputString), Backspace, Delete, the arrows, Home and
// End, Ctrl+V (paste from the clipboard), Ctrl+C (copy all), Return (ends editing) and
// Escape (ends editing and restores the text it had when focused). Every change is checked
// against contentType and characterLimit, including text set in code and pasted text, so
// the field never holds what it could not have been typed.
//
// contentType IdNumber is the resident identity number: 17 digits, then a digit or X
// (x is stored as X); its limit is 18 characters.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ISelectHandler,
                         public IDeselectHandler,
                         public IUpdateSelectedHandler {
  public:
    enum class ContentType {
        Standard,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        IdNumber
    };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    /// In characters (code points); 0 = no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    /// Caret blinks per second; 0 keeps it on.
    float caretBlinkRate = 0.85f;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    /// Return ended the edit (after onEndEdit): a form's last field sends the form with it.
    Event<const std::string&> onSubmit;

    /// The current text (UTF-8). Set it with SetText so the checks apply.
    std::string text;

    /// Sets the text through the field's checks; raises onValueChanged when it changes.
    void SetText(const std::string& value);
    bool IsFocused() const { return focused_; }
    /// Caret position in characters.
    int CaretPosition() const { return caret_; }
    /// Focus in code (as a press would).
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

    /// Keeps what `candidate` (inserted at `at` into `current`) may add under the content type; exposed for
    /// tests.
    static std::u32string Filter(ContentType type, const std::u32string& current, int at,
                                 const std::u32string& candidate, int limit);

  protected:
    void Awake() override;
    void OnDisable() override;

  public:
    /// Keeps the shown text and caret in step (the UI service calls it every frame).
    void RefreshDisplay();

  private:
    void Insert(const std::string& utf8);
    /// After a character was erased: re-checked against the content type, then reported.
    void Erased();
    void Changed();
    void UpdateDisplay();
    std::string shown_;

    std::u32string chars_;
    std::string original_;
    int caret_ = 0;
    bool focused_ = false;
    double focusTime_ = 0;
};

}  // namespace engine::ui
