// SPDX-License-Identifier: MIT
// The quad renderer: every picture except text is one textured quad of six pre-transformed
// vertices, drawn with its own state changes, one call at a time.
#include "gfx/quad_renderer.h"

#include "gfx/render_device.h"
#include "gfx/rotation.h"

using platform::gfx::RenderState;
using platform::gfx::TextureStageState;

RenderParams renderParams = {0.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0};

void ResetRenderParams() {
  renderParams.angle = 0.0f;
  renderParams.scaleX = 1.0f;
  renderParams.scaleY = 1.0f;
  renderParams.color = 0xFFFFFFFFu;
  renderParams.blendMode = 0;
}

namespace {

void SetVertex(QuadVertex& vertex, float x, float y, uint32_t color, float u, float v) {
  vertex.x = x;
  vertex.y = y;
  vertex.z = 0.0f;
  vertex.rhw = 1.0f;
  vertex.diffuse = color;
  vertex.specular = 0u;
  vertex.u = u;
  vertex.v = v;
}

}  // namespace

// Flattened: the shared core is worked out in line, once per quad of the pool.
[[gnu::flatten]] void DrawQuadPacked(float x, float y, float scaleX, float scaleY, float angle,
                                     int32_t texture, uint32_t color, int32_t srcX,
                                     int32_t srcY, int32_t srcW, int32_t srcH, uint8_t blend,
                                     uint8_t linearFilter) {
  if (renderDevice == nullptr) return;  // no device, nothing to draw into
  // The position names the top-left corner of the scaled quad; the quad turns about its centre.
  const float centreX = x + static_cast<float>(srcW) * scaleX / 2.0f;
  const float centreY = y + static_cast<float>(srcH) * scaleY / 2.0f;

  const uint32_t filter =
      linearFilter ? platform::gfx::FilterLinear : platform::gfx::FilterPoint;
  platform::gfx::Device* const device = renderDevice;
  device->SetTextureStageState(0, TextureStageState::MagFilter, filter);
  device->SetTextureStageState(0, TextureStageState::MinFilter, filter);
  device->SetTextureStageState(0, TextureStageState::MipFilter, filter);

  renderParams = RenderParams{-angle, scaleX, scaleY, color, blend ? 1 : 0};
  SubmitQuad(centreX * 2.0f, centreY * 2.0f, texture, static_cast<float>(srcX),
             static_cast<float>(srcY), static_cast<float>(srcW), static_cast<float>(srcH));
}

void DrawQuad(float x, float y, float scaleX, float scaleY, float angle, int32_t texture,
              uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t srcX, int32_t srcY,
              int32_t srcW, int32_t srcH, uint8_t blend, uint8_t linearFilter) {
  const uint32_t color = PackColor(r, g, b, a);
  DrawQuadPacked(x, y, scaleX, scaleY, angle, texture, color, srcX, srcY, srcW, srcH, blend,
                 linearFilter);
}

void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b,
              uint8_t a, uint8_t blend) {
  // The sheet holds an opaque white texel at (20, 144); stretched, it shows the colour as is.
  DrawQuad(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
           static_cast<float>(h), 0.0f, 0, r, g, b, a, 20, 144, 1, 1, blend, 0);
}

void SubmitQuad(float centreX, float centreY, int32_t texture, float srcX, float srcY,
                float srcW, float srcH) {
  // The table has one slot; any other index (or no device) draws nothing.
  if (renderDevice == nullptr || texture < 0 || texture >= TextureSlotCount) {
    ResetRenderParams();
    return;
  }
  // Nothing the device does touches the parameters or the slot table, so the vertices are
  // worked out before the state changes and nothing needs keeping across the calls.
  const RenderParams params = renderParams;
  const TextureSlot& slot = textureSlots[texture];
  platform::gfx::Texture* const slotTexture = slot.texture;
  const float width = static_cast<float>(slot.width);
  const float height = static_cast<float>(slot.height);
  const float uLeft = srcX / width;
  const float vTop = srcY / height;
  const float uRight = uLeft + srcW / width;
  const float vBottom = vTop + srcH / height;

  const float hx = srcW * params.scaleX;
  const float hy = srcH * params.scaleY;
  const float offsets[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  // Most quads are not turned: cos 0 is 1 and sin of a zero is that zero, exactly.
  float cosA = 1.0f;
  float sinA = params.angle;
  if (params.angle != 0.0f) RotationOf(params.angle, cosA, sinA);
  float cornerX[4];
  float cornerY[4];
  for (int i = 0; i < 4; ++i) {
    const float dx = offsets[i][0];
    const float dy = offsets[i][1];
    cornerX[i] = cosA * dx - sinA * dy + centreX;
    cornerY[i] = sinA * dx + cosA * dy + centreY;
  }

  // Two triangles: (top-left, top-right, bottom-right) and (top-left, bottom-right, bottom-left).
  QuadVertex vertices[6];
  SetVertex(vertices[0], cornerX[0], cornerY[0], params.color, uLeft, vTop);
  SetVertex(vertices[1], cornerX[1], cornerY[1], params.color, uRight, vTop);
  SetVertex(vertices[2], cornerX[2], cornerY[2], params.color, uRight, vBottom);
  vertices[3] = vertices[0];
  vertices[4] = vertices[2];
  SetVertex(vertices[5], cornerX[3], cornerY[3], params.color, uLeft, vBottom);

  platform::gfx::Device* const device = renderDevice;
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  if (params.blendMode == 0) {
    device->SetRenderState(RenderState::SrcBlend, platform::gfx::BlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlend, platform::gfx::BlendInvSrcAlpha);
  } else {
    device->SetRenderState(RenderState::SrcBlend, platform::gfx::BlendOne);
    device->SetRenderState(RenderState::DestBlend, platform::gfx::BlendOne);
  }
  device->SetTexture(0, slotTexture);
  device->SetVertexShader(QuadVertexFormat);
  device->DrawPrimitiveUP(platform::gfx::PrimitiveType::TriangleList, 2, vertices,
                          sizeof(QuadVertex));

  ResetRenderParams();
  device->SetRenderState(RenderState::ZWriteEnable, 1);
  device->SetTexture(0, nullptr);
}
