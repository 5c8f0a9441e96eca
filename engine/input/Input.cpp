/*
 * Turns SDL events and scripted calls into per-frame input state. Both sources queue
 * RawInputEvents, and nothing changes until InputService::Input() runs for the frame: it clears
 * the last frame's edges, applies the queue in order through Apply, then derives pad edges, mouse
 * movement and the touch list. The static Input functions read that state from the current App's
 * service, and InputScript only adds to the queue, so scripted input takes the same path as real
 * devices.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputService.h"
#include "engine/render/RenderService.h"

namespace engine {
namespace {

// Looked up on each call instead of cached, so the static functions follow whichever App is
// current.
InputService& Svc() {
    return App::Current().Get<InputService>();
}

// Keys are named by where they sit on a US keyboard, whatever the layout: the key left of S is
// KeyCode::A on QWERTY and AZERTY alike (AZERTY prints Q on it), so WASD and every default
// binding stay under the same fingers. Typed text still follows the layout (SDL_TEXTINPUT).
KeyCode FromSdlScancode(SDL_Scancode s) {
    // The offset arithmetic needs the letters to be consecutive in KeyCode as they are in SDL; the
    // same goes for the digit and function-key ranges below.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    // SDL numbers the digit row 1 .. 9, then 0.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        // The keypad's Enter reads as the main one, so callers test a single key.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_INSERT:
            return KeyCode::Insert;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_MENU:
        case SDL_SCANCODE_APPLICATION:
            return KeyCode::Menu;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        case SDL_SCANCODE_PAGEUP:
            return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return KeyCode::PageDown;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        default:
            // HandleSdlEvent drops events with this result, so an unmapped key leaves no trace.
            return KeyCode::None;
    }
}

// SDL's stick axes run -32768 .. 32767 with down positive; ours run -1 .. 1 with up positive.
float FromSdlAxis(int axis, Sint16 raw) {
    // Dividing by 32767 puts -32768 slightly below -1, which the clamp takes back.
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY ? -v : v;
}

}  // namespace

// ---- service ----------------------------------------------------------------------------

InputService::InputService(App& app) : app_(app) {
    // Windowed runs get their events from the window the renderer pumps; headless runs only
    // ever see scripted input.
    if (app.Config().headless) return;
    // The handler captures this, so the destructor has to take it off the renderer again.
    app.Get<RenderService>().SetEventHandler([this](const void* e) { HandleSdlEvent(e); });
    // Pads already plugged in arrive as device-added events, like those plugged in later.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        padSubsystem_ = true;
    else
        Log::Warning("input", "no gamepad support: {}", SDL_GetError());
}

// Controllers are closed before their SDL subsystem is shut down, since their handles belong to
// it. The renderer is fetched with Find and checked, and its handler cleared so that it cannot
// call into a destroyed service.
InputService::~InputService() {
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    pads_.clear();
    if (padSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (!app_.Config().headless)
        if (auto* r = app_.Find<RenderService>()) r->SetEventHandler(nullptr);
}

// Takes SDL's device index, which is only good for opening. Everything later goes by the instance
// id, which stays with the pad for as long as it is connected and is the key of pads_.
void InputService::OpenSdlPad(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning("input", "gamepad {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads_.count(id)) {  // SDL reports a pad open at start twice; keep the first handle
        // SDL counts opens of the same device, so this close gives back only the second one and
        // the stored handle stays valid.
        SDL_GameControllerClose(c);
        return;
    }
    RawInputEvent q;
    q.kind = RawInputEvent::Kind::PadAdded;
    q.pad = id;
    q.rumble = SDL_GameControllerHasRumble(c) == SDL_TRUE;
    const char* name = SDL_GameControllerName(c);
    Log::Info("input", "gamepad connected: {}{}", name ? name : "unnamed", q.rumble ? " (rumble)" : "");
    pads_[id].controller = c;  // the handle now, so a rumble this frame reaches it
    Queue(std::move(q));
}

// Creates the entry for an id not seen before, which lets a pad join through its first button or
// axis event.
InputService::Pad& InputService::PadFor(int id) {
    return pads_[id];
}

// Does nothing for an unknown id. A pad without an SDL handle is simply erased.
void InputService::ClosePad(int id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    if (it->second.controller)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
    pads_.erase(it);
    Log::Info("input", "gamepad disconnected");
}

// Translates one SDL event into one RawInputEvent and queues it; unwanted events return early. A
// mouse button queues two, its position first, and a new pad is queued by OpenSdlPad.
void InputService::HandleSdlEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    // Stands in for the target size when there is no renderer to ask.
    Vector2 screen{1920, 1080};
    if (auto* r = app_.Find<RenderService>()) screen = r->ScreenSize();
    // Window points (top-left origin, logical size) to render target pixels (bottom-left origin).
    auto toScreen = [&](Uint32 windowId, int x, int y) {
        // A 960x540 window on a 1920x1080 target scales by 2, so window point (100, 50) becomes
        // (200, 1080 - 100) = (200, 980). Without a window size the scale stays at 1.
        int w = 0, h = 0;
        if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
        float sx = w > 0 ? screen.x / static_cast<float>(w) : 1.0f;
        float sy = h > 0 ? screen.y / static_cast<float>(h) : 1.0f;
        return Vector2{x * sx, screen.y - y * sy};
    };
    RawInputEvent q;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat && e.type != SDL_KEYDOWN) return;
            q.kind = e.type == SDL_KEYDOWN ? RawInputEvent::Kind::KeyDown : RawInputEvent::Kind::KeyUp;
            q.repeat = e.key.repeat != 0;
            q.key = FromSdlScancode(e.key.keysym.scancode);
            if (q.key == KeyCode::None) return;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenSdlPad(e.cdevice.which);
            return;
        // Here which is an instance id, unlike in the added event, so it matches the keys of
        // pads_.
        case SDL_CONTROLLERDEVICEREMOVED:
            q.kind = RawInputEvent::Kind::PadRemoved;
            q.pad = e.cdevice.which;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // SDL may report buttons beyond the ones PadButton names; dropping them keeps the cast
            // below within the enum.
            if (e.cbutton.button >= kPadButtonCount) return;
            q.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? RawInputEvent::Kind::PadButtonDown
                                                        : RawInputEvent::Kind::PadButtonUp;
            q.pad = e.cbutton.which;
            q.padButton = static_cast<PadButton>(e.cbutton.button);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis >= kPadAxisCount) return;
            q.kind = RawInputEvent::Kind::PadAxisMoved;
            q.pad = e.caxis.which;
            q.padAxis = static_cast<PadAxis>(e.caxis.axis);
            q.axisValue = FromSdlAxis(e.caxis.axis, e.caxis.value);
            break;
        case SDL_TEXTINPUT:
            q.kind = RawInputEvent::Kind::Text;
            q.text = e.text.text;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers come as finger events
            q.kind = RawInputEvent::Kind::MouseMove;
            q.position = toScreen(e.motion.windowID, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b < 0) return;
            // The move goes in ahead of the button, so by the time the press or release is applied
            // mouse_ is already at the click point.
            Queue({RawInputEvent::Kind::MouseMove, KeyCode::None, 0, 0,
                   toScreen(e.button.windowID, e.button.x, e.button.y)});
            q.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? RawInputEvent::Kind::MouseDown : RawInputEvent::Kind::MouseUp;
            q.button = b;
            break;
        }
        case SDL_MOUSEWHEEL:
            q.kind = RawInputEvent::Kind::Scroll;
            // The precise value keeps the fractions of a notch that smooth wheels and touchpads
            // send.
            q.scroll = e.wheel.preciseY;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            long long sdlId = static_cast<long long>(e.tfinger.fingerId);
            // SDL's finger ids are 64-bit and can be any value, so each finger gets a small number
            // for as long as it is down.
            auto it = sdlFingerIds_.find(sdlId);
            if (it == sdlFingerIds_.end()) {
                // A move or lift of a finger whose press was never seen has nothing to update.
                if (e.type != SDL_FINGERDOWN) return;
                std::set<int> used;
                for (auto& [k, v] : sdlFingerIds_) used.insert(v);
                // Takes the lowest free number, from 1 up because BuildTouches gives the mouse 0.
                // With 1 and 2 down, lifting 1 makes the next finger 1 again.
                int id = 1;
                while (used.count(id)) ++id;
                it = sdlFingerIds_.emplace(sdlId, id).first;
            }
            q.finger = it->second;
            // SDL gives fingers as fractions of the window with y downwards: y = 0.25 on a
            // 1080-high target becomes 0.75 * 1080 = 810.
            q.position = {e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y};
            q.kind = e.type == SDL_FINGERDOWN ? RawInputEvent::Kind::FingerDown
                     : e.type == SDL_FINGERUP ? RawInputEvent::Kind::FingerUp
                                              : RawInputEvent::Kind::FingerMove;
            // Erased only after its number was copied into q; from here the number can be given
            // out again.
            if (e.type == SDL_FINGERUP) sdlFingerIds_.erase(it);
            break;
        }
        default:
            return;
    }
    Queue(std::move(q));
}

// Records an edge only when the state really changes, so pressing a held key gives no second down
// edge. A press and release within one frame set both edges and leave held_ false, so a quick tap
// is still seen.
void InputService::SetKey(KeyCode k, bool pressed) {
    if (!Valid(k)) return;
    int i = Index(k);
    if (pressed && !held_[i]) down_[i] = true;
    if (!pressed && held_[i]) up_[i] = true;
    held_[i] = pressed;
}

// Applies one queued event to the state. Events arrive in queue order, which matters for edits_,
// for the mouse position at a click and for taps within a frame.
void InputService::Apply(const RawInputEvent& e) {
    using K = RawInputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
            // A repeat changes no key state (GetKeyDown stays one edge per press); text fields
            // hear it, as they hear every press, in order with the typed text.
            if (Valid(e.key)) edits_.push_back({e.key, {}});
            if (!e.repeat) SetKey(e.key, true);
            break;
        case K::KeyUp:
            SetKey(e.key, false);
            break;
        case K::MouseMove:
            mouse_ = e.position;
            break;
        case K::MouseDown:
            // Only the three mouse buttons have keys after Mouse0; the check keeps other numbers
            // from landing on an unrelated KeyCode.
            if (e.button >= 0 && e.button < 3)
                SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button), true);
            break;
        case K::MouseUp:
            if (e.button >= 0 && e.button < 3)
                SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.button), false);
            break;
        case K::Scroll:
            // Adds up, since several wheel events can arrive in one frame.
            scroll_ += e.scroll;
            break;
        case K::Text:
            // typed_ holds the frame's text alone, while edits_ keeps it in order with the key
            // presses. Typing "ab", Backspace, "c" gives typed_ "abc" and three edits: text "ab",
            // the key, text "c". Neighbouring text joins the last entry, which KeyCode::None marks
            // as text.
            typed_ += e.text;
            if (!edits_.empty() && edits_.back().key == KeyCode::None)
                edits_.back().text += e.text;
            else
                edits_.push_back({KeyCode::None, e.text});
            break;
        case K::FingerDown: {
            auto it = fingers_.find(e.finger);
            if (it != fingers_.end() && !it->second.ended && !it->second.canceled) {
                it->second.position = e.position;  // already down: a move
            } else {
                Finger f;
                // With both positions equal the finger starts without movement.
                f.position = f.previous = e.position;
                f.began = true;
                fingers_[e.finger] = f;
            }
            break;
        }
        case K::FingerMove:
            if (auto it = fingers_.find(e.finger); it != fingers_.end()) it->second.position = e.position;
            break;
        case K::FingerUp:
            if (auto it = fingers_.find(e.finger); it != fingers_.end()) {
                // An up event at exactly Vector2{} keeps the finger's last position.
                // InputScript::ReleaseTouch relies on this, as it sets no position.
                it->second.position = e.position == Vector2{} ? it->second.position : e.position;
                // Only marked here: BuildTouches still has to report the end, and the next Input()
                // call removes the finger.
                it->second.ended = true;
            }
            break;
        case K::FingerCancel:
            if (auto it = fingers_.find(e.finger); it != fingers_.end()) it->second.canceled = true;
            break;
        case K::PadAdded:
            PadFor(e.pad).rumble = e.rumble;
            break;
        case K::PadRemoved:
            ClosePad(e.pad);
            break;
        // A pad first heard of through its buttons (opened before this service) joins then.
        case K::PadButtonDown:
            PadFor(e.pad).held[PadIndex(e.padButton)] = true;
            break;
        case K::PadButtonUp:
            PadFor(e.pad).held[PadIndex(e.padButton)] = false;
            break;
        case K::PadAxisMoved: {
            // The finite check comes first because clamp would let NaN through.
            float v = std::isfinite(e.axisValue) ? std::clamp(e.axisValue, -1.0f, 1.0f) : 0.0f;
            PadFor(e.pad).axes[static_cast<size_t>(e.padAxis)] = v;
            break;
        }
    }
}

// Merges all pads into one set of buttons and compares it with the previous frame's. While one pad
// holds A, pressing A on another gives no new down edge, and the up edge waits until both have let
// go. Unplugging the pad that holds a button releases it, as its entry is gone.
void InputService::DerivePads() {
    for (size_t i = 0; i < padHeld_.size(); ++i) {
        bool held = false;
        for (auto& [id, pad] : pads_) held = held || pad.held[i];
        padDown_[i] = held && !padHeld_[i];
        padUp_[i] = !held && padHeld_[i];
        padHeld_[i] = held;
    }
}

// Applies the dead zone to each pad, then lets the strongest deflection win, so an idle pad never
// masks one in use. Sticks at 0.6 and -0.9 become 0.5 and -0.875, and the result is -0.875. No
// pads, or an axis outside the enum, reads 0.
float InputService::PadAxisValue(PadAxis a) const {
    size_t i = static_cast<size_t>(a);
    if (i >= kPadAxisCount) return 0;
    bool trigger = a == PadAxis::TriggerLeft || a == PadAxis::TriggerRight;
    float best = 0;
    for (auto& [id, pad] : pads_) {
        float v = ApplyDeadZone(pad.axes[i], trigger ? kTriggerDeadZone : kStickDeadZone);
        // Triggers have no negative side, so a value below rest reads 0.
        if (trigger) v = std::max(v, 0.0f);
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

// Returns how many pads took the rumble. Strength is limited to 0..1 and the time to five seconds,
// and non-finite values count as 0.
int InputService::Rumble(float strength, float seconds) {
    strength = std::clamp(std::isfinite(strength) ? strength : 0.0f, 0.0f, 1.0f);
    seconds = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, 5.0f);
    int rumbled = 0;
    for (auto& [id, pad] : pads_) {
        if (!pad.rumble) continue;
        // Counted up front and taken back only if SDL refuses, so a rumble-capable pad without an
        // SDL handle still counts.
        ++rumbled;
        auto* c = static_cast<SDL_GameController*>(pad.controller);
        // The low-frequency motor a little stronger than the high one feels like a thump.
        auto level = static_cast<Uint16>(strength * 65535.0f);
        // Strength 0.5 gives 32767 for the low motor and 24575 for the high one. SDL wants the
        // time in milliseconds.
        if (c && SDL_GameControllerRumble(c, level, static_cast<Uint16>(level * 3 / 4),
                                          static_cast<Uint32>(seconds * 1000.0f)) != 0)
            --rumbled;
    }
    // Kept even when no pad rumbled, with the limited values and not the ones passed in.
    lastRumble_ = {strength, seconds, rumbled};
    return rumbled;
}

// Advances the input state by one frame and must run once per frame: a second call would wipe the
// edges before anyone had read them.
void InputService::Input() {
    // Edges last one frame: clear the previous frame's before applying this frame's events.
    down_.fill(false);
    up_.fill(false);
    typed_.clear();
    edits_.clear();
    scroll_ = 0;
    // Taken before the events, so mouseDelta_ spans all of this frame's moves.
    previousMouse_ = mouse_;
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        // These fingers were reported as ended or cancelled in the last frame and can go now.
        if (it->second.ended || it->second.canceled) {
            it = fingers_.erase(it);
            continue;
        }
        it->second.began = false;
        // Makes this frame's movement start from where the last frame left the finger.
        it->second.previous = it->second.position;
        ++it;
    }

    std::vector<RawInputEvent> events;
    // Swapping empties pending_ and leaves the loop a list of its own, which nothing queued
    // meanwhile can disturb.
    events.swap(pending_);
    for (auto& e : events) Apply(e);
    // Needs the final button state of every pad, so it follows the whole queue.
    DerivePads();

    mouseDelta_ = mouse_ - previousMouse_;
    anyHeld_ = false;
    anyDown_ = false;
    for (int i = 0; i < kKeyCodeCount; ++i) {
        // The mouse buttons live in the same arrays as the keys and count here too; pad buttons do
        // not.
        anyHeld_ = anyHeld_ || held_[i];
        anyDown_ = anyDown_ || down_[i];
    }
    // Comes last because it reads the mouse edges and mouseDelta_ worked out above.
    BuildTouches();
}

// Rebuilds the touch list from scratch: the left mouse button as finger 0, its mirrored partner if
// any, then the real fingers. Game code can so handle touches alone and still work with a mouse.
void InputService::BuildTouches() {
    touches_.clear();
    float dt = Time::UnscaledDeltaTime();
    // The order of the tests is the priority: a finger that went down and up within one frame
    // reports Ended, not Began.
    auto phaseOf = [](bool began, bool ended, bool canceled, Vector2 delta) {
        if (canceled) return TouchPhase::Canceled;
        if (ended) return TouchPhase::Ended;
        if (began) return TouchPhase::Began;
        return delta.SqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
    };

    int m0 = Index(KeyCode::Mouse0);
    bool mouseDown = down_[m0], mouseUp = up_[m0], mouseHeld = held_[m0];
    // The release frame is included although the button is no longer held, so the touch gets its
    // Ended phase.
    if (mouseHeld || mouseUp) {
        Touch t;
        t.fingerId = 0;
        t.position = mouse_;
        t.deltaPosition = mouseDown ? Vector2{} : mouseDelta_;
        t.deltaTime = dt;
        // A release followed by a new press in the same frame leaves the button held, and the
        // touch reads Began instead of Ended.
        t.phase = phaseOf(mouseDown, mouseUp && !mouseHeld, false, t.deltaPosition);
        t.fromMouse = true;
        touches_.push_back(t);
        // Left Alt: a second finger mirrored about the centre turns a drag into a pinch.
        bool alt = held_[Index(KeyCode::LeftAlt)];
        // pinching_ keeps the second finger for one more frame after Alt is let go, so it ends
        // properly and does not just vanish.
        if (alt || pinching_) {
            Vector2 screen{1920, 1080};
            if (auto* r = app_.Find<RenderService>()) screen = r->ScreenSize();
            Vector2 centre = screen * 0.5f;
            Touch m = t;
            m.fingerId = 1;
            // Reflects the point through the centre: on a 1920x1080 target the mouse at (1000,
            // 600) puts the second finger at (920, 480). Its movement is the opposite of the
            // mouse's.
            m.position = centre * 2.0f - mouse_;
            m.deltaPosition = -t.deltaPosition;
            // Begins when Alt joins a running drag as well as when the button goes down with Alt
            // already held.
            bool began = !pinching_ || mouseDown;
            bool ended = !alt || t.phase == TouchPhase::Ended;
            m.phase = phaseOf(began, ended, false, m.deltaPosition);
            if (alt || pinching_) touches_.push_back(m);
            // Cleared in the frame that reports the end, so the next press with Alt starts a new
            // pinch.
            pinching_ = alt && t.phase != TouchPhase::Ended;
        }
    } else {
        pinching_ = false;
    }
    for (auto& [id, f] : fingers_) {
        Touch t;
        t.fingerId = id;
        t.position = f.position;
        t.deltaPosition = f.began ? Vector2{} : f.position - f.previous;
        t.deltaTime = dt;
        t.phase = phaseOf(f.began, f.ended, f.canceled, t.deltaPosition);
        touches_.push_back(t);
    }
    // Without multi-touch the first entry stays, which is the mouse whenever it is active.
    if (!multiTouchEnabled && touches_.size() > 1) touches_.resize(1);
}

// ---- static API ---------------------------------------------------------------------------

bool Input::GetKey(KeyCode key) {
    return Svc().Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Svc().KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Svc().KeyUp(key);
}
bool Input::AnyKey() {
    return Svc().AnyKey();
}
bool Input::AnyKeyDown() {
    return Svc().AnyKeyDown();
}

// Maps 0, 1 and 2 to the mouse keys and any other number to None.
static KeyCode MouseKey(int button) {
    return button >= 0 && button < 3 ? static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button)
                                     : KeyCode::None;
}
bool Input::GetMouseButton(int button) {
    return Svc().Key(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return Svc().KeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return Svc().KeyUp(MouseKey(button));
}
Vector2 Input::MousePosition() {
    return Svc().MousePosition();
}
// Only the vertical wheel is tracked, so x is 0.
Vector2 Input::MouseScrollDelta() {
    return {0, Svc().Scroll()};
}

// Reads an axis by its exact name. Mouse and wheel movement are scaled by 0.1, so a 30-pixel move
// reads 3; the direction axes run from -1 to 1.
float Input::GetAxis(std::string_view name) {
    auto& s = Svc();
    auto pair = [&](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
        float v = 0;
        // Opposite keys cancel out to 0, and orStick then lets the pad's stick answer as if no key
        // were down.
        if (s.Key(neg1) || s.Key(neg2)) v -= 1;
        if (s.Key(pos1) || s.Key(pos2)) v += 1;
        return v;
    };
    if (name == "Mouse X") return s.MouseDelta().x * 0.1f;
    if (name == "Mouse Y") return s.MouseDelta().y * 0.1f;
    if (name == "Mouse ScrollWheel") return s.Scroll() * 0.1f;
    // The keys' -1 / 1, else a pad's left stick.
    auto orStick = [&](float keys, PadAxis stick) { return keys != 0 ? keys : s.PadAxisValue(stick); };
    if (name == "Horizontal")
        return orStick(pair(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D), PadAxis::LeftX);
    if (name == "Vertical")
        return orStick(pair(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W), PadAxis::LeftY);
    // The insert succeeds only for a new name, so a misspelt axis read every frame is logged once.
    if (s.unknownAxes.insert(std::string(name)).second)
        Log::Warning("input", "unknown axis \"{}\" reads 0", name);
    return 0;
}

bool Input::PadConnected() {
    return Svc().PadCount() > 0;
}
bool Input::GetPadButton(PadButton button) {
    return Svc().PadButtonHeld(button);
}
bool Input::GetPadButtonDown(PadButton button) {
    return Svc().PadButtonPressed(button);
}
bool Input::GetPadButtonUp(PadButton button) {
    return Svc().PadButtonReleased(button);
}
float Input::GetPadAxis(PadAxis axis) {
    return Svc().PadAxisValue(axis);
}
int Input::RumblePad(float strength, float seconds) {
    return Svc().Rumble(strength, seconds);
}

// Holds the current frame's text only; copy it to keep it beyond the next Input() call.
const std::string& Input::InputString() {
    return Svc().Typed();
}
const std::vector<Input::TextEdit>& Input::TextEdits() {
    return Svc().TextEdits();
}
int Input::TouchCount() {
    return static_cast<int>(Svc().Touches().size());
}
// An index outside the list gives a default Touch, so looping up to a stale TouchCount stays in
// bounds.
Touch Input::GetTouch(int index) {
    auto& t = Svc().Touches();
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::Touches() {
    return Svc().Touches();
}
bool Input::MultiTouchEnabled() {
    return Svc().multiTouchEnabled;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    Svc().multiTouchEnabled = enabled;
}

// Uses the system clipboard while SDL video is running and otherwise a string on the service, so
// headless runs can copy and paste without a display.
std::string Input::ClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        // SDL allocated the text and wants it back through SDL_free, once it has been copied into
        // s.
        SDL_free(t);
        return s;
    }
    return Svc().clipboard;
}
void Input::SetClipboardText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetClipboardText(text.c_str());
    else
        Svc().clipboard = text;
}

InputScript& Input::Script() {
    static InputScript script;  // stateless: every call queues on the current App's service
    return script;
}

// ---- script -------------------------------------------------------------------------------

namespace {
using Kind = RawInputEvent::Kind;
// Queues one event of `kind` on the current App's input, `fill` setting what that kind carries.
template <class Fill>
InputScript& Queue(InputScript& script, Kind kind, Fill fill) {
    // fill runs before the event is moved into the queue, so the callers' lambdas may capture
    // their arguments by reference.
    RawInputEvent e;
    e.kind = kind;
    fill(e);
    Svc().Queue(std::move(e));
    return script;
}
}  // namespace

// The pad exists from the next Input() call on. It has no SDL handle, so with rumble set Rumble
// counts it without driving a motor.
InputScript& InputScript::ConnectPad(int pad, bool rumble) {
    return Queue(*this, Kind::PadAdded, [&](RawInputEvent& e) {
        e.pad = pad;
        e.rumble = rumble;
    });
}
InputScript& InputScript::DisconnectPad(int pad) {
    return Queue(*this, Kind::PadRemoved, [&](RawInputEvent& e) { e.pad = pad; });
}
// Needs no ConnectPad first, as Apply adds an unknown pad. The button stays held until ReleasePad
// or DisconnectPad.
InputScript& InputScript::PressPad(PadButton button, int pad) {
    return Queue(*this, Kind::PadButtonDown, [&](RawInputEvent& e) {
        e.pad = pad;
        e.padButton = button;
    });
}
InputScript& InputScript::ReleasePad(PadButton button, int pad) {
    return Queue(*this, Kind::PadButtonUp, [&](RawInputEvent& e) {
        e.pad = pad;
        e.padButton = button;
    });
}
// Takes the value before the dead zone: a stick moved to 0.1 is stored but reads 0. It stays there
// until moved again.
InputScript& InputScript::MovePadAxis(PadAxis axis, float value, int pad) {
    return Queue(*this, Kind::PadAxisMoved, [&](RawInputEvent& e) {
        e.pad = pad;
        e.padAxis = axis;
        e.axisValue = value;
    });
}

// The key stays held across frames until ReleaseKey.
InputScript& InputScript::PressKey(KeyCode key) {
    return Queue(*this, Kind::KeyDown, [&](RawInputEvent& e) { e.key = key; });
}
InputScript& InputScript::ReleaseKey(KeyCode key) {
    return Queue(*this, Kind::KeyUp, [&](RawInputEvent& e) { e.key = key; });
}
// Reaches the text edits alone: the key gets no down edge and does not become held.
InputScript& InputScript::RepeatKey(KeyCode key) {
    return Queue(*this, Kind::KeyDown, [&](RawInputEvent& e) {
        e.key = key;
        e.repeat = true;
    });
}
InputScript& InputScript::TypeText(std::string utf8) {
    return Queue(*this, Kind::Text, [&](RawInputEvent& e) { e.text = std::move(utf8); });
}
// Positions are render target pixels from the bottom left, as Apply stores them without
// conversion.
InputScript& InputScript::MoveMouse(Vector2 position) {
    return Queue(*this, Kind::MouseMove, [&](RawInputEvent& e) { e.position = position; });
}
// Presses wherever the mouse then is, so queue MoveMouse first to click at a given point.
InputScript& InputScript::PressMouse(int button) {
    return Queue(*this, Kind::MouseDown, [&](RawInputEvent& e) { e.button = button; });
}
InputScript& InputScript::ReleaseMouse(int button) {
    return Queue(*this, Kind::MouseUp, [&](RawInputEvent& e) { e.button = button; });
}
// Several calls before the next frame add up.
InputScript& InputScript::Scroll(float notches) {
    return Queue(*this, Kind::Scroll, [&](RawInputEvent& e) { e.scroll = notches; });
}
// Puts the finger down, or moves it if it is already down, so a drag is a row of Touch calls with
// a frame between them.
InputScript& InputScript::Touch(int fingerId, Vector2 position) {
    return Queue(*this, Kind::FingerDown, [&](RawInputEvent& e) {
        e.finger = fingerId;
        e.position = position;
    });
}
InputScript& InputScript::ReleaseTouch(int fingerId) {
    return Queue(*this, Kind::FingerUp, [&](RawInputEvent& e) { e.finger = fingerId; });
}
// Ends the touch with the Canceled phase, which wins even if a release for the same finger comes
// in that frame.
InputScript& InputScript::CancelTouch(int fingerId) {
    return Queue(*this, Kind::FingerCancel, [&](RawInputEvent& e) { e.finger = fingerId; });
}

}  // namespace engine
