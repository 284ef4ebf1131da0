/*
 * Gives the cosine and sine of an angle by one of two paths. Whole radians up to 62 in magnitude
 * are read from a constant table, and other values go to the standard library. The table covers
 * non-negative angles, so the lookup uses the magnitude and puts the sign back on the sine
 * afterwards. Nothing is kept between calls, so their order does not matter.
 */
#include "gfx/rotation.h"

#include <cmath>
#include <cstdint>

namespace {

// One table row. The hexadecimal literals below give the bits of a value exactly, with no decimal
// rounding in between.
struct CosSin {
  float cos;
  float sin;
};

// glibc's cosf(n) and sinf(n) for n = 0..62; those of -n are the same with the sine negated.
constexpr CosSin kWholeRadians[] = {
    {0x1p+0f, 0x0p+0f},                  // 0
    {0x1.14a28p-1f, 0x1.aed548p-1f},     // 1
    {-0x1.aa2266p-2f, 0x1.d18f6ep-1f},   // 2
    {-0x1.fae04cp-1f, 0x1.210386p-3f},   // 3
    {-0x1.4eaa6p-1f, -0x1.837b9ep-1f},   // 4
    {0x1.227858p-2f, -0x1.eaf82p-1f},    // 5
    {0x1.eb9b7p-1f, -0x1.1e1f18p-2f},    // 6
    {0x1.81ff7ap-1f, 0x1.50608cp-1f},    // 7
    {-0x1.29fbecp-3f, 0x1.fa8d2ap-1f},   // 8
    {-0x1.d27faap-1f, 0x1.a60264p-2f},   // 9
    {-0x1.ad9ac8p-1f, -0x1.1689fp-1f},   // 10
    {0x1.220ae4p-8f, -0x1.fffeb8p-1f},   // 11
    {0x1.b00dap-1f, -0x1.12b9bp-1f},     // 12
    {0x1.d09cdep-1f, 0x1.ae4044p-2f},    // 13
    {0x1.1809aep-3f, 0x1.fb30e4p-1f},    // 14
    {-0x1.84f5dp-1f, 0x1.4cf288p-1f},    // 15
    {-0x1.ea5258p-1f, -0x1.26d02p-2f},   // 16
    {-0x1.19c46cp-2f, -0x1.ec3c4ap-1f},  // 17
    {0x1.521508p-1f, -0x1.808166p-1f},   // 18
    {0x1.fa377ep-1f, 0x1.32f2d2p-3f},    // 19
    {0x1.a1e044p-2f, 0x1.d36d9p-1f},     // 20
    {-0x1.186ff8p-1f, 0x1.ac5e2p-1f},    // 21
    {-0x1.fffadep-1f, -0x1.220a2ap-7f},  // 22
    {-0x1.10cf7ep-1f, -0x1.b143cep-1f},  // 23
    {0x1.b25bfcp-2f, -0x1.cfa7f8p-1f},   // 24
    {0x1.fb7efp-1f, -0x1.0f0e7p-3f},     // 25
    {0x1.4b3902p-1f, 0x1.866e1p-1f},     // 26
    {-0x1.2b267p-2f, 0x1.e9aa1cp-1f},    // 27
    {-0x1.ecdaaep-1f, 0x1.156854p-2f},   // 28
    {-0x1.7f0166p-1f, -0x1.53c7d2p-1f},  // 29
    {0x1.3be83p-3f, -0x1.f9df48p-1f},    // 30
    {0x1.d4591cp-1f, -0x1.9dbc0cp-2f},   // 31
    {0x1.ab1f54p-1f, 0x1.1a549ap-1f},    // 32
    {-0x1.b30d6ep-7f, 0x1.fff472p-1f},   // 33
    {-0x1.b277cep-1f, 0x1.0ee3ecp-1f},   // 34
    {-0x1.ceb0bep-1f, -0x1.b67584p-2f},  // 35
    {-0x1.0611d4p-3f, -0x1.fbca7p-1f},   // 36
    {0x1.87e45ap-1f, -0x1.497dd4p-1f},   // 37
    {0x1.e8ff6ap-1f, 0x1.2f7b3ep-2f},    // 38
    {0x1.110ad8p-2f, 0x1.ed7696p-1f},    // 39
    {-0x1.5578e8p-1f, 0x1.7d7f78p-1f},   // 40
    {-0x1.f98488p-1f, -0x1.44dbf6p-3f},  // 41
    {-0x1.9995cp-2f, -0x1.d5425p-1f},    // 42
    {0x1.1c37dp-1f, -0x1.a9de62p-1f},    // 43
    {0x1.ffeb76p-1f, 0x1.220742p-6f},    // 44
    {0x1.0cf7p-1f, 0x1.b3a9ap-1f},       // 45
    {-0x1.ba8cdap-2f, 0x1.cdb734p-1f},   // 46
    {-0x1.fc1366p-1f, 0x1.fa27dp-4f},    // 47
    {-0x1.47c1p-1f, -0x1.8958acp-1f},    // 48
    {0x1.33ce88p-2f, -0x1.e85244p-1f},   // 49
    {0x1.ee1006p-1f, -0x1.0cabfep-2f},   // 50
    {0x1.7bfba2p-1f, 0x1.572848p-1f},    // 51
    {-0x1.4dce1cp-3f, 0x1.f9274p-1f},    // 52
    {-0x1.d6292ap-1f, 0x1.956d68p-2f},   // 53
    {-0x1.a89b4cp-1f, -0x1.1e199ap-1f},  // 54
    {0x1.6a8658p-6f, -0x1.ffdfe8p-1f},   // 55
    {0x1.b4d944p-1f, -0x1.0b08bcp-1f},   // 56
    {0x1.ccbb58p-1f, 0x1.bea1fap-2f},    // 57
    {0x1.e8296ep-4f, 0x1.fc59cep-1f},    // 58
    {-0x1.8acb06p-1f, 0x1.460286p-1f},   // 59
    {-0x1.e7a2acp-1f, -0x1.382046p-2f},  // 60
    {-0x1.084bccp-2f, -0x1.eea6fep-1f},  // 61
    {0x1.58d5eep-1f, -0x1.7a75e4p-1f},   // 62
};
// A row's index is its angle, so the largest angle covered is the row count less one: 63 rows give
// 62. Rows must stay in order without gaps.
constexpr int32_t kLargestWhole = sizeof kWholeRadians / sizeof kWholeRadians[0] - 1;

}  // namespace

void RotationOf(float angle, float& cosA, float& sinA) {
  const float whole = std::fabs(angle);
  // The range test comes first, so the cast to an index below cannot overflow. NaN and infinity
  // fail it and go to the library. 34.5 is in range but differs from its floor, 34, so it goes
  // there too.
  if (whole <= static_cast<float>(kLargestWhole) && whole == std::floor(whole)) {
    const CosSin& entry = kWholeRadians[static_cast<int32_t>(whole)];
    cosA = entry.cos;
    // Cosine is even and sine is odd: -2 reads row 2 and gives about -0.416 and -0.909. The sign
    // bit is tested rather than angle < 0 so that -0.0 gives a sine of -0.0, as the library does.
    sinA = std::signbit(angle) ? -entry.sin : entry.sin;
    return;
  }
  cosA = std::cos(angle);
  sinA = std::sin(angle);
}
