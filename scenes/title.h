// SPDX-License-Identifier: MIT
// The title scene: the sea under a pale veil fades in from black, the title picture fades in,
// the prompt asks for the space key, and button A fades everything away into play.
#pragma once

#include <cstdint>

enum TitleState : int32_t { FadeIn = 0, Prompt = 1, FadeOut = 2 };

extern int32_t titleState;    // a TitleState
extern int32_t titleCounter;  // picture alpha in Prompt, frame count in FadeOut

// One frame of the title; true on the last frame of the fade-out.
bool TitleScene();
