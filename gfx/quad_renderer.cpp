// The quad renderer: every picture except text is one textured quad of six pre-transformed
// vertices, drawn with its own state changes, one call at a time.
#include "gfx/quad_renderer.h"

#include <cmath>

#include "gfx/render_device.h"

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

void DrawQuadPacked(float x, float y, float scaleX, float scaleY, float angle, int32_t texture,
                    uint32_t color, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                    uint8_t blend, uint8_t linearFilter) {
  if (renderDevice == nullptr) return;  // no device, nothing to draw into
  // The position names the top-left corner of the scaled quad; the quad turns about its centre.
  const float centreX = x + static_cast<float>(srcW) * scaleX / 2.0f;
  const float centreY = y + static_cast<float>(srcH) * scaleY / 2.0f;

  const uint32_t filter =
      linearFilter ? platform::gfx::FilterLinear : platform::gfx::FilterPoint;
  renderDevice->SetTextureStageState(0, TextureStageState::MagFilter, filter);
  renderDevice->SetTextureStageState(0, TextureStageState::MinFilter, filter);
  renderDevice->SetTextureStageState(0, TextureStageState::MipFilter, filter);

  renderParams.angle = -angle;
  renderParams.color = color;
  renderParams.scaleX = scaleX;
  renderParams.scaleY = scaleY;
  renderParams.blendMode = blend ? 1 : 0;

  SubmitQuad(centreX * 2.0f, centreY * 2.0f, texture, static_cast<float>(srcX),
             static_cast<float>(srcY), static_cast<float>(srcW), static_cast<float>(srcH));
}

void DrawQuad(float x, float y, float scaleX, float scaleY, float angle, int32_t texture,
              uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t srcX, int32_t srcY,
              int32_t srcW, int32_t srcH, uint8_t blend, uint8_t linearFilter) {
  const uint32_t color = (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
                         (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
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

  renderDevice->SetRenderState(RenderState::ZWriteEnable, 0);

  const TextureSlot& slot = textureSlots[texture];
  const float width = static_cast<float>(slot.width);
  const float height = static_cast<float>(slot.height);
  const float uLeft = srcX / width;
  const float vTop = srcY / height;
  const float uRight = uLeft + srcW / width;
  const float vBottom = vTop + srcH / height;

  const float hx = srcW * renderParams.scaleX;
  const float hy = srcH * renderParams.scaleY;
  const float offsets[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  // Most quads are not turned: cos 0 is 1 and sin of a zero is that zero, exactly.
  float cosA = 1.0f;
  float sinA = renderParams.angle;
  if (renderParams.angle != 0.0f) {
    cosA = std::cos(renderParams.angle);
    sinA = std::sin(renderParams.angle);
  }
  float cornerX[4];
  float cornerY[4];
  for (int i = 0; i < 4; ++i) {
    const float dx = offsets[i][0];
    const float dy = offsets[i][1];
    cornerX[i] = cosA * dx - sinA * dy + centreX;
    cornerY[i] = sinA * dx + cosA * dy + centreY;
  }

  renderDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
  if (renderParams.blendMode == 0) {
    renderDevice->SetRenderState(RenderState::SrcBlend, platform::gfx::BlendSrcAlpha);
    renderDevice->SetRenderState(RenderState::DestBlend, platform::gfx::BlendInvSrcAlpha);
  } else {
    renderDevice->SetRenderState(RenderState::SrcBlend, platform::gfx::BlendOne);
    renderDevice->SetRenderState(RenderState::DestBlend, platform::gfx::BlendOne);
  }
  renderDevice->SetTexture(0, slot.texture);
  renderDevice->SetVertexShader(QuadVertexFormat);

  // Two triangles: (top-left, top-right, bottom-right) and (top-left, bottom-right, bottom-left).
  const uint32_t color = renderParams.color;
  const QuadVertex topLeft{cornerX[0], cornerY[0], 0.0f, 1.0f, color, 0u, uLeft, vTop};
  const QuadVertex topRight{cornerX[1], cornerY[1], 0.0f, 1.0f, color, 0u, uRight, vTop};
  const QuadVertex bottomRight{cornerX[2], cornerY[2], 0.0f, 1.0f, color, 0u, uRight, vBottom};
  const QuadVertex bottomLeft{cornerX[3], cornerY[3], 0.0f, 1.0f, color, 0u, uLeft, vBottom};
  const QuadVertex vertices[6] = {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft};
  renderDevice->DrawPrimitiveUP(platform::gfx::PrimitiveType::TriangleList, 2, vertices,
                                sizeof(QuadVertex));

  ResetRenderParams();
  renderDevice->SetRenderState(RenderState::ZWriteEnable, 1);
  renderDevice->SetTexture(0, nullptr);
}
