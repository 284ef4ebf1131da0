// SPDX-License-Identifier: MIT
// For a test without a fixture that installs a platform of its own: uninstalls it when the
// test's body is left, however it is left, so that no later test finds the services of a
// platform that is gone.
#pragma once

#include "platform/platform.h"

namespace testsupport {

class UninstallAtEnd {
 public:
  UninstallAtEnd() = default;
  UninstallAtEnd(const UninstallAtEnd&) = delete;
  UninstallAtEnd& operator=(const UninstallAtEnd&) = delete;
  ~UninstallAtEnd() { platform::Uninstall(); }
};

}  // namespace testsupport
