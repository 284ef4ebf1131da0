// The memory platform's log, failure rules, windows, messages, dialog, clock, cursor,
// message boxes and COM.
#include "platform/memory/memory_platform.h"

#include <cstdio>
#include <cstring>

namespace platform::memory {

namespace {

// Room for one log line; longer lines (only texts could make them) are cut.
constexpr size_t LineSize = 1024;

bool Matches(const char* line, const std::string& prefix) {
  const size_t n = prefix.size();
  if (std::strncmp(line, prefix.c_str(), n) != 0) return false;
  return line[n] == '\0' || line[n] == ' ';
}

std::string Quoted(const char* text) { return text ? text : ""; }

}  // namespace

// ---- Log and failure rules ---------------------------------------------------------------

bool MemoryObject::EnterLogged(Result& result, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (released_) {
    char line[LineSize];
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    owner_->Error(std::string("call on a released ") + kind_ + ": " + line);
  }
  const bool failed = owner_->EnterV(result, format, args);
  va_end(args);
  return failed;
}

void MemoryObject::LogRelease(long long number) {
  Result ignored = Ok;
  if (released_) {
    owner_->Error(std::string("second Release of ") + kind_ + " " + std::to_string(id_));
    return;
  }
  if (number >= 0)
    owner_->Enter(ignored, "Release %s %lld", kind_, number);
  else
    owner_->Enter(ignored, "Release %s", kind_);
  released_ = true;
}

MemoryPlatform::MemoryPlatform() = default;
MemoryPlatform::~MemoryPlatform() = default;

bool MemoryPlatform::Enter(Result& result, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool failed = EnterV(result, format, args);
  va_end(args);
  return failed;
}

bool MemoryPlatform::EnterV(Result& result, const char* format, va_list args) {
  if (quiet_) return false;  // nothing to write, nothing to match
  char line[LineSize];
  std::vsnprintf(line, sizeof line, format, args);
  if (logging_) log_.emplace_back(line);
  for (auto rule = rules_.begin(); rule != rules_.end(); ++rule) {
    if (!Matches(line, rule->text)) continue;
    result = rule->result;
    // A rule that has failed its number of times goes, so that a platform whose rules are
    // all used up takes the quiet ways again.
    if (rule->times > 0 && --rule->times == 0) {
      rules_.erase(rule);
      UpdateQuiet();
    }
    return true;
  }
  return false;
}

void MemoryPlatform::Error(const std::string& text) { errors_.push_back(text); }

void MemoryPlatform::Fail(const std::string& rule, Result result, int times) {
  if (times == 0) return;  // fails no call
  rules_.push_back(Rule{rule, result, times});
  UpdateQuiet();
}

std::vector<std::string> MemoryPlatform::FindLines(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : log_)
    if (Matches(line.c_str(), prefix)) found.push_back(line);
  return found;
}

int MemoryPlatform::CountLines(const std::string& prefix) const {
  int count = 0;
  for (const std::string& line : log_)
    if (Matches(line.c_str(), prefix)) ++count;
  return count;
}

int MemoryPlatform::IndexOf(const std::string& prefix, int from) const {
  for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < log_.size(); ++i)
    if (Matches(log_[i].c_str(), prefix)) return static_cast<int>(i);
  return -1;
}

// ---- Dialog ------------------------------------------------------------------------------

intptr_t MemoryPlatform::DialogBox(const DialogTemplate& dialog, DialogProc proc) {
  Result failure = Ok;
  if (Enter(failure, "DialogBox %d", dialog.resourceId)) return failure;
  if (dialogState_.handle != 0) {
    Error("DialogBox while another dialog runs");
    return -1;
  }
  ++dialogCount_;
  dialogState_ = DialogState{static_cast<DialogHandle>(0x1000 + dialogCount_), &dialog, false,
                             -1};
  const DialogHandle handle = dialogState_.handle;
  if (proc != nullptr) {
    proc(handle, msg::InitDialog, 0, 0);
    for (int32_t click : script_) {
      if (dialogState_.ended) break;
      if (click == DialogClose) {
        proc(handle, msg::Destroy, 0, 0);
      } else {
        ClickRadio(dialog, click);
        proc(handle, msg::Command, static_cast<uintptr_t>(static_cast<uint32_t>(click)), 0);
      }
    }
  }
  const intptr_t result = dialogState_.ended ? dialogState_.result : -1;
  dialogState_ = DialogState{};
  return result;
}

