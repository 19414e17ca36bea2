/*
 * Turns linear progress into eased progress, keeping 0 at 0 and 1 at 1.
 */
#pragma once

namespace platform {

enum class Ease { QuadOut, Linear, QuadIn, QuadInOut };

// Eased progress for t in [0, 1].
inline double applyEase(Ease e, double t) {
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::QuadIn:
      return t * t;
    case Ease::QuadInOut:
      return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::QuadOut:
      break;
  }
  // QuadOut, fast at first: 0.5 gives 0.75.
  return 1 - (1 - t) * (1 - t);
}

}  // namespace platform
