#include "tools/assetgen/sounds.h"

#include <cmath>

#include "tools/assetgen/detmath.h"

namespace {

constexpr double kRate = kSampleRate;

int Samples(double seconds) { return static_cast<int>(seconds * kRate + 0.5); }

// Chamberlin state-variable filter: low-pass and band-pass outputs of one resonator.
class Filter {
 public:
  // damping 2 is very soft, small values ring.
  void Step(double in, double cutoffHz, double damping) {
    if (cutoffHz > kRate / 6.0) cutoffHz = kRate / 6.0;
    const double f = 2.0 * SineTurns(cutoffHz / (2.0 * kRate));
    low += f * band;
    const double high = in - low - damping * band;
    band += f * high;
  }
  double low = 0.0, band = 0.0;
};

// Exponential glide from a to b with time constant tau (seconds).
double Glide(double a, double b, double t, double tau) { return b + (a - b) * Exp(-t / tau); }

// Half a cosine from 0 to 1 over the given length; 1 after it.
double RampUp(double t, double length) {
  if (t >= length) return 1.0;
  if (t <= 0.0) return 0.0;
  return 0.5 - 0.5 * CosineTurns(0.5 * t / length);
}

// Ends every effect the same way: a short attack ramp so the first samples rise from
// silence, removal of any constant offset, a fade-out over the last fadeSeconds, and a
// scale that puts the peak at -3 dBFS.
std::vector<int16_t> Finish(std::vector<double> wave, double attackSeconds,
                            double fadeSeconds) {
  const int n = static_cast<int>(wave.size());
  // Block any constant offset (a gentle high-pass near 15 Hz).
  double previousIn = 0.0, previousOut = 0.0;
  for (double& v : wave) {
    const double out = v - previousIn + 0.9957 * previousOut;
    previousIn = v;
    previousOut = out;
    v = out;
  }
  const int fade = Samples(fadeSeconds);
  for (int i = 0; i < n; ++i) {
    const double t = i / kRate;
    double gain = RampUp(t, attackSeconds);
    const int left = n - 1 - i;  // samples after this one
    if (left < fade) gain *= RampUp(static_cast<double>(left) / kRate, fadeSeconds);
    wave[i] *= gain;
  }
  double peak = 0.0;
  for (double v : wave) peak = std::fabs(v) > peak ? std::fabs(v) : peak;
  const double target = 32767.0 * 0.70794578;  // -3 dBFS
  const double scale = peak > 0.0 ? target / peak : 0.0;
  std::vector<int16_t> out(n);
  for (int i = 0; i < n; ++i) {
    out[i] = static_cast<int16_t>(std::floor(wave[i] * scale + 0.5));
  }
  return out;
}

// A struck tone whose partials die away faster the higher they are.
double Chime(double t, double hz) {
  static const double amplitude[] = {1.0, 0.42, 0.22, 0.12};
  static const double decay[] = {0.075, 0.045, 0.03, 0.02};
  double v = 0.0;
  for (int p = 0; p < 4; ++p) {
    v += amplitude[p] * Exp(-t / decay[p]) * SineTurns(hz * (p + 1) * t);
  }
  return v;
}

}  // namespace

std::vector<int16_t> MakePiko() {
  const int n = Samples(0.2);
  const double second = 0.072;  // the second, higher note begins
  std::vector<double> wave(n);
  for (int i = 0; i < n; ++i) {
    const double t = i / kRate;
    // First note E6, cut with a short fade as the second starts; second note B6.
    double first = Chime(t, 1318.5) * RampUp(t, 0.002);
    if (t > second) first *= 1.0 - RampUp(t - second, 0.008);
    double next = 0.0;
    if (t > second) next = 1.1 * Chime(t - second, 1975.5) * RampUp(t - second, 0.002);
    wave[i] = first + next;
  }
  return Finish(wave, 0.002, 0.03);
}