void MemoryPlatform::ClickRadio(const DialogTemplate& dialog, int32_t id) {
  if (dialog.controls == nullptr) return;
  // Find the clicked control and the group it is in (a group starts at a control marked
  // as its first, or at the first control).
  int clicked = -1;
  for (int i = 0; i < dialog.controlCount; ++i)
    if (dialog.controls[i].id == id) clicked = i;
  if (clicked < 0 || dialog.controls[clicked].kind != ControlKind::AutoRadioButton) return;
  int first = clicked;
  while (first > 0 && !dialog.controls[first].group) --first;
  for (int i = first; i < dialog.controlCount; ++i) {
    if (i > first && dialog.controls[i].group) break;
    if (dialog.controls[i].kind == ControlKind::AutoRadioButton)
      checks_[dialog.controls[i].id] = i == clicked;
  }
}

void MemoryPlatform::EndDialog(DialogHandle dialog, intptr_t result) {
  Result failure = Ok;
  if (Enter(failure, "EndDialog %lld", static_cast<long long>(result))) return;
  if (dialog == 0 || dialog != dialogState_.handle) {
    Error("EndDialog of a dialog that is not running");
    return;
  }
  dialogState_.ended = true;
  dialogState_.result = result;
}

void MemoryPlatform::CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) {
  Result failure = Ok;
  if (Enter(failure, "CheckDialogButton %d %d", id, checked ? 1 : 0)) return;
  if (dialog == 0 || dialog != dialogState_.handle) {
    Error("CheckDialogButton on a dialog that is not running");
    return;
  }
  checks_[id] = checked;
}

bool MemoryPlatform::IsDialogButtonChecked(int32_t id) const {
  auto found = checks_.find(id);
  return found != checks_.end() && found->second;
}

// ---- Window class, windows and messages --------------------------------------------------

IconHandle MemoryPlatform::LoadIcon(int32_t resourceId) {
  Result failure = Ok;
  if (Enter(failure, "LoadIcon %d", resourceId)) return 0;
  return static_cast<IconHandle>(0x2000 + static_cast<uint32_t>(resourceId));
}

bool MemoryPlatform::RegisterClass(const WindowClass& windowClass) {
  Result failure = Ok;
  if (Enter(failure, "RegisterClass \"%s\" 0x%x", Quoted(windowClass.className).c_str(),
            windowClass.classStyle))
    return false;
  if (windowClass.className == nullptr || windowClass.proc == nullptr) return false;
  for (const std::string& name : classNames_)
    if (name == windowClass.className) return false;  // already registered
  classNames_.emplace_back(windowClass.className);
  classes_.push_back(windowClass);
  return true;
}

const WindowClass* MemoryPlatform::RegisteredClass(const std::string& name) const {
  for (size_t i = 0; i < classNames_.size(); ++i)
    if (classNames_[i] == name) return &classes_[i];
  return nullptr;
}

WindowHandle MemoryPlatform::CreateWindow(const char* className, const char* title,
                                          uint32_t style, int32_t x, int32_t y, int32_t width,
                                          int32_t height) {
  Result failure = Ok;
  if (Enter(failure, "CreateWindow \"%s\" \"%s\" 0x%x %d %d %d %d", Quoted(className).c_str(),
            Quoted(title).c_str(), style, x, y, width, height))
    return 0;
  const WindowClass* windowClass = className ? RegisteredClass(className) : nullptr;
  if (windowClass == nullptr) return 0;
  WindowRecord record;
  record.handle = static_cast<WindowHandle>(windows_.size() + 1);
  record.className = className;
  record.title = Quoted(title);
  // The system gives every overlapped window a title bar and border.
  constexpr uint32_t Child = 0x40000000u;
  record.style = (style & (style::Popup | Child)) ? style : style | style::Caption;
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = height;
  record.shown = (style & style::Visible) != 0;
  record.proc = windowClass->proc;
  windows_.push_back(record);
  const WindowHandle handle = record.handle;
  record.proc(handle, msg::Create, 0, 0);
  return handle;
}

WindowRecord* MemoryPlatform::FindWindow(WindowHandle handle) {
  if (handle == 0 || handle > windows_.size()) return nullptr;
  return &windows_[handle - 1];
}

const WindowRecord* MemoryPlatform::Window(WindowHandle handle) const {
  if (handle == 0 || handle > windows_.size()) return nullptr;
  return &windows_[handle - 1];
}

WindowHandle MemoryPlatform::DefaultWindow() const { return windows_.empty() ? 0 : 1; }

void MemoryPlatform::ShowWindow(WindowHandle window) {
  Result failure = Ok;
  if (Enter(failure, "ShowWindow %llu", static_cast<unsigned long long>(window))) return;
  if (WindowRecord* record = FindWindow(window)) record->shown = true;
}

void MemoryPlatform::UpdateWindow(WindowHandle window) {
  Result failure = Ok;
  if (Enter(failure, "UpdateWindow %llu", static_cast<unsigned long long>(window))) return;
  if (WindowRecord* record = FindWindow(window)) ++record->updates;
}

Rect MemoryPlatform::GetDesktopRect() {
  Result ignored = Ok;
  Enter(ignored, "GetDesktopRect");
  return desktop_;
}

