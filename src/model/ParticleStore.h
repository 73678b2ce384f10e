// The molecules' store: positions and velocities in six contiguous columns of floats
// (x, y, z, vx, vy, vz), each aligned to 64 bytes, so that the advance moves a whole
// vector of coordinates at a time.
//
// The numbering: particle i (1..N, as the events, the slot record and every screen count
// them) is entry i - 1 of every column.  gs.Particles[i] is a view of particle i with
// .Pos[k] and .Vel[k] (k = 0, 1, 2 for x, y, z) as before; Particle is one molecule as a
// value (a copy, and the slot record's layout of 24 bytes).  Entries N..ColumnLength-1
// belong to no molecule in use: the vector loops never store into them.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <type_traits>

namespace idealgas {

constexpr int MaxParticles = 2600;

// One hard sphere as a value.  Component 0 is x, 1 is y, 2 is z (axis k = 1..3 is index k-1).
struct Particle {
  float Pos[3];  // m, inside 0..BoxEdge on each axis
  float Vel[3];  // m/s
};
static_assert(sizeof(Particle) == 24);

// Every column holds MaxParticles entries and the padding that rounds it up to whole
// vectors of 16 floats (64 bytes), the widest a kernel loads.
constexpr int ParticleColumnLength = (MaxParticles + 15) / 16 * 16;

// Particle i's three components in three columns (F is float or const float).
template <typename F>
struct ParticleComponents {
  F (*Columns)[ParticleColumnLength];
  int Entry;  // i - 1
  F& operator[](int k) const { return Columns[k][Entry]; }

  // The components in order, for a range-for.
  struct Iterator {
    F (*Column)[ParticleColumnLength];
    int Entry;
    F& operator*() const { return (*Column)[Entry]; }
    Iterator& operator++() {
      ++Column;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return Column != other.Column; }
  };
  Iterator begin() const { return {Columns, Entry}; }
  Iterator end() const { return {Columns + 3, Entry}; }
};

// Particle i: a view of its entries in the store.  It reads as a Particle, and assigning
// a Particle (or another particle) to it writes its six entries.
template <typename F>
struct ParticleView {
  ParticleComponents<F> Pos, Vel;

  operator Particle() const {  // NOLINT(google-explicit-constructor): reads as the value
    return {{Pos[0], Pos[1], Pos[2]}, {Vel[0], Vel[1], Vel[2]}};
  }
  const ParticleView& operator=(const Particle& p) const requires(!std::is_const_v<F>) {
    for (int k = 0; k < 3; ++k) {
      Pos[k] = p.Pos[k];
      Vel[k] = p.Vel[k];
    }
    return *this;
  }
  // NOLINTNEXTLINE(cppcoreguidelines-c-copy-assignment-signature): copies the particle
  const ParticleView& operator=(const ParticleView& other) const requires(!std::is_const_v<F>) {
    return *this = Particle(other);
  }
  template <typename G>
  const ParticleView& operator=(const ParticleView<G>& other) const requires(!std::is_const_v<F>) {
    return *this = Particle(other);
  }
};

struct ParticleStore {
  // Column[k] is x, y, z for k = 0, 1, 2, and Column[3 + k] the velocity's component k.
  alignas(64) float Column[6][ParticleColumnLength]{};

  float* Pos(int k) { return Column[k]; }
  const float* Pos(int k) const { return Column[k]; }
  float* Vel(int k) { return Column[3 + k]; }
  const float* Vel(int k) const { return Column[3 + k]; }

  // Particle i, 1..MaxParticles.
  ParticleView<float> operator[](std::size_t i) {
    const int entry = int(i) - 1;
    return {{&Column[0], entry}, {&Column[3], entry}};
  }
  ParticleView<const float> operator[](std::size_t i) const {
    const int entry = int(i) - 1;
    return {{&Column[0], entry}, {&Column[3], entry}};
  }
};
static_assert(sizeof(float) * ParticleColumnLength % 64 == 0);

// Whether two stores hold the same bits in the entries of particles 1..count.
inline bool SameParticleBits(const ParticleStore& a, const ParticleStore& b, int count) {
  for (int c = 0; c < 6; ++c)
    for (int e = 0; e < count; ++e)
      if (std::bit_cast<unsigned>(a.Column[c][e]) != std::bit_cast<unsigned>(b.Column[c][e]))
        return false;
  return true;
}

// Whether two molecules are the same bits.
inline bool SameParticleBits(const Particle& a, const Particle& b) {
  return std::bit_cast<std::array<unsigned, 6>>(a) == std::bit_cast<std::array<unsigned, 6>>(b);
}

}  // namespace idealgas
