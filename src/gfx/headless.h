// The headless form's own input: keys, mouse readings and clipboard owners
// that tests inject now or schedule for a clock reading. The layer's
// interface (graphics_layer.h) includes it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

void injectKey(std::string_view key);
void injectMouse(int x, int y, int wheel, int buttons);
void injectMouseAbsent();
// Input that comes later: inject (calling the functions above) runs once
// the clock reads seconds, in waitForInput or in the first pollKey or
// readMouse after it; a resting loop wakes for it even if it brings nothing
// new. Cleared by openHeadlessScreen and closeScreen.
void injectAt(double seconds, std::function<void()> inject);

// What another client holds in the headless clipboard; nullopt for no
// owner, the state openHeadlessScreen and closeScreen leave.
void injectClipboard(const std::optional<std::string>& text);
// An owner that never answers.
void injectSilentClipboard();
// What the headless clipboard holds: the text last offered, unless
// injected since; nullopt when it has no owner or a silent one.
std::optional<std::string> clipboardContent();