bool MemoryPlatform::HasFrame(uint32_t style) {
  return (style & style::Caption) == style::Caption;
}

Rect MemoryPlatform::AdjustWindowRect(Rect client, uint32_t style) {
  Result ignored = Ok;
  Enter(ignored, "AdjustWindowRect %d %d %d %d 0x%x", client.left, client.top, client.right,
        client.bottom, style);
  if (HasFrame(style)) {
    client.left -= FrameSide;
    client.right += FrameSide;
    client.top -= FrameTop;
    client.bottom += FrameSide;
  }
  return client;
}

void MemoryPlatform::SetWindowStyle(WindowHandle window, uint32_t style) {
  Result failure = Ok;
  if (Enter(failure, "SetWindowStyle %llu 0x%x", static_cast<unsigned long long>(window), style))
    return;
  if (WindowRecord* record = FindWindow(window)) record->style = style;
}

void MemoryPlatform::SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width,
                                  int32_t height, bool show) {
  Result failure = Ok;
  if (Enter(failure, "SetWindowPos %llu %d %d %d %d %d", static_cast<unsigned long long>(window),
            x, y, width, height, show ? 1 : 0))
    return;
  if (WindowRecord* record = FindWindow(window)) {
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    if (show) record->shown = true;
  }
}

Rect MemoryPlatform::GetClientRect(WindowHandle window) {
  Result ignored = Ok;
  Enter(ignored, "GetClientRect %llu", static_cast<unsigned long long>(window));
  const WindowRecord* record = Window(window);
  if (record == nullptr) return Rect{};
  int32_t width = record->width, height = record->height;
  if (HasFrame(record->style)) {
    width -= 2 * FrameSide;
    height -= FrameTop + FrameSide;
  }
  return Rect{0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
}

Point MemoryPlatform::ClientToScreen(WindowHandle window, Point point) {
  Result ignored = Ok;
  Enter(ignored, "ClientToScreen %llu %d %d", static_cast<unsigned long long>(window), point.x,
        point.y);
  const WindowRecord* record = Window(window);
  if (record == nullptr) return point;
  const bool frame = HasFrame(record->style);
  return Point{record->x + (frame ? FrameSide : 0) + point.x,
               record->y + (frame ? FrameTop : 0) + point.y};
}

void MemoryPlatform::Post(const Message& message) {
  Message posted = message;
  if (posted.window == 0 && posted.message != msg::Quit) posted.window = DefaultWindow();
  queue_.push_back(posted);
}

void MemoryPlatform::PostKeyDown(uint32_t virtualKey, bool repeat) {
  Post(Message{0, msg::KeyDown, virtualKey, static_cast<intptr_t>(1 | (repeat ? 1 << 30 : 0))});
}

void MemoryPlatform::PostActivate(bool active) {
  Post(Message{0, msg::ActivateApp, active ? 1u : 0u, 0});
}

void MemoryPlatform::PostClose() { Post(Message{0, msg::Destroy, 0, 0}); }

bool MemoryPlatform::PeekMessage(Message& message) {
  if (queue_.empty() && idle_) idle_(*this);
  Result failure = Ok;
  if (queue_.empty()) {
    Enter(failure, "PeekMessage none");
    return false;
  }
  if (Enter(failure, "PeekMessage 0x%x", queue_.front().message)) return false;
  message = queue_.front();
  queue_.pop_front();
  return true;
}

void MemoryPlatform::TranslateMessage(const Message& message) {
  Result failure = Ok;
  Enter(failure, "TranslateMessage 0x%x", message.message);
}

intptr_t MemoryPlatform::DispatchMessage(const Message& message) {
  Result failure = Ok;
  if (Enter(failure, "DispatchMessage %llu 0x%x 0x%llx %lld",
            static_cast<unsigned long long>(message.window), message.message,
            static_cast<unsigned long long>(message.wParam),
            static_cast<long long>(message.lParam)))
    return failure;
  WindowRecord* record = FindWindow(message.window);
  if (record == nullptr || record->proc == nullptr) return 0;
  return record->proc(message.window, message.message, message.wParam, message.lParam);
}

intptr_t MemoryPlatform::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam) {
  Result failure = Ok;
  if (Enter(failure, "DefWindowProc %llu 0x%x 0x%llx %lld",
            static_cast<unsigned long long>(window), message,
            static_cast<unsigned long long>(wParam), static_cast<long long>(lParam)))
    return failure;
  // Closing a window destroys it, as the system's default handling does.
  if (message == msg::Close) {
    if (WindowRecord* record = FindWindow(window); record && record->proc)
      record->proc(window, msg::Destroy, 0, 0);
  }
  return 0;
}