std::vector<int16_t> MakeBan() {
  const int n = Samples(0.4);
  Random random(0xBA4u);
  Filter body, grit;
  std::vector<double> wave(n);
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double noise = random.Signed();
    // Noise whose brightness falls quickly: the blast, then its roar.
    body.Step(noise, Glide(5200.0, 220.0, t, 0.07), 0.9);
    grit.Step(noise, 2600.0, 1.2);
    const double roar = body.low * (Exp(-t / 0.11) + 0.15 * Exp(-t / 0.3));
    const double crack = grit.band * Exp(-t / 0.012);
    // The thump: a low tone falling in pitch.
    phase += Glide(130.0, 42.0, t, 0.06) / kRate;
    const double thump = SineTurns(phase) * Exp(-t / 0.13);
    wave[i] = Tanh(1.8 * (1.1 * roar + 0.6 * crack + 0.9 * thump));
  }
  return Finish(wave, 0.001, 0.06);
}

std::vector<int16_t> MakeSyu() {
  const int n = Samples(0.3);
  Random random(0x5E0u);
  Filter hiss, air;
  std::vector<double> wave(n);
  for (int i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double noise = random.Signed();
    // A band of noise that sweeps upward as the torpedo leaves.
    hiss.Step(noise, Glide(700.0, 3600.0, t, 0.09), 0.35);
    air.Step(noise, 900.0, 1.4);
    const double shape = RampUp(t, 0.04) * Exp(-t / 0.12);
    wave[i] = shape * (hiss.band + 0.5 * air.low);
  }
  return Finish(wave, 0.003, 0.06);
}

std::vector<int16_t> MakeGogo() {
  const int n = Samples(1.5);
  Random random(0x60605u);
  Filter rumble1, rumble2, groan, creak, crackle;
  std::vector<double> wave(n);
  double phase = 0.0, wobble = 0.0, crack = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double noise = random.Signed();
    // Deep noise, filtered twice.
    rumble1.Step(noise, 160.0, 1.0);
    rumble2.Step(rumble1.low, 120.0, 1.0);
    // A groaning hull: a low buzz sinking in pitch, wavering.
    wobble += 2.7 / kRate;
    const double hz = Glide(62.0, 36.0, t, 0.7) * (1.0 + 0.07 * SineTurns(wobble));
    phase += hz / kRate;
    double buzz = 0.0;
    for (int h = 1; h <= 8; ++h) buzz += SineTurns(phase * h) / h;
    groan.Step(buzz, 520.0, 1.1);
    // Metal giving way: a resonant creak sliding down, swelling twice.
    creak.Step(noise, Glide(560.0, 240.0, t, 0.5), 0.08);
    const double creakShape = 0.5 + 0.5 * SineTurns(1.3 * t - 0.25);
    // Plates and rivets cracking, thinning out as the boat goes down.
    if (random.Unit() < (t < 1.0 ? 40.0 : 10.0) / kRate) crack = 0.6 + 0.4 * random.Unit();
    crack *= 0.9982;  // about 25 ms
    crackle.Step(noise, 900.0, 0.6);
    // The rumble comes in waves, "go-go-go".
    const double pulse = 0.7 + 0.3 * SineTurns(6.5 * t);
    const double shape = RampUp(t, 0.02) * (0.55 + 0.45 * Exp(-t / 0.25));
    wave[i] = Tanh(1.5 * shape * (pulse * (9.0 * rumble2.low + 0.8 * groan.low) +
                                  0.1 * creakShape * creak.band + 0.5 * crack * crackle.band));
  }
  return Finish(wave, 0.015, 0.55);
}

std::vector<int16_t> MakeGa() {
  const int n = Samples(0.2);
  Random random(0x6Au);
  Filter snap, crunch;
  std::vector<double> wave(n);
  double phase = 0.5;  // the saw starts at its zero crossing
  for (int i = 0; i < n; ++i) {
    const double t = i / kRate;
    const double noise = random.Signed();
    // The teeth close: a bright snap, and two smaller crunches after it.
    snap.Step(noise, 2800.0, 0.5);
    crunch.Step(noise, 1400.0, 1.0);
    double grains = 0.0;
    for (double at : {0.0, 0.028, 0.055}) {
      if (t >= at) grains += Exp(-(t - at) / 0.012) * (at == 0.0 ? 1.0 : 0.6);
    }
    // A hard, growling jaw: a buzzy low tone falling quickly.
    phase += Glide(190.0, 85.0, t, 0.04) / kRate;
    const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
    const double jaw = Tanh(3.0 * saw) * Exp(-t / 0.05);
    wave[i] = Tanh(2.0 * (0.8 * snap.band * grains + 0.5 * crunch.low * grains + 0.45 * jaw));
  }
  return Finish(wave, 0.001, 0.035);
}
