// The Maxwell-Boltzmann energy distribution at the set temperature, drawn as the bar
// heights a gas following it exactly would give on the histograms.
#include "charts/ChartPaint.h"

namespace idealgas {

Extended PowerThreeHalves(Extended x) { return Exp(Log(x) * 3 / 2); }

Extended TheoryHeight(const TheoryInputs& in, Extended t) {
  // Through the speed density f(v) = 4 pi (m / 2 pi k T)^(3/2) v^2 exp(-E / kT) and
  // g(E) = f(v) / (m v); the molar mass cancels in the result.
  const Extended T = in.Temperature;
  const Extended M = in.MolarMass;
  const Extended bpj = in.BinsPerJoule;
  const Extended P = PowerThreeHalves(M / (T * TwoPiGasConstant));
  const Extended A = P * FourPi * 2.0 * t / bpj * Avogadro / M;           // 4 pi P v^2
  const Extended X = (t * -2.0 / bpj * Avogadro) / (T * TwoGasConstant);  // -E / kT
  const Extended B = A * Exp(X);                                          // f(v)
  const Extended S = Sqrt(t * 2.0 / bpj * Avogadro / M);                  // v
  return B / S * Avogadro / M / bpj * Extended(in.Scale) * Extended(in.ParticleCount);
}

TheoryRows TheoryPoints(const TheoryInputs& in) {
  TheoryRows rows;
  for (int a = 0; a < AverageBins; ++a)  // the middle of average bin a + 1
    rows[a] = long(chart::Baseline - chartpaint::ScreenRound(TheoryHeight(in, a + 0.5)));
  return rows;
}

void chartpaint::PaintTheory(const TheoryRows& rows, int base, Canvas& cv) {
  cv.SetColor(LightCyan);
  for (int a = 0; a + 1 < AverageBins; ++a)
    cv.Line(base + chart::CurveIndent + chart::CurveStep * a, rows[a],
            base + chart::CurveIndent + chart::CurveStep * (a + 1), rows[a + 1]);
}

}  // namespace idealgas