void MemoryPlatform::PostQuitMessage(int32_t exitCode) {
  Result failure = Ok;
  if (Enter(failure, "PostQuitMessage %d", exitCode)) return;
  queue_.push_back(Message{0, msg::Quit, static_cast<uintptr_t>(static_cast<uint32_t>(exitCode)),
                           0});
}

bool MemoryPlatform::WaitMessage(uint32_t timeoutMs) {
  Result ignored = Ok;
  if (timeoutMs == WaitForever)
    Enter(ignored, "WaitMessage forever");
  else
    Enter(ignored, "WaitMessage %u", timeoutMs);
  if (queue_.empty() && wait_) wait_(*this, timeoutMs);
  return !queue_.empty();
}

// ---- Clock -------------------------------------------------------------------------------

uint32_t MemoryPlatform::TimeMs() {
  Result ignored = Ok;
  Enter(ignored, "TimeMs");
  return now_;
}

void MemoryPlatform::Sleep(uint32_t milliseconds) {
  Result failure = Ok;
  if (Enter(failure, "Sleep %u", milliseconds)) return;
  now_ += milliseconds;
}

std::time_t MemoryPlatform::CalendarTime() {
  Result ignored = Ok;
  Enter(ignored, "CalendarTime");
  return calendar_;
}

// ---- Cursor and message boxes ------------------------------------------------------------

int32_t MemoryPlatform::ShowCursor(bool show) {
  Result ignored = Ok;
  Enter(ignored, "ShowCursor %d", show ? 1 : 0);
  cursorCount_ += show ? 1 : -1;
  return cursorCount_;
}

void MemoryPlatform::ClipCursor(const Rect* rect) {
  Result failure = Ok;
  const bool failed =
      rect ? Enter(failure, "ClipCursor %d %d %d %d", rect->left, rect->top, rect->right,
                   rect->bottom)
           : Enter(failure, "ClipCursor none");
  if (failed) return;
  if (rect)
    clip_ = *rect;
  else
    clip_.reset();
}

Point MemoryPlatform::GetCursorPos() {
  Result ignored = Ok;
  Enter(ignored, "GetCursorPos");
  return cursor_;
}

void MemoryPlatform::MessageBox(const char* text, const char* caption) {
  Result failure = Ok;
  const bool failed = caption ? Enter(failure, "MessageBox \"%s\" \"%s\"", Quoted(text).c_str(),
                                      caption)
                              : Enter(failure, "MessageBox \"%s\" null", Quoted(text).c_str());
  if (failed) return;
  boxes_.push_back(MessageBoxRecord{Quoted(text), caption != nullptr, Quoted(caption)});
}

// ---- COM and music -----------------------------------------------------------------------

Result MemoryPlatform::CoInitialize() {
  Result failure = Ok;
  if (Enter(failure, "CoInitialize")) return failure;
  ++coInit_;
  return Ok;
}

void MemoryPlatform::CoUninitialize() {
  Result failure = Ok;
  if (Enter(failure, "CoUninitialize")) return;
  if (coInit_ <= 0) {
    Error("CoUninitialize without CoInitialize");
    return;
  }
  --coInit_;
}

Result MemoryPlatform::CoCreateInstance(music::ObjectClass objectClass, void** object) {
  const bool performance = objectClass == music::ObjectClass::Performance;
  Result failure = Ok;
  if (object) *object = nullptr;
  if (Enter(failure, "CoCreateInstance %s", performance ? "Performance" : "Loader"))
    return failure;
  if (object == nullptr) return static_cast<Result>(0x80004003u);  // a null out-pointer
  if (coInit_ <= 0) return NotInitialized;
  if (performance) {
    performances_.push_back(
        std::make_unique<MemoryPerformance>(this, static_cast<int>(performances_.size())));
    *object = static_cast<music::Performance*>(performances_.back().get());
  } else {
    loaders_.push_back(std::make_unique<MemoryLoader>(this, static_cast<int>(loaders_.size())));
    *object = static_cast<music::Loader*>(loaders_.back().get());
  }
  return Ok;
}

Result MemoryPerformance::Init(sound::Device* soundDevice, WindowHandle window) {
  Result failure = Ok;
  if (Enter(failure, "Init %d %llu", soundDevice ? 1 : 0,
            static_cast<unsigned long long>(window)))
    return failure;
  if (initialised_) return platform::Fail;  // already initialised
  initialised_ = true;
  soundDevice_ = soundDevice;
  return Ok;
}

Result MemoryPerformance::AddPort() {
  Result failure = Ok;
  if (Enter(failure, "AddPort")) return failure;
  if (!initialised_) return platform::Fail;
  ++ports_;
  return Ok;
}

Result MemoryPerformance::Stop() {
  Result failure = Ok;
  if (Enter(failure, "Stop")) return failure;
  ++stops_;
  return Ok;
}

void MemoryPerformance::Release() { LogRelease(); }
void MemoryLoader::Release() { LogRelease(); }

}  // namespace platform::memory
